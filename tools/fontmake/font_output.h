// Writing the font files so that none is ever left half-written, and the
// files of one run (ziku24.1 and ziku24.2) are replaced together or not at
// all.
#pragma once

#include "font_images.h"

#include <string>
#include <vector>

namespace fontmake {

/// Writes the files into the folder dir: first all of them into a scratch
/// folder made in dir, each synced to the disk; then each older file is
/// kept aside and the new ones are renamed into place. When a rename fails,
/// the files already replaced get their older versions back, so either all
/// files are new or all are as they were. On failure error says what failed
/// and what is left: "nothing was replaced", or, when an older file could
/// not be put back, which files are new and where the older one is kept.
bool write_font_files(const std::string& dir, const std::vector<FontFile>& files, std::string& error);

/// dir + "/" + name, without doubling a trailing '/'.
std::string path_in(const std::string& dir, const std::string& name);

}  // namespace fontmake
