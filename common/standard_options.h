// The options every Linux program answers, beside each program's own:
// --help (or -h) and --version. Both print to standard output and end the
// program with status 0, before it does anything else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class StandardOption {
    none,
    help,     ///< --help or -h
    version,  ///< --version
};

/// The first of --help, -h and --version among the arguments after the
/// program name (args[0]), wherever it stands; none when there is none.
/// So a text file named "-h" is printed as "./-h".
StandardOption standard_option(const std::vector<std::string>& args);

/// The answer to --version: "morvin24 1.2.0" and a line end.
std::string version_text(std::string_view program);

/// What --help of a printing program shows after its usage line and option
/// help: the encoding option, the column width of ambiguous characters
/// ("/aw="), the Chinese line-breaking rules ("/kin"), the program's own
/// options that its option help does not show (own_options, whole lines),
/// "-" for standard input, PRN, these options and the manual page.
std::string more_help_text(std::string_view program, std::string_view own_options = {});

}  // namespace common
