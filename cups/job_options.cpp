/*
 * Turns a print job's PPD choices, page size, charset label and job options into the argument list
 * of one of the programs, and builds the printer bytes that open the job. program_arguments finds
 * the program in the program table and walks its PPD option rules. Each chosen value passes
 * through add_option, and the width choice is first narrowed by fit_to_paper. After the options
 * come the page length from page_length_for, the text encoding and the text file, in that order.
 * unhonoured_options, job_start and job_charset each work alone on the job's options, paper length
 * and labels.
 */
#include "job_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "escp_stream.h"
#include "options.h"
#include "program_table.h"
#include "text_decoding.h"

namespace morvintext {

namespace {

using programs::PpdOptionKind;
using programs::PpdOptionRule;
using programs::Program;

/// The one vertical unit every program's page length is a whole number of:
/// 1/1080 inch holds 1/180, 1/216 and 1/72 inch alike.
constexpr int units_per_inch = 1080;
// 15 units per point, so a length in points times this is in 1/1080 inch.
constexpr double units_per_point = units_per_inch / 72.0;
/// The paper the programs' default page lengths are made for.
constexpr int reference_paper_length = 11 * units_per_inch;

/// One step of a program's page length, in 1/1080 inch.
int page_length_step(const Program& program) {
    // Multiplies before dividing so a unit that divides 1080 comes out exact: a unit of 24/180
    // inch gives 1080*24/180 = 144.
    return units_per_inch * program.page_length_unit.numerator / program.page_length_unit.denominator;
}

/// A choice that is a whole number of at most five digits, as the PPDs give
/// them.
bool is_number(std::string_view text) {
    // Five digits at most keep the std::stol calls on such choices far inside a long; an empty
    // choice is no number.
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string cannot_use(const PpdOptionRule& rule, const std::string& choice) {
    return "the PPD option " + std::string(rule.keyword) + " has a choice the filter cannot use: \"" + choice + "\"";
}

/// Appends the program option for one PPD choice; false with error set.
bool add_option(const PpdOptionRule& rule, const std::string& choice, std::vector<std::string>& args,
                std::string& error) {
    // A case that cannot use the choice breaks out of the switch to the shared error below.
    switch (rule.kind) {
    case PpdOptionKind::number:
        if (!is_number(choice)) break;
        args.push_back(rule.option + choice);
        return true;
    case PpdOptionKind::when_false:
    case PpdOptionKind::when_true: {
        // Only "True" and "False" are accepted, in any case. The option is appended when the
        // choice matches the rule's kind; the other valid choice succeeds and adds nothing.
        const bool is_true = common::equals_ignoring_case(choice, "True");
        if (!is_true && !common::equals_ignoring_case(choice, "False")) break;
        if (is_true == (rule.kind == PpdOptionKind::when_true)) args.push_back(rule.option);
        return true;
    }
    case PpdOptionKind::one_of:
        for (const programs::PpdChoice& c : rule.choices) {
            if (!common::equals_ignoring_case(choice, c.choice)) continue;
            // A listed choice whose option is an empty string is accepted but adds nothing, so the
            // program's default holds.
            if (*c.option) args.push_back(c.option);
            return true;
        }
        break;
    }
    error = cannot_use(rule, choice);
    return false;
}

/// The programs' names as a message lists them: "morvin24, morvin9 or hzout".
std::string program_names() {
    std::string names;
    const std::span<const Program> table = programs::program_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A comma goes between names and " or " before the last, so three names read "a, b or c"
        // and a single name stands alone.
        if (i > 0) names += i + 1 == table.size() ? " or " : ", ";
        names += table[i].name;
    }
    return names;
}

/*
 * Bounds the choice of the program's width setting by the paper's width;
 * false with error set when the paper leaves no room at all after the left
 * margin.
 */
bool fit_to_paper(const Program& program, const JobRequest& request, std::string& choice,
                  std::vector<std::string>* warnings, std::string& error) {
    const programs::PaperWidthRule& rule = program.paper_width;
    // With no known paper width, or a choice that is not a number, the choice is left as it is;
    // add_option then rejects a non-number.
    if (request.paper_width_points <= 0 || !is_number(choice)) return true;
    // Paper width in inches over the unit in inches, floored; the 1e-9 keeps an exact multiple
    // from flooring one low. A4 (595.28 points) with a unit of 1/10 inch gives 8.268 / 0.1 =
    // 82.68, so 82.
    long widest = static_cast<long>(std::floor(request.paper_width_points / 72 / (static_cast<double>(rule.unit.numerator) / rule.unit.denominator) + 1e-9));
    if (rule.after_left_margin) {
        auto margin = request.choices.find("LeftMargin");
        // A missing or non-numeric LeftMargin means no limit is applied at all.
        if (margin == request.choices.end() || !is_number(margin->second)) return true;
        widest -= std::stol(margin->second);
        if (widest < 1) {
            error = "the paper " + request.paper_name + " is too narrow for a left margin of " + margin->second + " " +
                    rule.unit_name;
            return false;
        }
    }
    // A choice that fits is kept unchanged.
    if (std::stol(choice) <= widest) return true;
    // The warning is given only when the job itself named the option; a PPD default that is too
    // wide is narrowed silently.
    if (warnings && job_names(request, rule.keyword))
        warnings->push_back(std::string(rule.keyword) + "=" + choice + " does not fit on the paper " +
                            request.paper_name + ": " + std::to_string(widest) + " " + rule.unit_name +
                            " are printed");
    // The narrowed value is what the caller then hands to add_option.
    choice = std::to_string(widest);
    return true;
}

/// The "/enc=" name of a TextEncoding choice that names an encoding: UTF8,
/// GB2312, GBK or GB18030, letter case ignored.
std::optional<std::string> encoding_for_choice(std::string_view choice) {
    // "Auto" is handled by the caller before this, so an automatic encoding here counts as no
    // usable choice.
    std::optional<common::Encoding> encoding = common::encoding_for_ppd_choice(choice);
    if (!encoding || *encoding == common::Encoding::automatic) return std::nullopt;
    return std::string(common::encoding_info(*encoding).names[0]);
}

}  // namespace

int page_length_for(std::string_view name, double paper_length_points) {
    const Program* program = programs::find_program(name);
    if (!program) return 0;
    const int unit = page_length_step(*program);
    // The part of the 11-inch reference paper that the default page length leaves unused, kept on
    // every paper.
    const double room = reference_paper_length - static_cast<double>(program->default_page_length) * unit;
    // Paper a whole number of units long gives that number, not one less
    // for a rounding error below it.
    const double length = std::floor((paper_length_points * units_per_point - room) / unit + 1e-9);
    // Less than one step gives 0, which the caller reports; the result is capped at 32767.
    return length < 1 ? 0 : static_cast<int>(std::min(length, 32767.0));
}

bool job_names(const JobRequest& request, std::string_view name) {
    // Matches the option name in any letter case; the value is not looked at.
    for (const auto& [option, value] : request.job_options)
        if (common::equals_ignoring_case(option, name)) return true;
    return false;
}

bool program_arguments(const JobRequest& request, const std::string& text_file, std::vector<std::string>& args,
                       std::string& error, std::vector<std::string>* warnings) {
    const Program* program = programs::find_program(request.program);
    if (!program) {
        error = "the PPD names no program this filter runs (*morvinProgram: \"" + request.program + "\"; " +
                program_names() + ")";
        return false;
    }
    // Replaces whatever args held, so the program's name is always the first argument.
    args = {std::string(program->name)};
    // Options follow the order of the program's rules, not the map's order; choices that have no
    // rule are ignored.
    for (const PpdOptionRule& rule : program->ppd_options) {
        auto chosen = request.choices.find(rule.keyword);
        if (chosen == request.choices.end()) continue;
        // A copy, so fit_to_paper can narrow it without changing the request.
        std::string choice = chosen->second;
        if (rule.keyword == std::string_view(program->paper_width.keyword) &&
            !fit_to_paper(*program, request, choice, warnings, error))
            return false;
        if (!add_option(rule, choice, args, error)) return false;
    }
    // Without a paper length, no page length option is passed and the program's own default holds.
    if (request.paper_length_points > 0) {
        const int length = page_length_for(program->name, request.paper_length_points);
        if (length < 1) {
            error = "the page size is too short for one line";
            return false;
        }
        args.push_back(program->page_length_option + std::to_string(length));
    }
    // The charset's encoding is the default; a TextEncoding choice other than Auto replaces it,
    // and an unusable choice fails even when the charset was readable.
    std::optional<std::string> encoding = encoding_for_charset(request.charset);
    auto chosen = request.choices.find("TextEncoding");
    if (chosen != request.choices.end() && !common::equals_ignoring_case(chosen->second, "Auto")) {
        encoding = encoding_for_choice(chosen->second);
        if (!encoding) {
            error = "the PPD option TextEncoding has a choice the filter cannot use: \"" + chosen->second + "\"";
            return false;
        }
    }
    // Reached with nothing only when the charset label is unknown and TextEncoding is absent or
    // Auto.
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
    // A null asks_nothing means that any value of that option draws a warning.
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
        // The first table entry whose name matches decides, and the break ends the search after
        // it.
        for (const Unhonoured& u : table) {
            if (!common::equals_ignoring_case(name, u.name)) continue;
            // CUPS passes "-o landscape" as landscape=true, "-o nolandscape" as landscape=false.
            if (u.asks_nothing && common::equals_ignoring_case(value, u.asks_nothing)) break;
            // An empty value is reported by its name alone.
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
    // Whole lines of 12 points, rounded: 11 inches (792 points) give 66.
    const long lines = std::lround(paper_length_points / points_per_line);
    start += static_cast<char>(common::escp_escape);
    start += static_cast<char>(common::escp_form_length);
    // Counts up to 127 go as a single byte, never less than 1.
    if (lines <= most_lines) {
        start += static_cast<char>(std::max(lines, 1L));
    } else {
        start += '\0';
        // Past 127 lines a zero byte selects inches, rounded and capped at 22: 24 inches (1728
        // points) would be 144 lines, so this sends NUL then 22.
        start += static_cast<char>(std::min(std::lround(paper_length_points / 72), static_cast<long>(most_inches)));
    }
    return start;
}

std::optional<std::string> encoding_for_charset(std::string_view charset) {
    std::optional<common::Encoding> encoding = common::encoding_for_charset_label(charset);
    if (!encoding) return std::nullopt;
    return std::string(common::encoding_info(*encoding).names[0]);
}

std::string job_charset(const std::optional<std::string>& content_type, const std::optional<std::string>& charset) {
    if (content_type) {
        // Lower case only to find the parameter; the value is cut from the original, so its case
        // is kept. tolower leaves the length unchanged, so the positions agree.
        const std::string type = lower_case(*content_type);
        const std::size_t at = type.find("charset=");
        if (at != std::string::npos) {
            // 8 is the length of "charset=".
            std::string value = content_type->substr(at + 8);
            value = value.substr(0, value.find_first_of("; \t"));
            // text/plain; charset="GB2312" yields GB2312: the value is cut at ';', space or tab,
            // and its quotes are dropped.
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            // An empty parameter falls through to CHARSET.
            if (!value.empty()) return value;
        }
    }
    if (charset && !charset->empty()) return *charset;
    return "utf-8";
}

}  // namespace morvintext
