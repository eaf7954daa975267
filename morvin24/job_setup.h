// Start-up of morvin24: banner, options, fonts, then the page loop.
#pragma once

#include <string>
#include <vector>

#include "job.h"

namespace morvin24 {

/// Runs the program: args[0] the program name as typed, args.back() the
/// text file, the options between. Returns 0 for a complete job and for
/// --help, -h and --version (anywhere among the arguments), and
/// common::failure_status (255) for the usage text, every start-up failure
/// (one message, nothing sent to the printer) and a stop by Esc.
int run(common::Platform& platform, const std::vector<std::string>& args);

/// Prints the nine lines of option help.
void show_option_help(common::Platform& platform);

/// Reads the options (every argument but the first and the last) into
/// job.settings. Returns false after printing the one message that ends
/// the start.
bool read_options(Job& job, const std::vector<std::string>& args);

/// Sets path_buffer to the directory of the font files: the current
/// directory when ziku24.1 is there, else the program's own directory, or,
/// where that is unknown, the first PATH entry holding ziku24.1. Returns
/// false after printing the message when PATH has none. (Loading the fonts
/// tries the installed data directory last, when the program's own
/// directory has no ziku24.1.)
bool find_font_directory(Job& job);

}  // namespace morvin24
