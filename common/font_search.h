// Where the programs look for their font files.
//
// Every program looks in a few places, in a fixed order: morvin24 and
// morvin9 in the current directory, then in their own directory (or, where
// the system cannot tell them their own path, in the directories of PATH);
// hzout in its own directory only. All three look last in the installed
// data directory: "cmake --install" (and the Debian package) put the
// programs in P/bin and the fonts in P/share/morvin, for any prefix P, and
// the programs find that directory from their own path, so a prefix that is
// moved elsewhere as a whole still works.
//
// A directory is handed around as a prefix for a file name: "" for the
// current directory, otherwise ending in directory_separator.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace common {

/// The program's own directory: its path up to and including the last
/// separator, "" when the path names no directory. Nothing when the
/// program's own path is unknown.
std::optional<std::string> program_directory(Platform& platform);

/// The directories of PATH, in order, each ending in a separator. Empty
/// entries (a leading, doubled or trailing ':') are left out: they stand
/// for the current directory, which the programs look at before PATH.
/// None when PATH is not set.
std::vector<std::string> path_directories(Platform& platform);

/// True when the directory holds every one of the files (the access test
/// of each in turn, until one fails).
bool holds_all(Platform& platform, const std::string& directory, std::initializer_list<const char*> names);

/*
 * Every place a program may find its fonts in, in the order they are looked
 * at: the current directory (""); the program's own directory, or, where
 * the program's own path is unknown, each directory of PATH; last the
 * installed data directory. No place comes twice.
 */
std::vector<std::string> font_search_places(Platform& platform);

/*
 * The font directory of morvin9: the current directory when
 * it holds the files here; otherwise the program's own directory, taken
 * without a test; where the program's own path is unknown, the first
 * directory of PATH that holds the files on_path. When no PATH directory
 * does, it says "font file cannot be found!" and gives nothing. The
 * installed data directory is no part of it: the programs look there last,
 * when they load their fonts.
 */
std::optional<std::string> find_font_directory(Platform& platform, std::initializer_list<const char*> here,
                                               std::initializer_list<const char*> on_path);

/// The installed data directory: the program's own directory followed by
/// data_directory_from_programs, made plain ("/usr/bin/../share/morvin/"
/// gives "/usr/share/morvin/"). Empty when the program's own path is
/// unknown or names no directory.
std::string installed_data_directory(Platform& platform);

/// The places of a font file that is looked for beside the main font and
/// then in the data directory: font_directory + name, then data_directory +
/// name unless that directory is empty or the same.
std::vector<std::string> font_places(const std::string& font_directory, const std::string& data_directory,
                                     const char* name);

}  // namespace common
