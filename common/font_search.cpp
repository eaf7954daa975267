/*
 * Works out where the programs look for font files, handling every directory as a file-name
 * prefix: "" for the current one, otherwise ending in a separator. The program's own directory
 * comes from its path, the PATH directories from the environment, and the installed data directory
 * from the program's directory plus a fixed relative part, normalised as text only.
 * font_search_places lists every candidate once, while find_font_directory settles on a single
 * directory by testing files with holds_all, except that the program's own directory is taken
 * untested.
 */
#include "font_search.h"

#include <algorithm>
#include <filesystem>

#include "build_config.h"

namespace common {

std::optional<std::string> program_directory(Platform& platform) {
    const std::optional<std::string> program = platform.program_path();
    if (!program) return std::nullopt;
    // Keeping the separator makes "/usr/bin/morvin9" give "/usr/bin/"; a bare "morvin9" gives "",
    // the current directory.
    const std::size_t cut = program->rfind(directory_separator);
    return cut == std::string::npos ? std::string() : program->substr(0, cut + 1);
}

std::vector<std::string> path_directories(Platform& platform) {
    const std::string path = platform.environment("PATH").value_or("");
    std::vector<std::string> directories;
    std::size_t start = 0;
    // "/a::/b/" yields "/a/" and "/b/": the empty entry is skipped and a separator is added only
    // where one is missing.
    while (start < path.size()) {
        std::size_t end = path.find(path_list_separator, start);
        if (end == std::string::npos) end = path.size();
        std::string entry = path.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        if (entry.back() != directory_separator) entry.push_back(directory_separator);
        directories.push_back(std::move(entry));
    }
    return directories;
}

bool holds_all(Platform& platform, const std::string& directory, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!platform.files().file_readable(directory + name)) return false;
    return true;
}

std::vector<std::string> font_search_places(Platform& platform) {
    // The current directory always comes first; add() skips any place already listed, so a program
    // run from its own directory appears once.
    std::vector<std::string> places{""};
    auto add = [&places](const std::string& place) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    };
    if (std::optional<std::string> own = program_directory(platform))
        add(*own);
    else
        for (const std::string& directory : path_directories(platform)) add(directory);
    const std::string data = installed_data_directory(platform);
    if (!data.empty()) add(data);
    return places;
}

std::optional<std::string> find_font_directory(Platform& platform, std::initializer_list<const char*> here,
                                               std::initializer_list<const char*> on_path) {
    // Only the current directory is tested against the names in here; PATH directories are tested
    // against on_path.
    if (holds_all(platform, "", here)) return std::string();
    if (std::optional<std::string> own = program_directory(platform)) return own;
    for (const std::string& directory : path_directories(platform))
        if (holds_all(platform, directory, on_path)) return directory;
    platform.console("font file cannot be found!");
    return std::nullopt;
}

std::string installed_data_directory(Platform& platform) {
    const std::string own = program_directory(platform).value_or("");
    if (own.empty()) return "";
    // Only the text of the path is worked on; nothing is asked of the disk.
    std::string directory = std::filesystem::path(own + data_directory_from_programs).lexically_normal().string();
    // Ensures the result works as a prefix even when normalising leaves no trailing separator.
    if (directory.empty() || directory.back() != directory_separator) directory += directory_separator;
    return directory;
}

std::vector<std::string> font_places(const std::string& font_directory, const std::string& data_directory,
                                     const char* name) {
    std::vector<std::string> places{font_directory + name};
    // Comparing the text avoids listing the same file twice when the fonts already sit in the data
    // directory.
    if (!data_directory.empty() && data_directory != font_directory) places.push_back(data_directory + name);
    return places;
}

}  // namespace common
