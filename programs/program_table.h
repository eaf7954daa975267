// The printing programs, one row each: what the CUPS filter, the tests, the
// fuzz harness and the benchmark know of a program. A program of its own
// (a folder with its stages), a row here, a PPD and its name in the root
// CMakeLists.txt make a printer model.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace programs {

/// A program's job code: its run(), which main() and the filter call alike.
using JobCode = int (*)(common::Platform& platform, const std::vector<std::string>& args);

/// How a PPD option becomes one of the program's options.
enum class PpdOptionKind {
    number,      ///< the choice is a whole number, appended to the option: "/lf=" "5"
    when_false,  ///< a Boolean that gives the option when False ("/np")
    when_true,   ///< a Boolean that gives the option when True ("/q")
    one_of,      ///< each choice gives an option of its own (morvin9's densities)
};

/// A choice of a one_of option and the program option it gives.
struct PpdChoice {
    const char* choice;
    const char* option;  ///< "" for the program's default, which has no option
};

/// One option of the program's PPD and the program option it becomes.
struct PpdOptionRule {
    const char* keyword;  ///< the PPD option
    PpdOptionKind kind;
    const char* option;   ///< the program's option (for number: its prefix; for one_of: unused)
    std::span<const PpdChoice> choices = {};  ///< for one_of
};

/// A length as a fraction of an inch.
struct InchFraction {
    int numerator;
    int denominator;
};

/// The PPD option whose setting the paper's width bounds, and its unit.
struct PaperWidthRule {
    const char* keyword;     ///< the PPD option
    InchFraction unit;       ///< one step of the setting
    bool after_left_margin;  ///< the setting counts from the left margin (LeftMargin steps alike)
    const char* unit_name;   ///< "columns", "characters", for messages
};

struct Program {
    std::string_view name;   ///< the command, its folder, its PPD and its *morvinProgram
    JobCode run;             ///< its job code
    int pins;                ///< the printer's print head: 24 or 9 pins
    /// The page length the program prints with by default, made for paper
    /// 11 inches long, in page_length_unit.
    int default_page_length;
    InchFraction page_length_unit;  ///< one step of the page length option
    const char* page_length_option;  ///< the prefix of that option
    /// The PPD's options, in the order of the program's option help.
    std::span<const PpdOptionRule> ppd_options;
    /// The setting the paper's width bounds.
    PaperWidthRule paper_width;
    /// The font files the program reads, as the build makes them.
    std::span<const char* const> font_files;
    const char* extension_font;  ///< the file of its glyphs beyond GB2312
    /// The option that prints every band twice (9-pin double strike);
    /// nullptr for none.
    const char* double_strike_option;
};

/// Every printing program, in the order the documentation names them.
std::span<const Program> program_table();

/// The row of the program named; null for any other name.
const Program* find_program(std::string_view name);

}  // namespace programs
