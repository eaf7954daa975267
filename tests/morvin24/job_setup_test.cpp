// Start-up of morvin24: options, refusals and the font directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "build_config.h"
#include "byte_compare.h"
#include "fake_platform.h"
#include "job.h"
#include "morvin24_test_support.h"
#include "job.h"
#include "standard_options.h"
#include "synthetic_fonts.h"

namespace {

using testing_support::FakePlatform;

// This is printed before a refusal message and inside the help text. The cases below compare it
// byte for byte, so its wording must match the program's exactly.
const std::string option_help =
    "Options are:\n"
    "/w=\tset paper width, default: 80, maximum: 132\n"
    "/lf=\tset left margin, default: /lf=5\n"
    "/r=\tset right margin, default: /r=2\n"
    "\tleft+right margin must be no larger than paper width\n"
    "/ln=\tset length per page, default: 72\n"
    "/np\tno page numbering, default: numbering\n"
    "/ls=\tset line separation, default: /ls=2\n"
    "/ni\ttreat imbeaded commands printables\n";

// The console after the banner: its first line, a notice line of its own
// wording, and the Esc line. Fails the test when the banner is not there.
std::string after_banner(const std::string& console) {
    // The banner opens with a newline. The notice line after it may have any wording, so only
    // where it ends is looked for.
    const std::string title = "\nMorvin 1.1, 24-pin print utility\n";
    const std::string esc_line = "To interrupt printing, please press Esc key.\n";
    EXPECT_EQ(console.substr(0, title.size()), title);
    std::size_t notice_end = console.find('\n', title.size());
    EXPECT_NE(notice_end, std::string::npos);
    // Without a notice line the whole console is returned, so the caller's comparison fails and
    // shows everything printed.
    if (notice_end == std::string::npos) return console;
    EXPECT_GT(notice_end, title.size()) << "the notice line is empty";
    EXPECT_EQ(console.substr(notice_end + 1, esc_line.size()), esc_line);
    // What remains is the program's own message for the case, or empty for an accepted run.
    return console.substr(notice_end + 1 + esc_line.size());
}

// A machine with the text file in the current directory and the fonts in
// the program's directory.
std::unique_ptr<FakePlatform> machine() {
    auto p = std::make_unique<FakePlatform>();
    // The program sits in the synthetic font directory, so with no tweak the fonts are found
    // beside it while the current directory holds only text.txt.
    p->program = morvin24_test::synthetic_font_directory() + "/morvin24";
    p->write_file("text.txt", "A\n");
    return p;
}

std::vector<std::string> with_file(std::vector<std::string> options) {
    // Options go between the program name and the file name, because an option after the file name
    // is refused.
    std::vector<std::string> args = {"morvin24"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("text.txt");
    return args;
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(FakePlatform&)> tweak;
    std::string message;   ///< the console after the banner: the program's own message
    std::string reported = "";  ///< the line on standard error, for a check the program adds
};

/// Puts both fonts into the current directory; a length that is not 0
/// makes a file that long (sparse).
std::function<void(FakePlatform&)> fonts_here(std::string first, std::string second, std::uintmax_t first_length = 0,
                                              std::uintmax_t second_length = 0) {
    // The strings are captured by value, so the returned function still works after the caller's
    // strings are gone.
    return [=](FakePlatform& p) {
        p.write_file("ziku24.1", first);
        p.write_file("ziku24.2", second);
        // resize_file grows the file past what was written, so a 4 GB font (1 << 32 bytes) is made
        // without writing its bytes.
        if (first_length) std::filesystem::resize_file(p.resolve("ziku24.1"), first_length);
        if (second_length) std::filesystem::resize_file(p.resolve("ziku24.2"), second_length);
    };
}

// Each case runs on a fresh machine changed by its tweak. Every refusal must end with 255, show
// its message after the banner, put any given line on standard error and send nothing to the
// printer.
TEST(JobSetup, EveryRefusalPrintsOneMessageSendsNothingAndEndsWith255) {
    auto none = [](FakePlatform&) {};
    const std::string full_first = testing_support::synthetic_ziku24_1();
    const std::string full_second = testing_support::synthetic_ziku24_2();
    // Default width is 80 and right margin 2, so /lf=40 /r=40 makes 80 and /lf=79 makes 81. Both
    // fill the paper and get this console message. /lf=77 makes 79 and leaves one cell, which is
    // refused through standard error instead.
    const std::string exceed = "left margin + right margin exceed paper width\n";
    // /r=10 /w=20 /lf=10 is refused even though /r= comes first, so the check sees the later /w=
    // and /lf=. /w=65616 is 65536 + 80, and it is refused rather than read by its low 16 bits as
    // 80. The minimum font lengths are 4418 and 3008 records of 72 bytes, and the maximum is 2^20.
    const RefusalCase cases[] = {
        {"no argument", {"morvin24"}, none, "usage:\tmorvin24 <options> filename\n" + option_help},
        {"the same option twice", with_file({"/np", "/np"}), none, option_help + "check your options!\n"},
        {"an option after the file name", {"morvin24", "text.txt", "/np"}, none,
         option_help + "check your options!\n"},
        {"an unknown option", with_file({"/x"}), none, option_help + "check your options!\n"},
        {"margins fill the paper, tested with /r=", with_file({"/lf=40", "/r=40"}), none, exceed},
        {"/r= is tested with /lf= and /w= already in force", with_file({"/r=10", "/w=20", "/lf=10"}), none, exceed},
        {"/r= test comes before unclaimed options", with_file({"/x", "/lf=40", "/r=40"}), none, exceed},
        {"margins fill the paper without /r=", with_file({"/lf=79"}), none, exceed},
        {"margins leave one cell", with_file({"/lf=77"}), none, "",
         "left margin + right margin leave no room for a character\n"},
        {"negative left margin", with_file({"/lf=-1"}), none, "", "margins cannot be negative\n"},
        {"negative right margin", with_file({"/r=-1"}), none, "", "margins cannot be negative\n"},
        {"page length 0", with_file({"/ln=0"}), none, "", "page length must be at least 1\n"},
        {"negative page length", with_file({"/ln=-5"}), none, "", "page length must be at least 1\n"},
        {"negative line separation", with_file({"/ls=-1"}), none, "", "line separation cannot be negative\n"},
        {"a value beyond 16 bits", with_file({"/lf=99999"}), none, "",
         "option value out of range (-32768 to 32767): /lf=99999\n"},
        {"a width whose low 16 bits would be 80", with_file({"/w=65616"}), none, "",
         "option value out of range (-32768 to 32767): /w=65616\n"},
        {"text file missing", {"morvin24", "missing.txt"}, none, "\ninput file does not exist."},
        {"an unknown column width", with_file({"/aw=3"}), none, "", "unknown column width '3' in /aw=3: use auto, 1 or 2\n"},
        {"/aw= given twice", with_file({"/aw=1", "/aw=2"}), none, option_help + "check your options!\n"},
        {"no PATH entry holds the font", with_file({}),
         [](FakePlatform& p) {
             // With no known program path the search falls to PATH; both entries name directories
             // that do not exist.
             p.program.reset();
             p.environment_values["PATH"] = "/nonexistent-a:/nonexistent-b";
         },
         "font file cannot be found!"},
        {"no PATH at all", with_file({}), [](FakePlatform& p) { p.program.reset(); },
         "font file cannot be found!"},
        {"ziku24.1 neither in the program's directory nor in the data directory", with_file({}),
         [](FakePlatform& p) { p.program = "/nonexistent/bin/morvin24"; },
         "In sufficient memory or font file not in directory /nonexistent/bin/"},
        {"program path without a directory", with_file({}), [](FakePlatform& p) { p.program = "morvin24"; },
         "In sufficient memory or font file not in directory "},
        {"no memory for ziku24.1", with_file({}), [](FakePlatform& p) { p.memory_limit = 1000; },
         "In sufficient memory or font file not in directory " + morvin24_test::synthetic_font_directory() + "/"},
        {"ziku24.2 missing, and no whole pair anywhere", with_file({}),
         [](FakePlatform& p) {
             // The program's directory does not exist and only ziku24.1 is in the current
             // directory, so no place holds both fonts.
             p.program = "/nonexistent/bin/morvin24";
             p.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
         },
         "ziku24.2 is not available!"},
        // Fonts that would print blank glyphs, or take memory for nothing.
        {"empty ziku24.1", with_file({}), fonts_here("", full_second), "",
         "ziku24.1 is damaged: shorter than 318096 bytes\n"},
        {"ziku24.1 one byte short", with_file({}), fonts_here(full_first.substr(1), full_second), "",
         "ziku24.1 is damaged: shorter than 318096 bytes\n"},
        {"ziku24.1 of 4 GB", with_file({}), fonts_here(full_first, full_second, std::uintmax_t{1} << 32, 0), "",
         "ziku24.1 is damaged: longer than 1048576 bytes\n"},
        {"empty ziku24.2", with_file({}), fonts_here(full_first, ""), "",
         "ziku24.2 is damaged: shorter than 216576 bytes\n"},
        {"ziku24.2 one byte short", with_file({}), fonts_here(full_first, full_second.substr(1)), "",
         "ziku24.2 is damaged: shorter than 216576 bytes\n"},
        {"ziku24.2 of 4 GB", with_file({}), fonts_here(full_first, full_second, 0, std::uintmax_t{1} << 32), "",
         "ziku24.2 is damaged: longer than 1048576 bytes\n"},
        {"a damaged font in the program's directory is named with its directory", with_file({}),
         [](FakePlatform& p) {
             // The program is placed in bin under the current directory; the expected line's {cwd}
             // is filled in below, once the real directory is known.
             p.program = p.current_directory.file("bin/morvin24");
             std::filesystem::create_directories(p.resolve("bin"));
             p.write_file("bin/ziku24.1", "");
         },
         "", "{cwd}/bin/ziku24.1 is damaged: shorter than 318096 bytes\n"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = machine();
        c.tweak(*p);
        // 255 is the exit status expected for every refusal here.
        EXPECT_EQ(morvin24::run(*p, c.args), 255);
        EXPECT_EQ(after_banner(p->console_text), c.message);
        std::string reported = c.reported;
        // rfind from position 0 matches {cwd} only at the very start; those five characters are
        // replaced by the machine's current directory.
        if (reported.rfind("{cwd}", 0) == 0) reported.replace(0, 5, p->current_directory.path());
        EXPECT_EQ(p->reports, reported);
        // An empty printer shows that nothing was sent, even for refusals found after the fonts
        // were opened.
        EXPECT_EQ(p->printer, "");
    }
}

// --help, -h and --version, anywhere among the arguments: their text alone
// (no banner), status 0, nothing opened or printed.
TEST(JobSetup, HelpAndVersionEndWithZero) {
    // The help text is the usage line, the option list and a further text built from the program
    // name and the mono help, with no banner in front.
    const std::string help = "usage:\tmorvin24 <options> filename\n" + option_help + common::more_help_text("morvin24", morvin24::mono_help);
    const std::string version = std::string("morvin24 ") + common::version + "\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string console;
    } cases[] = {
        {"--help", {"morvin24", "--help"}, help},
        {"-h among the options", {"morvin24", "/np", "-h", "text.txt"}, help},
        {"--version", {"morvin24", "--version"}, version},
        {"--version as the file name", {"morvin24", "/np", "--version"}, version},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = machine();
        // Status 0 and no path asked at all show that help and version are handled before the text
        // file or any font is opened, wherever they stand.
        EXPECT_EQ(morvin24::run(*p, c.args), 0);
        EXPECT_EQ(p->console_text, c.console);
        EXPECT_EQ(p->reports, "");
        EXPECT_TRUE(p->paths_asked.empty());
        EXPECT_EQ(p->printer, "");
    }
}

// One accepted option list and the settings it must produce.
struct SettingsCase {
    const char* name;
    std::vector<std::string> options;
    morvin24::Settings expected;
};

// Fills the expected Settings in argument order: width, left, right, page length, line separation,
// numbering and embedded commands.
morvin24::Settings settings(int width, int left, int right, int length, int separation, bool numbering,
                            bool commands) {
    morvin24::Settings s;
    s.paper_width = width;
    s.left_margin = left;
    s.right_margin = right;
    s.page_length = length;
    s.line_separation = separation;
    s.page_numbering = numbering;
    s.embedded_commands = commands;
    return s;
}

// The options of Unicode text: the column width of ambiguous characters,
// the Chinese line-breaking rules and fixed pitch; letter case ignored.
TEST(JobSetup, OptionsOfUnicodeText) {
    // The three jobs share one machine, so the console check at the end covers all three
    // read_options calls.
    auto p = machine();
    morvin24::Job plain(*p);
    // With only a file name the ambiguous width is automatic, and line breaking and fixed pitch
    // are off.
    ASSERT_TRUE(morvin24::read_options(plain, with_file({})));
    EXPECT_EQ(plain.settings.ambiguous_width, common::AmbiguousWidth::automatic);
    EXPECT_FALSE(plain.settings.line_breaking);
    EXPECT_FALSE(plain.settings.mono);
    morvin24::Job job(*p);
    // /MONO and /Kin show that letter case is ignored; /aw=1 gives narrow and /AW=2 gives wide.
    ASSERT_TRUE(morvin24::read_options(job, with_file({"/MONO", "/aw=1", "/Kin"}))) << p->console_text;
    EXPECT_EQ(job.settings.ambiguous_width, common::AmbiguousWidth::narrow);
    EXPECT_TRUE(job.settings.line_breaking);
    EXPECT_TRUE(job.settings.mono);
    morvin24::Job wide(*p);
    ASSERT_TRUE(morvin24::read_options(wide, with_file({"/AW=2"})));
    EXPECT_EQ(wide.settings.ambiguous_width, common::AmbiguousWidth::wide);
    EXPECT_EQ(p->console_text, "");
}

TEST(JobSetup, OptionsSetTheLayout) {
    // Defaults are width 80, left 5, right 2, length 72, separation 2, with numbering and embedded
    // commands on. /w=200 and /w=0 are accepted but keep 80, an empty value keeps the default,
    // /lf=abc gives 0 and leading blanks are skipped. 40 + 38 = 78 leaves two columns and passes.
    const SettingsCase cases[] = {
        {"only a file name: the defaults", {}, settings(80, 5, 2, 72, 2, true, true)},
        {"either case", {"/W=100", "/NP"}, settings(100, 5, 2, 72, 2, false, true)},
        {"every option", {"/ls=3", "/ln=60", "/r=4", "/w=90", "/lf=6", "/ni", "/np"},
         settings(90, 6, 4, 60, 3, false, false)},
        {"width above 132 is claimed and ignored", {"/w=200"}, settings(80, 5, 2, 72, 2, true, true)},
        {"width 0 is claimed and ignored", {"/w=0"}, settings(80, 5, 2, 72, 2, true, true)},
        {"no value leaves the setting", {"/w=", "/lf="}, settings(80, 5, 2, 72, 2, true, true)},
        {"no digits give 0", {"/lf=abc"}, settings(80, 0, 2, 72, 2, true, true)},
        {"blanks before the number", {"/lf= 7"}, settings(80, 7, 2, 72, 2, true, true)},
        {"margins one below the width pass the /r= test", {"/lf=40", "/r=38"}, settings(80, 40, 38, 72, 2, true, true)},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = machine();
        morvin24::Job job(*p);
        // read_options returns false on a refusal; the console is printed then, since it holds the
        // program's message.
        ASSERT_TRUE(morvin24::read_options(job, with_file(c.options))) << p->console_text;
        const morvin24::Settings& s = job.settings;
        EXPECT_EQ(s.paper_width, c.expected.paper_width);
        EXPECT_EQ(s.left_margin, c.expected.left_margin);
        EXPECT_EQ(s.right_margin, c.expected.right_margin);
        EXPECT_EQ(s.page_length, c.expected.page_length);
        EXPECT_EQ(s.line_separation, c.expected.line_separation);
        EXPECT_EQ(s.page_numbering, c.expected.page_numbering);
        EXPECT_EQ(s.embedded_commands, c.expected.embedded_commands);
        // Accepted options print nothing to the console.
        EXPECT_EQ(p->console_text, "");
    }
}

// paths_asked holds every path the program asks for, in order: text.txt first, then the font
// search. The chosen pair's two paths appear again after the search.
TEST(JobSetup, FontDirectorySearchOrder) {
    const std::string fonts = morvin24_test::synthetic_font_directory();
    struct {
        const char* name;
        std::function<void(FakePlatform&)> tweak;
        std::vector<std::string> paths;
    } cases[] = {
        {"the pair in the current directory: both fonts from there, whether or not the program's path is known",
         [](FakePlatform& p) {
             // The program's path is removed to show that a pair in the current directory does not
             // need it.
             p.program.reset();
             p.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
             p.write_file("ziku24.2", testing_support::synthetic_ziku24_2());
         },
         {"text.txt", "ziku24.1", "ziku24.2", "ziku24.1", "ziku24.2"}},
        {"otherwise the program's own directory", [](FakePlatform&) {},
         {"text.txt", "ziku24.1", fonts + "/ziku24.1", fonts + "/ziku24.2", fonts + "/ziku24.1", fonts + "/ziku24.2"}},
        {"without the program's path, PATH entry by entry, empty entries skipped",
         [&](FakePlatform& p) {
             p.program.reset();
             // The empty entry between the colons is never asked for, and the trailing slash of
             // /nonexistent-b/ is not doubled. /nonexistent-c, after the entry that holds the
             // pair, is never reached.
             p.environment_values["PATH"] = "/nonexistent-a::/nonexistent-b/:" + fonts + ":/nonexistent-c";
         },
         {"text.txt", "ziku24.1", "/nonexistent-a/ziku24.1", "/nonexistent-b/ziku24.1", fonts + "/ziku24.1",
          fonts + "/ziku24.2", fonts + "/ziku24.1", fonts + "/ziku24.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = machine();
        c.tweak(*p);
        // A run that finds its fonts ends with 0, and the console is shown if it does not.
        EXPECT_EQ(morvin24::run(*p, with_file({})), 0) << p->console_text;
        EXPECT_EQ(p->paths_asked, c.paths);
    }
}

/*
 * An installed program: P/bin/morvin24 with its fonts in P/share/morvin/,
 * the last place looked in, after the current directory and the program's
 * own. The fonts come all from one directory; the extension font is looked
 * for beside them first.
 */
TEST(JobSetup, InstalledDataDirectoryComesLast) {
    // TempDir gives a fresh prefix; bin and share/morvin under it are laid out as an installed
    // program.
    testing_support::TempDir prefix;
    const std::string bin = prefix.path() + "/bin/", data = prefix.path() + "/share/morvin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    auto put_fonts = [](const std::string& directory) {
        testing_support::write_bytes(directory + "ziku24.1", testing_support::synthetic_ziku24_1());
        testing_support::write_bytes(directory + "ziku24.2", testing_support::synthetic_ziku24_2());
    };
    // At first only the data directory holds the fonts, and it alone holds ziku24.ext.
    put_fonts(data);
    testing_support::write_bytes(data + "ziku24.ext", testing_support::synthetic_extension_font(24));

    // Row 8 (U+0101) needs the extension font.
    const std::string text = "\xA8\xA1\n";
    // An empty report shows that the row 8 character was drawn, so ziku24.ext was found.
    auto run_installed = [&](FakePlatform& p) {
        p.program = bin + "morvin24";
        p.write_file("text.txt", text);
        EXPECT_EQ(morvin24::run(p, with_file({})), 0) << p.console_text << p.reports;
        EXPECT_EQ(p.reports, "") << "every character drawn";
    };
    {
        SCOPED_TRACE("only the data directory holds the fonts");
        FakePlatform p;
        run_installed(p);
        // The current directory and bin are each asked only for ziku24.1. Then the data
        // directory's pair is asked twice, followed by its ziku24.ext.
        EXPECT_EQ(p.paths_asked, (std::vector<std::string>{"text.txt", "ziku24.1", bin + "ziku24.1", data + "ziku24.1",
                                                           data + "ziku24.2", data + "ziku24.1", data + "ziku24.2",
                                                           data + "ziku24.ext"}));
    }
    {
        SCOPED_TRACE("a moved prefix: the data directory moves with it");
        const std::string moved = prefix.path() + "-moved";
        // Renaming the prefix shows that the data directory is found from the program's path, not
        // from a fixed place.
        std::filesystem::rename(prefix.path(), moved);
        FakePlatform p;
        p.program = moved + "/bin/morvin24";
        p.write_file("text.txt", text);
        EXPECT_EQ(morvin24::run(p, with_file({})), 0) << p.console_text;
        EXPECT_EQ(p.reports, "");
        EXPECT_EQ(p.paths_asked, (std::vector<std::string>{"text.txt", "ziku24.1", moved + "/bin/ziku24.1",
                                                           moved + "/share/morvin/ziku24.1",
                                                           moved + "/share/morvin/ziku24.2",
                                                           moved + "/share/morvin/ziku24.1",
                                                           moved + "/share/morvin/ziku24.2",
                                                           moved + "/share/morvin/ziku24.ext"}));
        // The prefix is renamed back so the later scopes find bin and share/morvin under the
        // original path.
        std::filesystem::rename(moved, prefix.path());
    }
    {
        SCOPED_TRACE("the program's directory first; the extension font beside its fonts first");
        // These fonts in bin stay for the last scope too.
        put_fonts(bin);
        FakePlatform p;
        run_installed(p);
        // With the pair in bin, ziku24.ext is looked for beside it first and then in the data
        // directory.
        EXPECT_EQ(p.paths_asked, (std::vector<std::string>{"text.txt", "ziku24.1", bin + "ziku24.1", bin + "ziku24.2",
                                                           bin + "ziku24.1", bin + "ziku24.2", bin + "ziku24.ext",
                                                           data + "ziku24.ext"}));
    }
    {
        SCOPED_TRACE("the current directory before both");
        FakePlatform p;
        // The current directory wins even though bin still holds a pair. The extension font is
        // looked for there and then in the data directory, skipping bin.
        fonts_here(testing_support::synthetic_ziku24_1(), testing_support::synthetic_ziku24_2())(p);
        run_installed(p);
        EXPECT_EQ(p.paths_asked, (std::vector<std::string>{"text.txt", "ziku24.1", "ziku24.2", "ziku24.1", "ziku24.2",
                                                           "ziku24.ext", data + "ziku24.ext"}));
    }
}

/*
 * ziku24.1 and ziku24.2 are one pair: both come from the first place that
 * holds both. A lone file in the current directory, or in the program's own
 * directory, does not hide a whole pair further on (a lone ziku24.1 once
 * stopped the installed program with "ziku24.2 is not available!").
 */
TEST(JobSetup, FontPairComesWholeFromOnePlace) {
    testing_support::TempDir prefix;
    const std::string bin = prefix.path() + "/bin/", data = prefix.path() + "/share/morvin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    // A stranger's fonts: blank glyphs, which would print differently.
    const std::string blank_first(318096, '\0'), blank_second(216576, '\0');
    const std::string text = "\xB0\xA1\xD8\xA1\n";  // one glyph of each file

    // Runs the program with the given tweak and returns the printer bytes, which each scope
    // compares with the output from the installed pair.
    auto print = [&](const std::function<void(FakePlatform&)>& tweak) {
        FakePlatform p;
        p.program = bin + "morvin24";
        p.write_file("text.txt", text);
        tweak(p);
        EXPECT_EQ(morvin24::run(p, with_file({})), 0) << after_banner(p.console_text) << p.reports;
        EXPECT_EQ(p.reports, "");
        return p.printer;
    };
    auto put_pair = [](const std::string& directory) {
        testing_support::write_bytes(directory + "ziku24.1", testing_support::synthetic_ziku24_1());
        testing_support::write_bytes(directory + "ziku24.2", testing_support::synthetic_ziku24_2());
    };

    put_pair(data);
    // The reference output: the pair in the data directory and nothing else.
    const std::string from_data = print([](FakePlatform&) {});
    {
        SCOPED_TRACE("a lone ziku24.1 in the current directory: the installed pair");
        EXPECT_BYTES(from_data, print([&](FakePlatform& p) { p.write_file("ziku24.1", blank_first); }));
    }
    {
        SCOPED_TRACE("a lone ziku24.2 in the program's directory: the installed pair");
        EXPECT_BYTES(from_data,
                     print([&](FakePlatform&) { testing_support::write_bytes(bin + "ziku24.2", blank_second); }));
        // The lone ziku24.2 is removed so it does not reach the next scope.
        std::filesystem::remove(bin + "ziku24.2");
    }
    {
        SCOPED_TRACE("a lone ziku24.1 in the current directory: the pair in the program's directory");
        put_pair(bin);
        // The pair now sits only in bin, with the same synthetic bytes, so the output matches
        // from_data only if both fonts come from bin.
        std::filesystem::remove_all(data);
        EXPECT_BYTES(from_data, print([&](FakePlatform& p) { p.write_file("ziku24.1", blank_first); }));
    }
}

/*
 * A value that is not taken as written gets one line on standard error,
 * naming the option and the value used; the setting behaves as it always
 * did, and the program's own console texts stay as they are.
 */
TEST(JobSetup, ValuesNotTakenAsWrittenAreSaid) {
    // Each case lists its options and the exact text expected on standard error.
    const struct {
        std::vector<std::string> options;
        std::string reports;
    } cases[] = {
        {{"/w=100", "/lf=6", "/ls=0"}, ""},
        {{"/w=200"}, "/w=200: out of range (1 to 132), so 80 is used\n"},
        {{"/w=0"}, "/w=0: out of range (1 to 132), so 80 is used\n"},
        {{"/w=abc"}, "/w=abc: not a number, so 80 is used\n"},
        {{"/lf=abc"}, "/lf=abc: not a number, so 0 is used\n"},
        {{"/lf=7x"}, "/lf=7x: not a number, so 7 is used\n"},
        {{"/ls="}, "/ls=: no number, so 2 is used\n"},
        {{"/ls=", "/W=9x0"}, "/W=9x0: not a number, so 9 is used\n/ls=: no number, so 2 is used\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        auto p = machine();
        // These values are accepted, so the run ends with 0.
        EXPECT_EQ(morvin24::run(*p, with_file(c.options)), 0);
        // The console after the banner stays empty, because the reports go only to standard error.
        EXPECT_EQ(after_banner(p->console_text), "");
        EXPECT_EQ(p->reports, c.reports);
    }
}

}  // namespace
