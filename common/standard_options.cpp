/*
 * Answers the options every program shares: finds --help, -h or --version among the arguments and
 * builds the texts those options print, the --version line and the common tail of --help.
 */
#include "standard_options.h"

#include "build_config.h"
#include "column_widths.h"
#include "encodings.h"
#include "line_breaking.h"

namespace common {

StandardOption standard_option(const std::vector<std::string>& args) {
    // Starts at 1 so the program name itself never matches; the first match wins, so "prog
    // --version -h" gives version, and args holding only the program name give none.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return StandardOption::help;
        if (args[i] == "--version") return StandardOption::version;
    }
    return StandardOption::none;
}

// For program "morvin24" this is "morvin24 ", then version, then a line end.
std::string version_text(std::string_view program) { return std::string(program) + " " + version + "\n"; }

// Each line is an option, a tab and its text, and follow-on lines start with a tab. own_options
// goes in as it stands, so it must end with a line end. The default shown is the first name of the
// automatic encoding.
std::string more_help_text(std::string_view program, std::string_view own_options) {
    return std::string(encoding_option) + "name\tread the text as " + encoding_names(false) + "; default: " +
           std::string(encoding_info(Encoding::automatic).names[0]) +
           ",\n"
           "\twhich tells them apart by the text itself\n" +
           std::string(ambiguous_width_option) +
           "n\tcolumns of the characters of UTF-8 text whose width is ambiguous\n"
           "\t(Greek, Cyrillic, pinyin, box drawing, quotes, dashes): 1 as Linux\n"
           "\tterminals give them, 2 as GB2312 and Chinese terminals; default: auto,\n"
           "\twhich follows the tables of the text, else letters 1, punctuation 2\n" +
           std::string(line_breaking_option) +
           "\tChinese line breaking: no line starts with a closing mark or ends\n"
           "\twith an opening one; default: off\n" +
           std::string(own_options) +
           "-\tas the file name: read the text from standard input\n"
           "PRN\twhere the printer stream goes: a device or file, |command, or -\n"
           "\tfor standard output; when not set, filename.prn in this directory\n"
           "-h, --help\tshow this help\n"
           "--version\tshow the version\n"
           "See the manual page: man " +
           std::string(program) + "\n";
}

}  // namespace common
