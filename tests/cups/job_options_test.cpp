// The command line a CUPS job becomes: every PPD choice as the program's own
// option, the page length from the page size, the charset as "/enc=".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_options.h"

namespace {

using morvintext::Choices;
using morvintext::JobRequest;
using Args = std::vector<std::string>;

// The PPDs' defaults, as libcups hands them to the filter.
const Choices morvin24_defaults = {{"PageSize", "9.5x11"}, {"PageRegion", "9.5x11"}, {"PaperWidth", "80"},
                                   {"LeftMargin", "5"},    {"RightMargin", "2"},      {"LineSeparation", "2"},
                                   {"PageNumbers", "True"}, {"EmbeddedCommands", "True"}, {"AmbiguousWidth", "Auto"},
                                   {"FixedPitch", "False"}, {"LineBreaking", "False"}};
// Unlike morvin24, morvin9 carries Density and DoubleStrike and has no FixedPitch. Their default
// values, 120dpi and False, add no option.
const Choices morvin9_defaults = {{"PageSize", "9.5x11"}, {"PaperWidth", "80"},      {"LeftMargin", "5"},
                                  {"RightMargin", "2"},    {"LineSeparation", "1"},  {"Density", "120dpi"},
                                  {"DoubleStrike", "False"}, {"PageNumbers", "True"}, {"EmbeddedCommands", "True"},
                                  {"AmbiguousWidth", "Auto"}, {"LineBreaking", "False"}};
// hzout has no PaperWidth, RightMargin or LineSeparation. Its width is LineLength, given as /ll.
const Choices hzout_defaults = {{"PageSize", "9.5x11"}, {"LeftMargin", "4"}, {"LineLength", "45"},
                                {"IBMMode", "False"},   {"PageNumbers", "True"}, {"AmbiguousWidth", "Auto"},
                                {"LineBreaking", "False"}};

// Page lengths in points, at 72 to the inch: 11 inches is 792, 12 inches is 864, and 842 stands
// for A4.
constexpr double eleven_inches = 792, a4 = 842, twelve_inches = 864;

// Takes choices by value, so the shared defaults stay unchanged. Each change replaces or adds one
// keyword.
Choices with(Choices choices, const Choices& changes) {
    for (const auto& [keyword, choice] : changes) choices[keyword] = choice;
    return choices;
}

// Every case passes letter.txt as the input file, which program_arguments appends last. An
// expected success that fails reports its error text.
Args arguments(const JobRequest& request) {
    Args args;
    std::string error;
    EXPECT_TRUE(morvintext::program_arguments(request, "letter.txt", args, error)) << error;
    return args;
}

// The counterpart for expected refusals. It returns the message so that callers can search it.
std::string refusal(const JobRequest& request) {
    Args args;
    std::string error;
    EXPECT_FALSE(morvintext::program_arguments(request, "letter.txt", args, error));
    return error;
}

TEST(ProgramArguments, DefaultsGiveEveryProgramItsOwnDefaults) {
    struct Case {
        const char* program;
        const Choices* choices;
        Args expected;
    } cases[] = {
        {"morvin24", &morvin24_defaults, {"morvin24", "/w=80", "/lf=5", "/r=2", "/ls=2", "/ln=72", "/enc=auto", "letter.txt"}},
        {"morvin9", &morvin9_defaults, {"morvin9", "/w=80", "/lf=5", "/r=2", "/ls=1", "/ln=81", "/enc=auto", "letter.txt"}},
        {"hzout", &hzout_defaults, {"hzout", "/lf=4", "/ll=45", "/ln=27", "/enc=auto", "letter.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // At 11 inches each program gets its own default line count (72, 81 and 27), and the utf-8
        // label becomes /enc=auto. Default choices such as PageNumbers True or AmbiguousWidth Auto
        // add no option.
        EXPECT_EQ(arguments({c.program, *c.choices, eleven_inches, "utf-8"}), c.expected);
    }
}

// A False PageNumbers or EmbeddedCommands adds /np or /ni, and values match whatever their case
// (false, 60DPI, auto). TextEncoding overrides the job's label unless it is Auto. A page length of
// 0 points adds no /ln, and keywords missing from the choices add nothing.
TEST(ProgramArguments, EveryChoiceBecomesTheProgramsOption) {
    struct Case {
        const char* name;
        JobRequest request;
        Args expected;
    } cases[] = {
        {"morvin24 layout",
         {"morvin24",
          with(morvin24_defaults, {{"PaperWidth", "132"}, {"LeftMargin", "0"}, {"RightMargin", "10"},
                                   {"LineSeparation", "6"}, {"PageNumbers", "False"}, {"EmbeddedCommands", "false"}}),
          a4, "utf-8"},
         {"morvin24", "/w=132", "/lf=0", "/r=10", "/ls=6", "/np", "/ni", "/ln=77", "/enc=auto", "letter.txt"}},
        {"morvin9 density and double strike",
         {"morvin9", with(morvin9_defaults, {{"Density", "90dpi"}, {"DoubleStrike", "True"}, {"LineSeparation", "0"}}),
          twelve_inches, "utf-8"},
         {"morvin9", "/w=80", "/lf=5", "/r=2", "/ls=0", "/d90", "/q", "/ln=90", "/enc=auto", "letter.txt"}},
        {"morvin9 at 60 dpi",
         {"morvin9", with(morvin9_defaults, {{"Density", "60DPI"}}), eleven_inches, "utf-8"},
         {"morvin9", "/w=80", "/lf=5", "/r=2", "/ls=1", "/d60", "/ln=81", "/enc=auto", "letter.txt"}},
        {"hzout IBM mode without page numbers",
         {"hzout", with(hzout_defaults, {{"IBMMode", "True"}, {"PageNumbers", "False"}, {"LineLength", "80"}}), a4,
          "gb2312"},
         {"hzout", "/ibm", "/np", "/lf=4", "/ll=80", "/ln=29", "/enc=gb2312", "letter.txt"}},
        {"TextEncoding names the encoding whatever the label",
         {"hzout", with(hzout_defaults, {{"TextEncoding", "GBK"}}), 0, "utf-8"},
         {"hzout", "/lf=4", "/ll=45", "/enc=gbk", "letter.txt"}},
        {"TextEncoding Auto follows the label",
         {"hzout", with(hzout_defaults, {{"TextEncoding", "Auto"}}), 0, "gb18030"},
         {"hzout", "/lf=4", "/ll=45", "/enc=gb18030", "letter.txt"}},
        {"morvin24 fixed pitch, one column for ambiguous characters, Chinese line breaking",
         {"morvin24",
          with(morvin24_defaults, {{"FixedPitch", "True"}, {"AmbiguousWidth", "1"}, {"LineBreaking", "True"}}),
          eleven_inches, "utf-8"},
         {"morvin24", "/w=80", "/lf=5", "/r=2", "/ls=2", "/aw=1", "/mono", "/kin", "/ln=72", "/enc=auto", "letter.txt"}},
        {"morvin9 two columns for ambiguous characters",
         {"morvin9", with(morvin9_defaults, {{"AmbiguousWidth", "2"}}), eleven_inches, "utf-8"},
         {"morvin9", "/w=80", "/lf=5", "/r=2", "/ls=1", "/aw=2", "/ln=81", "/enc=auto", "letter.txt"}},
        {"hzout Chinese line breaking",
         {"hzout", with(hzout_defaults, {{"LineBreaking", "True"}, {"AmbiguousWidth", "auto"}}), eleven_inches,
          "utf-8"},
         {"hzout", "/lf=4", "/ll=45", "/kin", "/ln=27", "/enc=auto", "letter.txt"}},
        {"options the PPD lacks keep the program's defaults",
         {"morvin24", {{"LeftMargin", "3"}}, 0, "utf-8"},
         {"morvin24", "/lf=3", "/enc=auto", "letter.txt"}},
    };
    // The expected vectors fix the option order as well. For morvin24 it is /w, /lf, /r, /ls, /np,
    // /ni, /aw, /mono, /kin, then /ln, /enc and the file. For hzout, /ibm and /np come before /lf.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arguments(c.request), c.expected);
    }
}

TEST(ProgramArguments, ChoicesThatNoOptionTakesAreRefused) {
    struct Case {
        JobRequest request;
        const char* message_part;
    } cases[] = {
        {{"morvin24", with(morvin24_defaults, {{"LeftMargin", "five"}}), eleven_inches, "utf-8"}, "LeftMargin"},
        {{"morvin24", with(morvin24_defaults, {{"PaperWidth", "-80"}}), eleven_inches, "utf-8"}, "\"-80\""},
        {{"morvin24", with(morvin24_defaults, {{"PageNumbers", "Maybe"}}), eleven_inches, "utf-8"}, "PageNumbers"},
        {{"morvin9", with(morvin9_defaults, {{"Density", "240dpi"}}), eleven_inches, "utf-8"}, "Density"},
        {{"hzout", with(hzout_defaults, {{"AmbiguousWidth", "3"}}), eleven_inches, "utf-8"}, "AmbiguousWidth"},
        {{"morvin24", with(morvin24_defaults, {{"FixedPitch", "Yes"}}), eleven_inches, "utf-8"}, "FixedPitch"},
        {{"morvin24", with(morvin24_defaults, {{"TextEncoding", "Big5"}}), eleven_inches, "utf-8"}, "TextEncoding"},
        {{"morvin24", morvin24_defaults, 100, "utf-8"}, "too short"},
        {{"morvin24", morvin24_defaults, eleven_inches, "iso-8859-1"}, "\"iso-8859-1\""},
        {{"morvin25", morvin24_defaults, eleven_inches, "utf-8"}, "morvin25"},
        {{"", morvin24_defaults, eleven_inches, "utf-8"}, "*morvinProgram"},
    };
    // Each message must name the offending keyword, quote the bad value, or name the program. The
    // refused inputs are a word for a number, a negative width, an unknown boolean, 240dpi, a
    // width of 3, Big5, a 100-point page and a Latin label. An empty program name is reported
    // under *morvinProgram.
    for (const Case& c : cases) {
        const std::string message = refusal(c.request);
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
    }
}

TEST(PageLength, ElevenInchesGiveTheDefaultAndOtherPaperWholeUnitsMore) {
    struct Case {
        const char* program;
        double points;
        int expected;
    } cases[] = {
        {"morvin24", eleven_inches, 72}, {"morvin24", a4, 77},  {"morvin24", 841.89, 77},
        {"morvin24", twelve_inches, 79}, {"morvin24", 720, 64},
        {"morvin9", eleven_inches, 81},  {"morvin9", a4, 87},   {"morvin9", twelve_inches, 90},
        {"hzout", eleven_inches, 27},    {"hzout", a4, 29},     {"hzout", twelve_inches, 30},
        {"hzout", 168, 1},               {"hzout", 167, 0},     {"morvin9", 0, 0},
    };
    // The 11-inch counts are the defaults, and other lengths move by whole lines, with 841.89
    // points giving the same 77 as 842. For hzout, 168 points is the shortest page with one line:
    // 167 gives 0, just as a page of 0 points gives morvin9 0.
    for (const Case& c : cases)
        EXPECT_EQ(morvintext::page_length_for(c.program, c.points), c.expected) << c.program << " " << c.points;
}

TEST(Charset, UTF8LabelReadsWithDetectionAndOtherLabelsAsTheyAre) {
    struct Case {
        const char* charset;
        const char* encoding;  // null: refused
    } cases[] = {
        {"utf-8", "auto"},   {"UTF-8", "auto"},     {"utf8", "auto"},   {"us-ascii", "auto"},
        {"gb2312", "gb2312"}, {"EUC-CN", "gb2312"}, {"gbk", "gbk"},     {"CP936", "gbk"},
        {"windows-936", "gbk"}, {"GB18030", "gb18030"}, {"iso-8859-1", nullptr}, {"big5", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        // Labels match whatever their case, and aliases fold to one name: EUC-CN to gb2312, CP936
        // and windows-936 to gbk. UTF-8 spellings and us-ascii all give auto, while Latin, Big5
        // and the empty label give no value.
        const std::optional<std::string> encoding = morvintext::encoding_for_charset(c.charset);
        if (c.encoding)
            EXPECT_EQ(encoding, c.encoding) << c.charset;
        else
            EXPECT_FALSE(encoding) << c.charset;
    }
}

// A charset parameter in the document type wins over the job default and keeps its case (GBK).
// With neither, or with an empty default, the result is utf-8.
TEST(Charset, TheDocumentTypeSaysMoreThanTheJobDefault) {
    EXPECT_EQ(morvintext::job_charset(std::nullopt, std::nullopt), "utf-8");
    EXPECT_EQ(morvintext::job_charset("text/plain", std::nullopt), "utf-8");
    EXPECT_EQ(morvintext::job_charset("text/plain", "gb2312"), "gb2312");
    EXPECT_EQ(morvintext::job_charset("text/plain", ""), "utf-8");
    EXPECT_EQ(morvintext::job_charset("text/plain; charset=GBK", "utf-8"), "GBK");
    // Quotes around the value are stripped, and parameters after it are ignored.
    EXPECT_EQ(morvintext::job_charset("text/plain;charset=\"gb18030\";x=y", "utf-8"), "gb18030");
}

}  // namespace

namespace {

TEST(JobStart, AResetThenTheFormLengthInLinesOfASixthOfAnInch) {
    struct Case {
        double points;
        std::string bytes;
    } cases[] = {
        {792, std::string("\x1b@\x1b" "C", 4) + "\x42"},          // 11 in: 66 lines
        {263.6, std::string("\x1b@\x1b" "C", 4) + "\x16"},        // 93 mm, a third of 279 mm: 22
        {396.85, std::string("\x1b@\x1b" "C", 4) + "\x21"},       // 140 mm: 33
        {842, std::string("\x1b@\x1b" "C", 4) + "\x46"},          // A4: 70
        {1008, std::string("\x1b@\x1b" "C", 4) + "\x54"},         // Legal, 14 in: 84
        {1524, std::string("\x1b@\x1b" "C", 4) + "\x7F"},         // 21.2 in: 127 lines
        {1536, std::string("\x1b@\x1b" "C\0\x15", 6)},           // 21.3 in: 21 inches
        {1584, std::string("\x1b@\x1b" "C\0\x16", 6)},           // 22 in
        {3000, std::string("\x1b@\x1b" "C\0\x16", 6)},           // longer: still 22 in
        {3, std::string("\x1b@\x1b" "C\x01", 5)},                 // at least one line
        {0, "\x1b@"},                                              // no page size
    };
    // The reset is followed by the form length in lines at six an inch, so 792 points (11 inches)
    // gives 66. Lengths round to the nearest line: 263.6 points is 21.97 lines, sent as 22. Up to
    // 127 lines a single byte follows. Beyond that comes a zero byte and whole inches, 21 for 1536
    // points and never more than 22. A 3-point page still gets one line, and 0 points sends the
    // reset alone.
    for (const Case& c : cases) EXPECT_EQ(morvintext::job_start(c.points), c.bytes) << c.points;
}

}  // namespace

namespace {

TEST(UnhonouredOptions, WhatThePrinterDoesNotDoIsNamed) {
    const morvintext::JobOptions options = {
        {"job-uuid", "urn:uuid:1"}, {"number-up", "1"},      {"number-up", "4"},         {"sides", "one-sided"},
        {"sides", "two-sided-short-edge"}, {"landscape", "true"}, {"landscape", "false"}, {"page-set", "odd"},
        {"cpi", "12"},              {"PaperWidth", "90"},    {"orientation-requested", "3"}, {"outputorder", "reverse"},
    };
    // Only values the printer cannot carry out are named, in input order. number-up 1, one-sided,
    // landscape false, PaperWidth, job-uuid and orientation-requested 3 pass silently. Both pairs
    // of a repeated keyword are looked at, since number-up=4 follows number-up=1.
    EXPECT_EQ(morvintext::unhonoured_options(options),
              (std::vector<std::string>{"number-up=4 cannot be honoured and is ignored",
                                        "sides=two-sided-short-edge cannot be honoured and is ignored",
                                        "landscape=true cannot be honoured and is ignored",
                                        "page-set=odd cannot be honoured and is ignored",
                                        "cpi=12 cannot be honoured and is ignored",
                                        "outputorder=reverse cannot be honoured and is ignored"}));
}

// The paper's width bounds the width printed; a job that asked for more is
// told.
TEST(ProgramArguments, ThePaperWidthLimitsThePrintedWidth) {
    // The queue default asks for 120 columns, but A5 is only 420 points (5.83 inches) wide. The
    // expected /w=58 is that width at ten columns an inch, rounded down.
    JobRequest request{"morvin24", with(morvin24_defaults, {{"PaperWidth", "120"}}), a4, "utf-8"};
    request.paper_width_points = 420;  // A5: 5.83 inches
    request.paper_name = "A5";
    std::vector<std::string> args, warnings;
    std::string error;
    ASSERT_TRUE(morvintext::program_arguments(request, "letter.txt", args, error, &warnings)) << error;
    EXPECT_EQ(args[1], "/w=58");
    EXPECT_TRUE(warnings.empty());  // the queue's default, not the job's choice
    // Naming PaperWidth in job_options marks it as the job's own choice, so the same clamp now
    // yields a warning that names the paper.
    request.job_options = {{"PaperWidth", "120"}};
    ASSERT_TRUE(morvintext::program_arguments(request, "letter.txt", args, error, &warnings)) << error;
    EXPECT_EQ(warnings, (std::vector<std::string>{"PaperWidth=120 does not fit on the paper A5: 58 columns are printed"}));

    // hzout: characters of 0.15 inch after the left margin.
    JobRequest narrow{"hzout", with(hzout_defaults, {{"LeftMargin", "20"}}), a4, "utf-8"};
    // Three inches at 0.15 inch a character holds 20 characters, all of them taken by a left
    // margin of 20, so the request is refused.
    narrow.paper_width_points = 216;  // 3 inches: 20 characters
    narrow.paper_name = "Custom.76x297mm";
    EXPECT_EQ(refusal(narrow), "the paper Custom.76x297mm is too narrow for a left margin of 20 characters");
    // With a margin of 4 the line length becomes 20 - 4 = 16, below the chosen 45, and A4 gives 29
    // lines.
    narrow.choices["LeftMargin"] = "4";
    EXPECT_EQ(arguments(narrow), (Args{"hzout", "/lf=4", "/ll=16", "/ln=29", "/enc=auto", "letter.txt"}));
}

}  // namespace
