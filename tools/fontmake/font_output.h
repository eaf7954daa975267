// Writing the font files so that none is ever left half-written.
#pragma once

#include "font_images.h"

#include <string>
#include <vector>

namespace fontmake {

/// Writes each file into the folder dir under a temporary name in that
/// folder, and only when all are written and closed renames them to their
/// names, replacing older files. On any failure the temporary files are
/// removed, the older files stay as they were, and error says what failed.
bool write_font_files(const std::string& dir, const std::vector<FontFile>& files, std::string& error);

/// dir + "/" + name, without doubling a trailing '/'.
std::string path_in(const std::string& dir, const std::string& name);

}  // namespace fontmake
