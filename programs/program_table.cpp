#include "program_table.h"

#include "extension_font_format.h"
#include "hzout/job.h"
#include "morvin24/job.h"
#include "morvin9/job.h"

namespace programs {

namespace {

using Kind = PpdOptionKind;

/// The width of ambiguous characters ("/aw=") by its choice in the PPDs;
/// the automatic choice is the programs' own default.
constexpr PpdChoice ambiguous_widths[] = {
    {"Auto", ""},
    {"1", "/aw=1"},
    {"2", "/aw=2"},
};

constexpr PpdOptionRule morvin24_options[] = {
    {"PaperWidth", Kind::number, "/w="},        // columns of 1/10 inch
    {"LeftMargin", Kind::number, "/lf="},       // columns
    {"RightMargin", Kind::number, "/r="},       // columns
    {"LineSeparation", Kind::number, "/ls="},   // units of 12/180 inch
    {"PageNumbers", Kind::when_false, "/np"},
    {"EmbeddedCommands", Kind::when_false, "/ni"},
    {"AmbiguousWidth", Kind::one_of, "", ambiguous_widths},
    {"FixedPitch", Kind::when_true, "/mono"},
    {"LineBreaking", Kind::when_true, "/kin"},
};

/// morvin9's densities by their choice in the PPD.
constexpr PpdChoice morvin9_densities[] = {
    {"120dpi", ""},
    {"90dpi", "/d90"},
    {"80dpi", "/d80"},
    {"72dpi", "/d72"},
    {"60dpi", "/d60"},
};

constexpr PpdOptionRule morvin9_options[] = {
    {"PaperWidth", Kind::number, "/w="},        // columns of 1/10 inch
    {"LeftMargin", Kind::number, "/lf="},       // columns
    {"RightMargin", Kind::number, "/r="},       // columns
    {"LineSeparation", Kind::number, "/ls="},   // units of 24/216 inch
    {"Density", Kind::one_of, "", morvin9_densities},
    {"DoubleStrike", Kind::when_true, "/q"},
    {"PageNumbers", Kind::when_false, "/np"},
    {"EmbeddedCommands", Kind::when_false, "/ni"},
    {"AmbiguousWidth", Kind::one_of, "", ambiguous_widths},
    {"LineBreaking", Kind::when_true, "/kin"},
};

constexpr PpdOptionRule hzout_options[] = {
    {"IBMMode", Kind::when_true, "/ibm"},
    {"PageNumbers", Kind::when_false, "/np"},
    {"LeftMargin", Kind::number, "/lf="},       // characters of 18 dots
    {"LineLength", Kind::number, "/ll="},       // characters of 18 dots
    {"AmbiguousWidth", Kind::one_of, "", ambiguous_widths},
    {"LineBreaking", Kind::when_true, "/kin"},
};

constexpr Program table[] = {
    {"morvin24", morvin24::run, 24, morvin24::default_page_length, {24, 180}, "/ln=", morvin24_options,
     {"PaperWidth", {1, 10}, false, "columns"}, morvin24::font_files, common::extension_font24_name, nullptr},
    {"morvin9", morvin9::run, 9, morvin9::default_page_length, {24, 216}, "/ln=", morvin9_options,
     {"PaperWidth", {1, 10}, false, "columns"}, morvin9::font_files, common::extension_font16_name, "/q"},
    // hzout's line length counts characters of 18 dots at 120 dots per inch.
    {"hzout", hzout::run, 9, hzout::default_page_length, {1, 3}, "/ln=", hzout_options,
     {"LineLength", {3, 20}, true, "characters"}, hzout::font_files,
     common::extension_font16_name, nullptr},
};

}  // namespace

std::span<const Program> program_table() { return table; }

const Program* find_program(std::string_view name) {
    for (const Program& program : table)
        if (program.name == name) return &program;
    return nullptr;
}

}  // namespace programs
