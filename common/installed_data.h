// Where an installed copy of the programs keeps its default fonts.
//
// "cmake --install" (and the Debian package) put the programs in P/bin and
// the fonts in one data directory, P/share/morvin, for any prefix P. The
// programs find that directory from their own path, so a prefix that is
// moved elsewhere as a whole still works. It is the last place each program
// looks in, after the places it has always looked.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace common {

/// The installed data directory as a prefix ending in '/': the program's
/// own directory followed by data_directory_from_programs, made plain
/// ("/usr/bin/../share/morvin/" gives "/usr/share/morvin/"). Empty when
/// the program's own path is unknown (system_major_version() below 3) or
/// holds no directory.
std::string installed_data_directory(Platform& platform);

/// The places of a font file that is looked for beside the main font and
/// then in the data directory: font_directory + name, then data_directory +
/// name unless that directory is empty or the same.
std::vector<std::string> font_places(const std::string& font_directory, const std::string& data_directory,
                                     const char* name);

}  // namespace common
