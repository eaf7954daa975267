// What a CUPS job asks for, turned into the command line of the program that
// prints it.
//
// The filter runs the very job code of morvin24, morvin9 or hzout. It knows
// no layout of its own: every choice of the PPD and of the job becomes one of
// the program's options, so a job printed through CUPS and the same text
// given to the program with those options print the same bytes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvintext {

/// One option of the PPD, chosen by the PPD's default or by the job.
using Choices = std::map<std::string, std::string>;

/// The job's own options as CUPS passes them (argv[5]), name and value, in
/// their order.
using JobOptions = std::vector<std::pair<std::string, std::string>>;

/// What a job asks for, as the PPD and the job's options give it.
struct JobRequest {
    std::string program;  ///< the PPD's *morvinProgram: "morvin24", "morvin9" or "hzout"
    Choices choices;      ///< every option of the PPD (keyword -> choice), defaults included
    /// Length of the chosen page size, in 1/72 inch (points); 0 when the PPD
    /// has no page size, which leaves the program's own page length.
    double paper_length_points = 0;
    std::string charset = "utf-8";  ///< the charset CUPS labelled the text with
    /// Width of the chosen page size, in points; 0 when there is none.
    double paper_width_points = 0;
    std::string paper_name;  ///< the chosen page size as the PPD names it ("A4", "Custom.241x100mm")
    JobOptions job_options;  ///< what the job itself asked for
    /// What the queue cannot honour of what the job asked for, one sentence
    /// each (a media that is no paper of the queue).
    std::vector<std::string> warnings;
};

/// True when the job itself gave the option name (not only the PPD's
/// default).
bool job_names(const JobRequest& request, std::string_view name);

/*
 * The argument list of the program's command line for the request: the
 * program's name, its options, then text_file. Options the PPD does not
 * offer are left out, so the program's defaults hold for them. The text's
 * encoding follows its charset label, unless the PPD option TextEncoding
 * names one (a plain "lp" can label no charset). False, with
 * error set, when a choice cannot be turned into an option (a choice that is
 * no number, a page size too short for one line, an unknown charset).
 *
 * The paper's width limits the width printed: morvin24's and morvin9's
 * PaperWidth to the whole tenths of an inch the paper has, hzout's
 * LineLength to the characters of 0.15 inch that fit after its left margin.
 * When the job itself asked for the wider setting, warnings gets a sentence
 * that says what is printed instead.
 */
bool program_arguments(const JobRequest& request, const std::string& text_file, std::vector<std::string>& args,
                       std::string& error, std::vector<std::string>* warnings = nullptr);

/*
 * The job's options that ask for what the printer does not do, one
 * sentence each: several pages on a sheet, landscape, both sides, odd or
 * even pages only, reverse order, scaling, mirroring, and the layout options
 * of CUPS's own text filter (cpi, lpi, columns, page margins, prettyprint),
 * which the PPD's own options replace here. Values that ask for nothing
 * (number-up=1, sides=one-sided) pass.
 */
std::vector<std::string> unhonoured_options(const JobOptions& options);

/*
 * The page length option's value for paper of the given length, in the
 * program's own unit. Each program's default page length is made for paper
 * 11 inches long: 72 bands of 24/180 inch for morvin24, 81 units of 24/216
 * inch for morvin9, 27 lines of 1/3 inch for hzout. Other paper keeps the room
 * that the default leaves below and above the text on 11 inches, so longer
 * paper gains (and shorter paper loses) only whole units: A4 gives 77, 87
 * and 29, 12-inch forms 79, 90 and 30. 0 when the paper has no room for one
 * unit.
 */
int page_length_for(std::string_view program, double paper_length_points);

/*
 * The bytes the filter sends before a job: a printer reset (ESC @), which
 * also makes the paper's place the top of form, then the form length of
 * paper paper_length_points long (ESC C). The length is given in lines of
 * 1/6 inch, the line spacing after the reset, as ESC C n (every form size
 * of the PPDs is a whole number of them: 11 inches are 66, the third of a
 * 279 mm form 22); paper longer than the 127 lines ESC C n can name is
 * given in whole inches (ESC C NUL n, at most 22). Without a page size
 * (0), the reset alone: the printer keeps its own form length.
 */
std::string job_start(double paper_length_points);

/*
 * The name that "/enc=" takes for a text labelled with charset, letter case
 * ignored. A text labelled UTF-8, which CUPS says of every text it is not told
 * more about, is read with automatic detection ("auto"), so an old GB2312 file
 * printed with a plain "lp" prints right too. Nothing for a charset the
 * programs cannot read.
 */
std::optional<std::string> encoding_for_charset(std::string_view charset);

/// The charset of a job's text: the charset= parameter of the document type
/// (CONTENT_TYPE) when it has one, else CHARSET, else UTF-8.
std::string job_charset(const std::optional<std::string>& content_type, const std::optional<std::string>& charset);

}  // namespace morvintext
