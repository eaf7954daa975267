/*
 * Finds the data directory installed beside the programs from the text of the program's own path,
 * and lists where a font file is looked for: the font directory first, then that data directory.
 */
#include "installed_data.h"

#include <filesystem>

#include "build_config.h"

namespace common {

std::string installed_data_directory(Platform& platform) {
    // Below system version 3 the result is empty, which font_places then skips.
    if (platform.system_major_version() < 3) return "";
    const std::string program = platform.program_path();
    const std::size_t slash = program.rfind(directory_separator);
    // A program path with no separator has no directory to start from, so the result is empty.
    if (slash == std::string::npos) return "";
    // Only the text of the path is worked on; nothing is asked of the disk.
    std::string directory =
        std::filesystem::path(program.substr(0, slash + 1) + data_directory_from_programs).lexically_normal().string();
    // The result always ends in a separator, so callers can append a file name directly.
    if (directory.empty() || directory.back() != directory_separator) directory += directory_separator;
    return directory;
}

std::vector<std::string> font_places(const std::string& font_directory, const std::string& data_directory,
                                     const char* name) {
    std::vector<std::string> places{font_directory + name};
    // An empty data directory, or one equal to the font directory, adds no second place, so no
    // file is tried twice.
    if (!data_directory.empty() && data_directory != font_directory) places.push_back(data_directory + name);
    return places;
}

}  // namespace common
