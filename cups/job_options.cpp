#include "job_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "hzout/job.h"
#include "morvin24/job.h"
#include "morvin9/job.h"
#include "options.h"
#include "text_decoding.h"

namespace morvintext {

namespace {

/// How a PPD option becomes a program option.
enum class Kind {
    number,      ///< the choice is a whole number, appended to the option: "/lf=" "5"
    when_false,  ///< a Boolean that gives the option when False ("/np")
    when_true,   ///< a Boolean that gives the option when True ("/q")
    density,     ///< morvin9's graphics density, one option per choice
};

struct OptionRule {
    const char* keyword;  ///< the PPD option
    Kind kind;
    const char* option;   ///< the program's option (for number: its prefix)
};

/// The one vertical unit every program's page length is a whole number of:
/// 1/1080 inch holds 1/180, 1/216 and 1/72 inch alike.
constexpr int units_per_inch = 1080;
constexpr double units_per_point = units_per_inch / 72.0;
/// The paper the programs' default page lengths are made for.
constexpr int reference_paper_length = 11 * units_per_inch;

struct Program {
    const char* name;
    int default_page_length;     ///< the program's own, for 11-inch paper
    int page_length_unit;        ///< one step of the page length, 1/1080 inch
    const char* page_length_option;
    std::span<const OptionRule> rules;  ///< in the order of the program's option help
};

constexpr OptionRule morvin24_rules[] = {
    {"PaperWidth", Kind::number, "/w="},        // columns of 1/10 inch
    {"LeftMargin", Kind::number, "/lf="},       // columns
    {"RightMargin", Kind::number, "/r="},       // columns
    {"LineSeparation", Kind::number, "/ls="},   // units of 12/180 inch
    {"PageNumbers", Kind::when_false, "/np"},
    {"EmbeddedCommands", Kind::when_false, "/ni"},
};

constexpr OptionRule morvin9_rules[] = {
    {"PaperWidth", Kind::number, "/w="},        // columns of 1/10 inch
    {"LeftMargin", Kind::number, "/lf="},       // columns
    {"RightMargin", Kind::number, "/r="},       // columns
    {"LineSeparation", Kind::number, "/ls="},   // units of 24/216 inch
    {"Density", Kind::density, ""},
    {"DoubleStrike", Kind::when_true, "/q"},
    {"PageNumbers", Kind::when_false, "/np"},
    {"EmbeddedCommands", Kind::when_false, "/ni"},
};

constexpr OptionRule hzout_rules[] = {
    {"IBMMode", Kind::when_true, "/ibm"},
    {"PageNumbers", Kind::when_false, "/np"},
    {"LeftMargin", Kind::number, "/lf="},       // characters of 18 dots
    {"LineLength", Kind::number, "/ll="},       // characters of 18 dots
};

constexpr Program programs[] = {
    {"morvin24", morvin24::default_page_length, 24 * units_per_inch / 180, "/ln=", morvin24_rules},
    {"morvin9", morvin9::default_page_length, 24 * units_per_inch / 216, "/ln=", morvin9_rules},
    {"hzout", hzout::default_page_length, units_per_inch / 3, "/ln=", hzout_rules},
};

/// morvin9's densities by their choice in the PPD; the default has no option.
struct DensityChoice {
    const char* choice;
    const char* option;
};
constexpr DensityChoice densities[] = {
    {"120dpi", ""},
    {"90dpi", "/d90"},
    {"80dpi", "/d80"},
    {"72dpi", "/d72"},
    {"60dpi", "/d60"},
};

const Program* find_program(std::string_view name) {
    for (const Program& p : programs)
        if (name == p.name) return &p;
    return nullptr;
}

/// A choice that is a whole number of at most five digits, as the PPDs give
/// them.
bool is_number(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string cannot_use(const OptionRule& rule, const std::string& choice) {
    return "the PPD option " + std::string(rule.keyword) + " has a choice the filter cannot use: \"" + choice + "\"";
}

/// Appends the program option for one PPD choice; false with error set.
bool add_option(const OptionRule& rule, const std::string& choice, std::vector<std::string>& args,
                std::string& error) {
    switch (rule.kind) {
    case Kind::number:
        if (!is_number(choice)) break;
        args.push_back(rule.option + choice);
        return true;
    case Kind::when_false:
    case Kind::when_true: {
        const bool is_true = common::equals_ignoring_case(choice, "True");
        if (!is_true && !common::equals_ignoring_case(choice, "False")) break;
        if (is_true == (rule.kind == Kind::when_true)) args.push_back(rule.option);
        return true;
    }
    case Kind::density:
        for (const DensityChoice& d : densities) {
            if (!common::equals_ignoring_case(choice, d.choice)) continue;
            if (*d.option) args.push_back(d.option);
            return true;
        }
        break;
    }
    error = cannot_use(rule, choice);
    return false;
}

/// The "/enc=" name of a TextEncoding choice that names an encoding: UTF8,
/// GB2312, GBK or GB18030, letter case ignored.
std::optional<std::string> encoding_for_choice(std::string_view choice) {
    std::optional<common::Encoding> encoding = common::encoding_for_ppd_choice(choice);
    if (!encoding || *encoding == common::Encoding::automatic) return std::nullopt;
    return std::string(common::encoding_info(*encoding).names[0]);
}

}  // namespace

int page_length_for(std::string_view name, double paper_length_points) {
    const Program* program = find_program(name);
    if (!program) return 0;
    const int unit = program->page_length_unit;
    const double room = reference_paper_length - static_cast<double>(program->default_page_length) * unit;
    // Paper a whole number of units long gives that number, not one less
    // for a rounding error below it.
    const double length = std::floor((paper_length_points * units_per_point - room) / unit + 1e-9);
    return length < 1 ? 0 : static_cast<int>(std::min(length, 32767.0));
}

bool program_arguments(const JobRequest& request, const std::string& text_file, std::vector<std::string>& args,
                       std::string& error) {
    const Program* program = find_program(request.program);
    if (!program) {
        error = "the PPD names no program this filter runs (*morvinProgram: \"" + request.program +
                "\"; morvin24, morvin9 or hzout)";
        return false;
    }
    args = {program->name};
    for (const OptionRule& rule : program->rules) {
        auto chosen = request.choices.find(rule.keyword);
        if (chosen != request.choices.end() && !add_option(rule, chosen->second, args, error)) return false;
    }
    if (request.paper_length_points > 0) {
        const int length = page_length_for(program->name, request.paper_length_points);
        if (length < 1) {
            error = "the page size is too short for one line";
            return false;
        }
        args.push_back(program->page_length_option + std::to_string(length));
    }
    std::optional<std::string> encoding = encoding_for_charset(request.charset);
    auto chosen = request.choices.find("TextEncoding");
    if (chosen != request.choices.end() && !common::equals_ignoring_case(chosen->second, "Auto")) {
        encoding = encoding_for_choice(chosen->second);
        if (!encoding) {
            error = "the PPD option TextEncoding has a choice the filter cannot use: \"" + chosen->second + "\"";
            return false;
        }
    }
    if (!encoding) {
        error = "cannot print text in the charset \"" + request.charset +
                "\": the text must be UTF-8, GB2312, GBK or GB18030";
        return false;
    }
    args.push_back(std::string(common::encoding_option) + *encoding);
    args.push_back(text_file);
    return true;
}

std::optional<std::string> encoding_for_charset(std::string_view charset) {
    std::optional<common::Encoding> encoding = common::encoding_for_charset_label(charset);
    if (!encoding) return std::nullopt;
    return std::string(common::encoding_info(*encoding).names[0]);
}

std::string job_charset(const std::optional<std::string>& content_type, const std::optional<std::string>& charset) {
    if (content_type) {
        const std::string type = lower_case(*content_type);
        const std::size_t at = type.find("charset=");
        if (at != std::string::npos) {
            std::string value = content_type->substr(at + 8);
            value = value.substr(0, value.find_first_of("; \t"));
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            if (!value.empty()) return value;
        }
    }
    if (charset && !charset->empty()) return *charset;
    return "utf-8";
}

}  // namespace morvintext
