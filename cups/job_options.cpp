#include "job_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "escp_stream.h"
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

/// The PPD option whose setting the paper's width bounds, in what unit.
struct WidthRule {
    const char* keyword;
    double unit_inches;           ///< one step of the setting
    bool after_left_margin;       ///< the setting counts from the left margin (LeftMargin steps alike)
    const char* unit_name;        ///< "columns", "characters"
};

struct Program {
    const char* name;
    int default_page_length;     ///< the program's own, for 11-inch paper
    int page_length_unit;        ///< one step of the page length, 1/1080 inch
    const char* page_length_option;
    std::span<const OptionRule> rules;  ///< in the order of the program's option help
    WidthRule width;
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
    {"morvin24", morvin24::default_page_length, 24 * units_per_inch / 180, "/ln=", morvin24_rules,
     {"PaperWidth", 0.1, false, "columns"}},
    {"morvin9", morvin9::default_page_length, 24 * units_per_inch / 216, "/ln=", morvin9_rules,
     {"PaperWidth", 0.1, false, "columns"}},
    // A character of 18 dots at 120 dots per inch.
    {"hzout", hzout::default_page_length, units_per_inch / 3, "/ln=", hzout_rules,
     {"LineLength", 0.15, true, "characters"}},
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

/*
 * Bounds the choice of the program's width setting by the paper's width;
 * false with error set when the paper leaves no room at all after the left
 * margin.
 */
bool fit_to_paper(const Program& program, const JobRequest& request, std::string& choice,
                  std::vector<std::string>* warnings, std::string& error) {
    const WidthRule& rule = program.width;
    if (request.paper_width_points <= 0 || !is_number(choice)) return true;
    long widest = static_cast<long>(std::floor(request.paper_width_points / 72 / rule.unit_inches + 1e-9));
    if (rule.after_left_margin) {
        auto margin = request.choices.find("LeftMargin");
        if (margin == request.choices.end() || !is_number(margin->second)) return true;
        widest -= std::stol(margin->second);
        if (widest < 1) {
            error = "the paper " + request.paper_name + " is too narrow for a left margin of " + margin->second + " " +
                    rule.unit_name;
            return false;
        }
    }
    if (std::stol(choice) <= widest) return true;
    if (warnings && job_names(request, rule.keyword))
        warnings->push_back(std::string(rule.keyword) + "=" + choice + " does not fit on the paper " +
                            request.paper_name + ": " + std::to_string(widest) + " " + rule.unit_name +
                            " are printed");
    choice = std::to_string(widest);
    return true;
}

/// The encoding of a TextEncoding choice that names one: UTF8, GB2312, GBK
/// or GB18030, letter case ignored.
std::optional<std::string> encoding_for_choice(std::string_view choice) {
    for (const char* name : {"utf8", "gb2312", "gbk", "gb18030"})
        if (common::equals_ignoring_case(choice, name)) return std::string(name);
    return std::nullopt;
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

bool job_names(const JobRequest& request, std::string_view name) {
    for (const auto& [option, value] : request.job_options)
        if (common::equals_ignoring_case(option, name)) return true;
    return false;
}

bool program_arguments(const JobRequest& request, const std::string& text_file, std::vector<std::string>& args,
                       std::string& error, std::vector<std::string>* warnings) {
    const Program* program = find_program(request.program);
    if (!program) {
        error = "the PPD names no program this filter runs (*morvinProgram: \"" + request.program +
                "\"; morvin24, morvin9 or hzout)";
        return false;
    }
    args = {program->name};
    for (const OptionRule& rule : program->rules) {
        auto chosen = request.choices.find(rule.keyword);
        if (chosen == request.choices.end()) continue;
        std::string choice = chosen->second;
        if (rule.keyword == std::string_view(program->width.keyword) &&
            !fit_to_paper(*program, request, choice, warnings, error))
            return false;
        if (!add_option(rule, choice, args, error)) return false;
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

std::vector<std::string> unhonoured_options(const JobOptions& options) {
    struct Unhonoured {
        const char* name;
        const char* asks_nothing;  ///< the value that asks for nothing; null when every value asks
    };
    static constexpr Unhonoured table[] = {
        {"number-up", "1"},          {"orientation-requested", "3"}, {"landscape", "false"},
        {"sides", "one-sided"},      {"page-set", "all"},            {"outputorder", "normal"},
        {"mirror", "false"},         {"fit-to-page", "false"},       {"fitplot", "false"},
        {"scaling", "100"},          {"cpi", nullptr},               {"lpi", nullptr},
        {"columns", "1"},            {"page-left", nullptr},         {"page-right", nullptr},
        {"page-top", nullptr},       {"page-bottom", nullptr},       {"prettyprint", "false"},
    };
    std::vector<std::string> warnings;
    for (const auto& [name, value] : options) {
        for (const Unhonoured& u : table) {
            if (!common::equals_ignoring_case(name, u.name)) continue;
            // CUPS passes "-o landscape" as landscape=true, "-o nolandscape" as landscape=false.
            if (u.asks_nothing && common::equals_ignoring_case(value, u.asks_nothing)) break;
            warnings.push_back((value.empty() ? name : name + "=" + value) + " cannot be honoured and is ignored");
            break;
        }
    }
    return warnings;
}

std::string job_start(double paper_length_points) {
    std::string start = {static_cast<char>(common::escp_escape), static_cast<char>(common::escp_reset)};
    if (paper_length_points <= 0) return start;
    constexpr double points_per_line = 72.0 / 6;  // the line spacing after ESC @
    constexpr int most_lines = 127;
    constexpr int most_inches = 22;
    const long lines = std::lround(paper_length_points / points_per_line);
    start += static_cast<char>(common::escp_escape);
    start += static_cast<char>(common::escp_form_length);
    if (lines <= most_lines) {
        start += static_cast<char>(std::max(lines, 1L));
    } else {
        start += '\0';
        start += static_cast<char>(std::min(std::lround(paper_length_points / 72), static_cast<long>(most_inches)));
    }
    return start;
}

std::optional<std::string> encoding_for_charset(std::string_view charset) {
    struct Label {
        const char* charset;
        const char* encoding;
    };
    static constexpr Label labels[] = {
        {"utf-8", "auto"},  {"utf8", "auto"},         {"us-ascii", "auto"},  {"gb2312", "gb2312"},
        {"euc-cn", "gb2312"}, {"gbk", "gbk"},          {"cp936", "gbk"},      {"windows-936", "gbk"},
        {"gb18030", "gb18030"},
    };
    for (const Label& label : labels)
        if (common::equals_ignoring_case(charset, label.charset)) return label.encoding;
    return std::nullopt;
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
