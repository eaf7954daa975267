// Start-up of hzout: options, messages, ranges and where ziku is looked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "build_config.h"
#include "hzout_test_support.h"
#include "job.h"
#include "standard_options.h"
#include "synthetic_fonts.h"

namespace {

using hzout_test::HzoutMachine;

// The option list printed after the usage line; the usage and help cases share it.
const std::string option_help =
    "The options are:\n"
    "/ibm\tfor IBM print mode\n"
    "/np\tdo not put page number at bottom of the page\n"
    "/lf=n\tset left margin in number of characters\n"
    "/ll=n\tset line length in number of characters\n"
    "/ln=n\tset number of lines per page\n";

// Both messages are compared exactly, console against console_text and reported against standard
// error, so an empty string demands silence there.
struct StartFailure {
    const char* name;
    std::vector<std::string> args;  // after the program name
    std::string console;            // the program's own message
    std::string reported = "";      // standard error: a bound the program adds
};

// Every start-up failure: one message, status 255, nothing to the printer.
TEST(JobSetup, EveryFailurePrintsItsMessageAndSendsNothing) {
    // "/24" must match exactly. The first unknown option is named, and an unknown option stops
    // start-up before any bound is checked. Numbers beyond int are clamped and said before the
    // bound message. 1800 + 21 = 1821 characters would make bands of 1821 * 18 + 1 = 32779 bytes,
    // above 16 bits. Bound checks come before the column width.
    const StartFailure cases[] = {
        {"no file name", {}, "usage: hzout [options] <filename>\n" + option_help},
        {"unknown option", {"/x", "text.txt"}, "option /x does not exist"},
        {"/24 exact only", {"/24x", "text.txt"}, "option /24x does not exist"},
        {"/24 with a trailing blank", {"/NP", "/24 ", "text.txt"}, "option /24  does not exist"},
        {"file name before an option", {"text.txt", "/np"}, "option text.txt does not exist"},
        {"first unknown option named", {"/np", "/y", "/z", "text.txt"}, "option /y does not exist"},
        {"missing text file", {"missing.txt"}, "\ninput file does not exist."},
        {"negative margin", {"/lf=-1", "text.txt"}, "", "left margin (/lf=n) must not be negative\n"},
        {"line length 0", {"/ll=0", "/np", "text.txt"}, "", "line length (/ll=n) must be at least 1\n"},
        {"line length 1 with numbers", {"/ll=1", "text.txt"}, "",
         "line length (/ll=n) must be at least 2 when page numbers are printed\n"},
        {"no lines per page", {"/ln=0", "text.txt"}, "", "lines per page (/ln=n) must be from 1 to 32767\n"},
        {"lines per page beyond 16 bits", {"/ln=32768", "text.txt"}, "",
         "lines per page (/ln=n) must be from 1 to 32767\n"},
        {"band buffers beyond 16 bits", {"/lf=1800", "/ll=21", "text.txt"}, "",
         "left margin and line length together must not exceed 1820 characters\n"},
        {"margin far beyond 16 bits", {"/lf=99999999999999", "text.txt"}, "",
         "/lf=99999999999999: out of range (-2147483648 to 2147483647), so 2147483647 is used\n"
         "left margin and line length together must not exceed 1820 characters\n"},
        {"margin far below 16 bits", {"/lf=-99999999999999", "text.txt"}, "",
         "/lf=-99999999999999: out of range (-2147483648 to 2147483647), so -2147483648 is used\n"
         "left margin (/lf=n) must not be negative\n"},
        {"an unknown option before a bad bound", {"/x", "/lf=-1", "text.txt"}, "option /x does not exist"},
        {"an unknown column width", {"/aw=0", "text.txt"}, "", "unknown column width '0' in /aw=0: use auto, 1 or 2\n"},
        {"the bounds before the column width", {"/aw=0", "/ll=0", "/np", "text.txt"}, "",
         "line length (/ll=n) must be at least 1\n"},
        {"no fixed pitch here", {"/mono", "text.txt"}, "option /mono does not exist"},
    };
    // A fresh fake with ziku and text.txt beside the program, so only the arguments can make a
    // case fail.
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform p;
        p.program = p.current_directory.file("hzout");
        p.write_file("ziku", testing_support::synthetic_ziku());
        p.write_file("text.txt", "A\n");
        std::vector<std::string> args{"hzout"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(hzout::run(p, args), 255);
        EXPECT_EQ(p.console_text, c.console);
        EXPECT_EQ(p.reports, c.reported);
        // An empty printer stream means a failure sends not even the setup commands.
        EXPECT_EQ(p.printer, "");
    }
}

// A missing ziku and a limit of 100000 bytes give the same "ziku not in directory"; a file one
// byte short is reported on standard error with its path.
TEST(JobSetup, FontFailuresPrintTheirMessageAndSendNothing) {
    struct Case {
        const char* name;
        std::string font;  // empty: no ziku at all
        std::size_t memory_limit;
        std::string console;
        std::string reported;
    };
    const std::string whole = testing_support::synthetic_ziku();
    const Case cases[] = {
        {"no ziku", "", static_cast<std::size_t>(-1), "ziku not in directory", ""},
        {"no memory for ziku", whole, 100000, "ziku not in directory", ""},
        {"no memory for the bands", whole, 100, "", "not enough memory for the line buffers\n"},
        {"ziku one byte short", whole.substr(0, 237631), static_cast<std::size_t>(-1), "",
         "{dir}/ziku is damaged: shorter than 237632 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HzoutMachine m;
        if (c.font.empty()) m.platform.remove_file("ziku");
        else m.set_font(c.font);
        // memory_limit caps what the fake platform will allocate; static_cast<std::size_t>(-1)
        // leaves it unlimited.
        m.platform.memory_limit = c.memory_limit;
        EXPECT_EQ(m.run({}, "A\n"), 255);
        EXPECT_EQ(m.platform.console_text, c.console);
        std::string reported = c.reported;
        // The fake's directory path is only known at run time, so "{dir}" is replaced by it.
        if (reported.rfind("{dir}", 0) == 0) reported.replace(0, 5, m.platform.current_directory.path());
        EXPECT_EQ(m.platform.reports, reported);
        EXPECT_EQ(m.platform.printer, "");
    }
}

// An empty file counts as damaged (too short), not as missing.
TEST(JobSetup, EmptyZikuFileIsRefusedAsDamaged) {
    HzoutMachine m;
    m.set_font("");
    EXPECT_EQ(m.run({}, "A\n"), 255);
    EXPECT_EQ(m.platform.console_text, "");
    EXPECT_EQ(m.platform.reports,
              m.platform.current_directory.path() + "/ziku is damaged: shorter than 237632 bytes\n");
    EXPECT_EQ(m.platform.printer, "");
}

// A ziku longer than any font (here 4 GB, sparse) is refused unread.
TEST(JobSetup, HugeZikuIsRefusedAsDamaged) {
    // resize_file makes a sparse 4 GB file. With a 1 MiB memory limit, 1048576 becomes the stated
    // upper bound and the file is refused by its size.
    HzoutMachine m;
    std::filesystem::resize_file(m.platform.resolve("ziku"), std::uintmax_t{1} << 32);
    m.platform.memory_limit = 1 << 20;
    EXPECT_EQ(m.run({}, "A\n"), 255);
    EXPECT_EQ(m.platform.console_text, "");
    EXPECT_EQ(m.platform.reports,
              m.platform.current_directory.path() + "/ziku is damaged: longer than 1048576 bytes\n");
    EXPECT_EQ(m.platform.printer, "");
}

// 100 bytes beyond 237632 are accepted. Empty text still produces printer output, and success
// prints nothing on the console.
TEST(JobSetup, LongerZikuIsTakenAndSuccessIsSilent) {
    HzoutMachine m;
    m.set_font(testing_support::synthetic_ziku() + std::string(100, '\x55'));
    EXPECT_EQ(m.run({}, ""), 0);
    EXPECT_EQ(m.platform.console_text, "");
    EXPECT_NE(m.platform.printer, "");
}

// Bounds that are just inside are taken.
TEST(JobSetup, SettingsAtTheirBoundsAreTaken) {
    // The bounds are: margin 0; line length 1 only without page numbers, 2 with them; 1 to 32767
    // lines; and 1776 + 44 = 1820, the largest total.
    const std::vector<std::vector<std::string>> cases = {
        {"/lf=0"}, {"/ll=1", "/np"}, {"/ll=2"}, {"/ln=1"}, {"/ln=32767"}, {"/lf=1776", "/ll=44"},
        {"/lf=-1", "/lf=3"},  // a later option overrides an earlier bad one
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(options.front());
        HzoutMachine m;
        EXPECT_EQ(m.run(options, "A"), 0);
        EXPECT_EQ(m.platform.console_text, "");
    }
}

// ziku is looked for in the program's own directory, then in the installed
// data directory beside it (../share/morvin/), and nowhere else.
TEST(JobSetup, ZikuIsLookedForNextToTheProgramThenInTheDataDirectory) {
    // paths_asked lists, in order, every path the fake was asked about; text.txt comes first.
    struct Case {
        std::string program;
        std::vector<std::string> font_paths;
    };
    // The data directory is the program directory's parent plus share/morvin. With "./hzout" the
    // current directory holds ziku, so the search stops there.
    const Case cases[] = {
        {"/opt/morvin/bin/hzout", {"/opt/morvin/bin/ziku", "/opt/morvin/share/morvin/ziku"}},
        {"/nowhere/at all/hzout", {"/nowhere/at all/ziku", "/nowhere/share/morvin/ziku"}},
        {"./hzout", {"./ziku"}},  // the current directory, which holds ziku
        {"/hzout", {"/ziku", "/share/morvin/ziku"}},
        {"hzout", {"ziku"}},  // no directory: the current one
        {"", {"ziku"}},       // path unknown: the current one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        HzoutMachine m;
        m.platform.program = c.program;
        // The status is not checked; only the order of the lookups matters.
        m.run({"/np"}, "");
        std::vector<std::string> asked{"text.txt"};
        asked.insert(asked.end(), c.font_paths.begin(), c.font_paths.end());
        EXPECT_EQ(m.platform.paths_asked, asked);
    }
}

// An installed hzout: P/bin/hzout with ziku and ziku.ext in P/share/morvin/.
TEST(JobSetup, InstalledFontsComeFromTheDataDirectory) {
    testing_support::TempDir prefix;
    const std::string bin = prefix.path() + "/bin/", data = prefix.path() + "/share/morvin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    testing_support::write_bytes(data + "ziku", testing_support::synthetic_ziku());
    testing_support::write_bytes(data + "ziku.ext", testing_support::synthetic_extension_font(16));
    HzoutMachine m;
    m.platform.remove_file("ziku");
    m.platform.program = bin + "hzout";
    // Cleared so that only the paths this run asks about are compared.
    m.platform.paths_asked.clear();
    // B0 A1 comes from ziku and A8 A1 from ziku.ext; empty reports show both were found and drawn.
    EXPECT_EQ(m.run({"/np"}, "\xB0\xA1\xA8\xA1"), 0) << m.platform.console_text << m.platform.reports;
    EXPECT_EQ(m.platform.reports, "") << "every character drawn";
    // Each font is looked for beside the program first, then in the data directory.
    EXPECT_EQ(m.platform.paths_asked, (std::vector<std::string>{"text.txt", bin + "ziku", data + "ziku",
                                                                bin + "ziku.ext", data + "ziku.ext"}));
}

TEST(JobSetup, ZikuInTheCurrentDirectoryIsNotFoundFromElsewhere) {
    // The fake's ziku is in the current directory, but the program lies elsewhere, so ziku is not
    // found.
    HzoutMachine m;  // ziku in the current directory
    m.platform.program = "/opt/elsewhere/hzout";
    EXPECT_EQ(m.run({}, "A"), 255);
    EXPECT_EQ(m.platform.console_text, "ziku not in directory");
}

// --help, -h and --version, anywhere among the arguments: status 0, their
// text on the console, nothing opened or printed.
TEST(JobSetup, HelpAndVersionEndWithZero) {
    // Help is the usage, the option list and the shared further help text for "hzout".
    const std::string help = "usage: hzout [options] <filename>\n" + option_help + common::more_help_text("hzout");
    const std::string version = std::string("hzout ") + common::version + "\n";
    const StartFailure cases[] = {
        {"--help", {"--help"}, help},
        {"-h after an option", {"/np", "-h", "text.txt"}, help},
        {"--version", {"--version"}, version},
    };
    // No ziku or text file exists here: help and version must end before any path is looked at.
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform p;
        std::vector<std::string> args{"hzout"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(hzout::run(p, args), 0);
        EXPECT_EQ(p.console_text, c.console);
        EXPECT_EQ(p.reports, "");
        EXPECT_TRUE(p.paths_asked.empty());
        EXPECT_EQ(p.printer, "");
    }
}

struct OptionCase {
    std::vector<std::string> options;
    hzout::Settings expected;
};

// Page numbers are on and /ibm is absent by default, as when no option is given.
hzout::Settings settings(int lf, int ll, int ln, bool numbers = true, int ibm = 0) {
    hzout::Settings s;
    s.left_margin = lf;
    s.line_length = ll;
    s.page_length = ln;
    s.page_numbering = numbers;
    s.ibm_mode_commands = ibm;
    return s;
}

// The options of Unicode text, judged in turn like the others; the last
// "/aw=" wins, as later options override earlier ones.
TEST(JobSetup, OptionsOfUnicodeText) {
    // start_job with hzout::frame runs the shared start-up. /KIN turns on line breaking, and /AW=1
    // overrides /aw=2 to give narrow; the upper case shows options ignore case.
    testing_support::FakePlatform p;
    p.program = p.current_directory.file("hzout");
    p.write_file("ziku", testing_support::synthetic_ziku());
    p.write_file("text.txt", "A\n");
    int status = 0;
    auto job = common::start_job(hzout::frame, p, {"hzout", "/KIN", "/aw=2", "/AW=1", "text.txt"}, status);
    ASSERT_TRUE(job) << p.console_text << p.reports;
    EXPECT_TRUE(job->settings.line_breaking);
    EXPECT_EQ(job->settings.ambiguous_width, common::AmbiguousWidth::narrow);
}

// An empty value keeps the default, and "abc" gives 0. Leading digits are taken, and leading
// blanks and a plus sign are skipped. read_options leaves bounds alone, so -3 lines stays. /24
// sets 22 lines, and a later /ln overrides it.
TEST(JobSetup, EachOptionSetsItsSetting) {
    const OptionCase cases[] = {
        {{}, settings(4, 45, 27)},
        {{"/LF=8"}, settings(8, 45, 27)},
        {{"/Ibm"}, settings(4, 45, 27, true, 1)},
        {{"/ibm", "/IBM", "/ibm"}, settings(4, 45, 27, true, 3)},
        {{"/NP"}, settings(4, 45, 27, false)},
        {{"/lf="}, settings(4, 45, 27)},
        {{"/ll=", "/ln="}, settings(4, 45, 27)},
        {{"/lf=abc"}, settings(0, 45, 27)},
        {{"/ll=30abc"}, settings(4, 30, 27)},
        {{"/lf= \t+7"}, settings(7, 45, 27)},
        {{"/Ln=-3"}, settings(4, 45, -3)},
        {{"/24"}, settings(4, 45, 22)},
        {{"/ln=40", "/24"}, settings(4, 45, 22)},
        {{"/24", "/ln=40"}, settings(4, 45, 40)},
        {{"/lf=9", "/lf=2"}, settings(2, 45, 27)},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> args{"hzout"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("text.txt");
        testing_support::FakePlatform p;
        hzout::Job job(p);
        // read_options returns true for all these cases and prints nothing; range checks come
        // later in start-up.
        EXPECT_TRUE(hzout::read_options(job, args));
        EXPECT_EQ(p.console_text, "");
        const hzout::Settings& s = job.settings;
        EXPECT_EQ(s.left_margin, c.expected.left_margin);
        EXPECT_EQ(s.line_length, c.expected.line_length);
        EXPECT_EQ(s.page_length, c.expected.page_length);
        EXPECT_EQ(s.page_numbering, c.expected.page_numbering);
        EXPECT_EQ(s.ibm_mode_commands, c.expected.ibm_mode_commands);
    }
}

// A value that is not taken as written gets one line on standard error,
// naming the option and the value used; the setting behaves as it always
// did.
TEST(JobSetup, ValuesNotTakenAsWrittenAreSaid) {
    // Each value not taken as written adds one line to standard error, in option order: the
    // option, then the value used.
    const struct {
        std::vector<std::string> options;
        std::string reports;
    } cases[] = {
        {{"/lf=2", "/ll=30", "/ln=40"}, ""},
        {{"/lf=abc"}, "/lf=abc: not a number, so 0 is used\n"},
        {{"/ll=30abc"}, "/ll=30abc: not a number, so 30 is used\n"},
        {{"/lf=", "/ln=x"}, "/lf=: no number, so 4 is used\n/ln=x: not a number, so 0 is used\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        testing_support::FakePlatform p;
        hzout::Job job(p);
        std::vector<std::string> args{"hzout"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("text.txt");
        EXPECT_TRUE(hzout::read_options(job, args));
        EXPECT_EQ(p.console_text, "");
        EXPECT_EQ(p.reports, c.reports);
    }
}

}  // namespace
