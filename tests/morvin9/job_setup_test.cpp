// Start of morvin9: banner, options, checks, messages and the font directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "build_config.h"
#include "make_ziku16.h"
#include "standard_options.h"
#include "morvin9_test_support.h"

namespace morvin9_test {
namespace {

using morvin9::Density;
using morvin9::PrintMode;

// The expected option list, compared byte for byte; it holds the program's own wording, spelling
// included, so any edit to the program's text must be matched here.
const std::string option_help =
    "Options are:\n"
    "/w=\tset paper width, default: 80, maximum: 132\n"
    "/lf=\tset left margin, default: /lf=5\n"
    "/r=\tset right margin, default: /r=2\n"
    "\tleft+right margin must be no larger than paper width\n"
    "/ln=\tset length per page, default: 81\n"
    "/d60, /d72, /d80, /d90, for 60, 72, 80, 90 dots per inch, default: 120\n"
    "/q\tfor near letter quality (double print), default: draft\n"
    "/np\tno page numbering, default: numbering\n"
    "/ls=\tset line separation, default: /ls=1\n"
    "/ni\ttreat imbeaded commands printables\n";
// The reply to any rejected option: the whole option list followed by one closing line.
const std::string check_options = option_help + "check your options!\n";
// The console message when left plus right margin leaves no text width; it wins over other option
// errors (see the /zz case below).
const std::string margins_exceed = "left margin + right margin exceed paper width\n";

TEST(JobSetup, BannerComesFirstOnEveryRun) {
    Morvin9 m;
    m.run({});
    // rfind with position 0 only matches at the start, so this checks that the console text begins
    // with the banner, its leading newline included.
    EXPECT_EQ(m.platform.console_text.rfind("\nMorvin 1.0, 9-pin print utility\n", 0), 0u);
    EXPECT_NE(m.platform.console_text.find("\nTo interrupt printing, please press Esc key.\n"), std::string::npos);
}

// One refused or short-circuited run: the arguments given, the console text expected after the
// banner, and what standard error must hold.
struct MessageCase {
    std::string name;
    std::vector<std::string> arguments;  // after the program name
    std::string message;                 // everything after the banner: the program's own message
    // Empty by default, so every case also checks that nothing extra reached standard error.
    std::string reported = "";           // standard error: a check the program adds
};

// Every refused start: one message, status 255, nothing sent.
TEST(JobSetup, RefusedStarts) {
    // The margin cases show the rule: /r=75 gives 5+75=80 and /lf=40 /r=40 gives 80, equal to the
    // width of 80, so a sum equal to the width is refused. /lf=78 alone adds the default 2 to make
    // 80, and /lf=40 /r=39 leaves one column, which is refused separately. /w=2 at 60 dpi gives
    // 2×6=12 dots, too narrow, while 2×9=18 dots at 90 dpi is accepted in OptionsSettleTheLayout.
    // /ln=2 gives 2/(1+2)=0 lines.
    const std::vector<MessageCase> cases = {
        {"no argument", {}, "usage:\tmorvin9 <options> filename\n" + option_help},
        {"density options compare exactly", {"/D60", "text"}, check_options},
        {"an option given twice", {"/q", "/q", "text"}, check_options},
        {"an option after the file name", {"text", "/q"}, check_options},
        {"an unknown option", {"/x", "text"}, check_options},
        {"/r=75 leaves no text width", {"/r=75", "text"}, margins_exceed},
        {"/lf=40 /r=40", {"/lf=40", "/r=40", "text"}, margins_exceed},
        {"the margin check comes before the option test", {"/zz", "/r=80", "text"}, margins_exceed},
        {"a bare /r= checks the margins too", {"/lf=78", "/r=", "text"}, margins_exceed,
         "/r=: no number, so 2 is used\n"},
        {"no text width without /r=", {"/lf=78", "text"}, margins_exceed},
        {"a huge left margin is not wrapped round", {"/lf=65536", "text"}, margins_exceed,
         "/lf=65536: out of range (-32768 to 32767), so 32767 is used\n"},
        {"negative left margin", {"/lf=-1", "text"}, "", "margins must not be negative\n"},
        {"negative right margin", {"/r=-3", "text"}, "", "margins must not be negative\n"},
        {"a line narrower than one character", {"/lf=40", "/r=39", "text"}, "",
         "text width too narrow for one character\n"},
        {"12 dots at 60 dpi", {"/w=2", "/lf=0", "/r=0", "/d60", "text"}, "",
         "text width too narrow for one character\n"},
        {"line separation 9", {"/ls=9", "text"}, "", "line separation must be 0 to 8\n"},
        {"line separation -1", {"/ls=-1", "text"}, "", "line separation must be 0 to 8\n"},
        {"line separation -2", {"/ls=-2", "text"}, "", "line separation must be 0 to 8\n"},
        {"page shorter than a line", {"/ln=2", "text"}, "", "page length too short for one line\n"},
        {"negative page length", {"/ln=-81", "text"}, "", "page length too short for one line\n"},
        {"missing text file", {"absent"}, "\ninput file does not exist."},
        {"an unknown column width", {"/aw=wide", "text"}, "", "unknown column width 'wide' in /aw=wide: use auto, 1 or 2\n"},
        {"/kin given twice", {"/kin", "/kin", "text"}, check_options},
        {"no fixed pitch here", {"/mono", "text"}, check_options},
    };
    // Each case gets a fresh double and an existing one-byte "text", so only the "absent" case
    // fails for a missing file.
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Morvin9 m;
        m.platform.write_file("text", "A");
        // 255 is the refusal status; the run must also send nothing to the printer.
        EXPECT_EQ(m.run(c.arguments), 255);
        EXPECT_EQ(m.messages(), c.message);
        EXPECT_EQ(m.platform.reports, c.reported);
        EXPECT_EQ(m.platform.printer, "");
    }
}

// Font checks happen after the options pass, on a fresh platform whose program lies in the current
// directory, so that directory is the only place fonts are sought.
TEST(JobSetup, DamagedOrMissingFonts) {
    struct Case {
        std::string name;
        bool present;
        std::string ziku16;
        // static_cast<std::size_t>(-1) is the largest size, so only the 100000 case limits memory,
        // below the 237632 bytes a font needs.
        std::size_t memory_limit;
        std::string message;
        std::string reported;
    };
    // 237632 is 7426 records of 32 bytes; the short case drops one byte, and the long case is one
    // byte over the 1 << 20 = 1048576 ceiling.
    const std::vector<Case> cases = {
        {"no ziku16 and no ziku", false, "", static_cast<std::size_t>(-1),
         "ziku16 does not exist, I am trying to make it\n\nCannot find files ziku16 and ziku! Cannot print.", ""},
        {"no memory for ziku16", true, testing_support::synthetic_ziku(), 100000, "\ninsufficient memory!", ""},
        {"ziku16 one byte short", true, testing_support::synthetic_ziku().substr(1), static_cast<std::size_t>(-1), "",
         "ziku16 is shorter than 237632 bytes! Delete it to have it made again.\n"},
        {"empty ziku16", true, "", static_cast<std::size_t>(-1), "",
         "ziku16 is shorter than 237632 bytes! Delete it to have it made again.\n"},
        {"ziku16 longer than any font", true, std::string((1 << 20) + 1, '\x55'), static_cast<std::size_t>(-1), "",
         "ziku16 is longer than 1048576 bytes! Delete it to have it made again.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform platform;
        platform.program = platform.current_directory.file("morvin9");
        // Only cases with present set get a ziku16; the first case has neither ziku16 nor ziku, so
        // making one fails.
        if (c.present) platform.write_file("ziku16", c.ziku16);
        platform.write_file("text", "A");
        platform.memory_limit = c.memory_limit;
        EXPECT_EQ(morvin9::run(platform, {"morvin9", "text"}), 255);
        // The banner ends with "Esc key.\n"; everything after it is the program's own message,
        // compared exactly.
        const std::string banner_end = "Esc key.\n";
        ASSERT_NE(platform.console_text.find(banner_end), std::string::npos) << platform.console_text;
        EXPECT_EQ(platform.console_text.substr(platform.console_text.find(banner_end) + banner_end.size()), c.message);
        EXPECT_EQ(platform.reports, c.reported);
        EXPECT_EQ(platform.printer, "");
    }
}

// --help, -h and --version, anywhere among the arguments: their text alone
// (no banner), status 0, nothing opened or printed.
TEST(JobSetup, HelpAndVersionEndWithZero) {
    // The full help adds common::more_help_text to the usage text, which the no-argument refusal
    // above prints without it.
    const std::string help = "usage:\tmorvin9 <options> filename\n" + option_help + common::more_help_text("morvin9");
    const std::string version = std::string("morvin9 ") + common::version + "\n";
    const std::vector<MessageCase> cases = {
        {"--help", {"--help"}, help},
        {"-h among the options", {"/q", "-h", "text"}, help},
        {"--version", {"--version"}, version},
        {"--version before the file name", {"--version", "text"}, version},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Morvin9 m;
        // Clears anything recorded before the run, so the emptiness check below proves that help
        // and version open no file, not even the text or a font.
        m.platform.paths_asked.clear();
        EXPECT_EQ(m.run(c.arguments), 0);
        // The whole console text is compared, so any banner would fail the case.
        EXPECT_EQ(m.platform.console_text, c.message);
        EXPECT_EQ(m.platform.reports, "");
        EXPECT_TRUE(m.platform.paths_asked.empty());
        EXPECT_EQ(m.platform.printer, "");
    }
}

// The layout a job settles from its options: text width in columns, density, line and margin width
// in printer dots, and lines per page.
struct OptionCase {
    std::string name;
    std::vector<std::string> options;
    int text_width;
    Density density;
    int line_width_dots;
    int left_margin_dots;
    int lines_per_page;
};

// Traced from the defaults: width 80−5−2=73 columns, 73×12=876 dots at 120 dpi and 5×12=60 margin
// dots. 60, 80 and 90 dpi give 6, 8 and 9 dots a column (438, 584, 657). Lines per page are
// length/(separation+2): 81/3=27, 80/3=26, 40/2=20, 40/5=8 and 32767/3=10922. "/lf= +7x" reads as
// 7, giving 80−7−2=71 columns and 84 dots.
TEST(JobSetup, OptionsSettleTheLayout) {
    const std::vector<OptionCase> cases = {
        {"defaults", {}, 73, Density::dpi120, 876, 60, 27},
        {"/d60", {"/d60"}, 73, Density::dpi60, 438, 30, 27},
        {"/d72", {"/d72"}, 73, Density::dpi72, 525, 35, 27},
        {"/d80", {"/d80"}, 73, Density::dpi80, 584, 40, 27},
        {"/d90", {"/d90"}, 73, Density::dpi90, 657, 45, 27},
        {"/d90 /d60: the later scan wins", {"/d90", "/d60"}, 73, Density::dpi90, 657, 45, 27},
        {"/d60 /d90", {"/d60", "/d90"}, 73, Density::dpi90, 657, 45, 27},
        {"letter case ignored", {"/LF=3", "/W=100"}, 95, Density::dpi120, 1140, 36, 27},
        {"/w=100 without /r=", {"/w=100"}, 93, Density::dpi120, 1116, 60, 27},
        {"/w=0 ignored", {"/w=0"}, 73, Density::dpi120, 876, 60, 27},
        {"/w=133 ignored", {"/w=133"}, 73, Density::dpi120, 876, 60, 27},
        {"/w=abc ignored", {"/w=abc"}, 73, Density::dpi120, 876, 60, 27},
        {"/w=65537 ignored, not wrapped to 1", {"/w=65537"}, 73, Density::dpi120, 876, 60, 27},
        {"/w=132", {"/w=132"}, 125, Density::dpi120, 1500, 60, 27},
        {"/lf=abc is 0", {"/lf=abc"}, 78, Density::dpi120, 936, 0, 27},
        {"/lf= with blanks and a sign", {"/lf= +7x"}, 71, Density::dpi120, 852, 84, 27},
        {"bare /ls= leaves 1", {"/ls="}, 73, Density::dpi120, 876, 60, 27},
        {"/r=73", {"/r=73"}, 2, Density::dpi120, 24, 60, 27},
        {"/ln=80", {"/ln=80"}, 73, Density::dpi120, 876, 60, 26},
        {"/ln=40 /ls=0", {"/ln=40", "/ls=0"}, 73, Density::dpi120, 876, 60, 20},
        {"/ln=40 /ls=3", {"/ln=40", "/ls=3"}, 73, Density::dpi120, 876, 60, 8},
        {"/ln=99999 held at 32767", {"/ln=99999"}, 73, Density::dpi120, 876, 60, 10922},
        {"narrowest line at 90 dpi", {"/w=2", "/lf=0", "/r=0", "/d90"}, 2, Density::dpi90, 18, 0, 27},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform platform;
        auto job = start(platform, c.options, "A");
        EXPECT_EQ(job->settings.text_width, c.text_width);
        EXPECT_EQ(job->settings.density, c.density);
        EXPECT_EQ(job->line_width_dots, c.line_width_dots);
        EXPECT_EQ(job->left_margin_dots, c.left_margin_dots);
        EXPECT_EQ(job->lines_per_page, c.lines_per_page);
        // Every job's band is 18 bytes longer than its line in dots, e.g. 876+18 for the defaults.
        EXPECT_EQ(job->band_size, static_cast<std::size_t>(c.line_width_dots + 18));
        // A fresh job starts at dot column 0 with text still to read.
        EXPECT_EQ(job->dot_column, 0);
        EXPECT_TRUE(job->more_text);
    }
}

// A value that is not taken as written gets one line on standard error,
// naming the option and the value used; the setting behaves as it always
// did.
TEST(JobSetup, ValuesNotTakenAsWrittenAreSaid) {
    // Each case prints normally (status 0, no console message); only standard error differs. The
    // last case shows that reports follow the program's own order of settings, /r= before /ls=,
    // not the order of the arguments.
    const struct {
        std::vector<std::string> options;
        std::string reports;
    } cases[] = {
        {{"/w=100", "/lf=6", "/ls=0"}, ""},
        {{"/w=133"}, "/w=133: out of range (1 to 132), so 80 is used\n"},
        {{"/w=65537"}, "/w=65537: out of range (1 to 132), so 80 is used\n"},
        {{"/w=abc"}, "/w=abc: not a number, so 80 is used\n"},
        {{"/lf= +7x"}, "/lf= +7x: not a number, so 7 is used\n"},
        {{"/ln=99999"}, "/ln=99999: out of range (-32768 to 32767), so 32767 is used\n"},
        {{"/ls=", "/r=x"}, "/r=x: not a number, so 0 is used\n/ls=: no number, so 1 is used\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        Morvin9 m;
        EXPECT_EQ(m.print("A", c.options), 0);
        EXPECT_EQ(m.messages(), "");
        EXPECT_EQ(m.platform.reports, c.reports);
    }
}

TEST(JobSetup, SwitchOptions) {
    // Without switches: draft, page numbers, embedded commands honoured, automatic ambiguous width
    // and no line breaking.
    testing_support::FakePlatform defaults;
    auto plain = start(defaults);
    EXPECT_EQ(plain->settings.print_mode, PrintMode::draft);
    EXPECT_TRUE(plain->settings.page_numbering);
    EXPECT_TRUE(plain->settings.embedded_commands);
    EXPECT_EQ(plain->settings.ambiguous_width, common::AmbiguousWidth::automatic);
    EXPECT_FALSE(plain->settings.line_breaking);

    testing_support::FakePlatform platform;
    // Mixed letter case is accepted for each switch, and /Aw=1 selects the narrow width.
    auto job = start(platform, {"/NI", "/Q", "/Np", "/KIN", "/Aw=1"});
    EXPECT_EQ(job->settings.print_mode, PrintMode::double_strike);
    EXPECT_FALSE(job->settings.page_numbering);
    EXPECT_FALSE(job->settings.embedded_commands);
    EXPECT_TRUE(job->settings.line_breaking);
    EXPECT_EQ(job->settings.ambiguous_width, common::AmbiguousWidth::narrow);
}

// --- The font directory ------------------------------------------------------

TEST(JobSetup, FontDirectoryCurrentDirectoryFirst) {
    // An all-zero ziku16 of exact size in the program's directory would print blank if it were
    // used.
    testing_support::TempDir program_dir;
    testing_support::write_bytes(program_dir.file("ziku16"), std::string(237632, '\0'));
    Morvin9 m;
    m.platform.program = program_dir.file("morvin9");
    EXPECT_EQ(m.print("\xB0\xA1", {"/np"}), 0);
    // The program directory's path never appears and the printed glyph is gb(658) from the current
    // directory's font, so the current directory wins.
    EXPECT_EQ(m.platform.paths_asked, (std::vector<std::string>{"text", "ziku16", "ziku16"}));
    EXPECT_BYTES(print_line(gb(658)) + feed(24) + form_feed + closing, m.platform.printer);
}

TEST(JobSetup, FontDirectoryProgramDirectory) {
    testing_support::TempDir program_dir;
    // The current directory here has no ziku16, so the lookup goes on to the program's directory
    // by its full path.
    testing_support::write_bytes(program_dir.file("ziku16"), testing_support::synthetic_ziku());
    testing_support::FakePlatform platform;
    platform.program = program_dir.file("morvin9");
    platform.write_file("text", "A");
    EXPECT_EQ(morvin9::run(platform, {"morvin9", "text"}), 0);
    EXPECT_EQ(platform.paths_asked, (std::vector<std::string>{"text", "ziku16", program_dir.path() + "/ziku16"}));

    // A path without a directory: the bare names, in the current directory.
    platform.paths_asked.clear();
    // A program name without a directory makes the current directory the font directory; with no
    // font there, ziku is sought and the run fails with 255.
    platform.program = "morvin9";
    EXPECT_EQ(morvin9::run(platform, {"morvin9", "text"}), 255);
    EXPECT_EQ(platform.paths_asked, (std::vector<std::string>{"text", "ziku16", "ziku16", "ziku"}));
}

TEST(JobSetup, FontDirectoryPathSearchedForZikuWhenTheProgramPathIsUnknown) {
    testing_support::TempDir only_ziku16, with_ziku;
    testing_support::write_bytes(only_ziku16.file("ziku16"), testing_support::synthetic_ziku());
    testing_support::write_bytes(with_ziku.file("ziku"), testing_support::synthetic_ziku());
    testing_support::write_bytes(with_ziku.file("ziku16"), testing_support::synthetic_ziku());

    testing_support::FakePlatform platform;
    // With no known program path, PATH is searched for ziku, not ziku16: the first entry holds
    // only ziku16 and is passed over. The trailing "/" on the second entry does not double the
    // separator, and ziku16 is then sought beside the ziku found.
    platform.program.reset();
    platform.environment_values["PATH"] = only_ziku16.path() + ":" + with_ziku.path() + "/";
    platform.write_file("text", "A");
    EXPECT_EQ(morvin9::run(platform, {"morvin9", "text"}), 0);
    EXPECT_EQ(platform.paths_asked,
              (std::vector<std::string>{"text", "ziku16", only_ziku16.path() + "/ziku", with_ziku.path() + "/ziku",
                                        with_ziku.path() + "/ziku16"}));

    // An empty entry is skipped: it stands for the current directory, which
    // was looked at first.
    platform.paths_asked.clear();
    // "nowhere" is a relative entry and is asked as "nowhere/ziku"; the empty entry between the
    // colons produces no path at all.
    platform.environment_values["PATH"] = "nowhere::" + with_ziku.path();
    EXPECT_EQ(morvin9::run(platform, {"morvin9", "text"}), 0);
    EXPECT_EQ(platform.paths_asked, (std::vector<std::string>{"text", "ziku16", "nowhere/ziku", with_ziku.path() + "/ziku",
                                                              with_ziku.path() + "/ziku16"}));
}

TEST(JobSetup, FontDirectoryNothingOnPath) {
    // Covers both an unset PATH and a PATH without ziku; both end with the same console message.
    for (bool path_set : {false, true}) {
        SCOPED_TRACE(path_set ? "PATH without ziku" : "PATH not set");
        Morvin9 m;
        m.platform.program.reset();
        if (path_set) m.platform.environment_values["PATH"] = "nowhere";
        m.platform.write_file("text", "A");
        // Removes the current directory's ziku16, so no directory at all holds a font.
        std::remove(m.platform.resolve("ziku16").c_str());
        EXPECT_EQ(m.run({"text"}), 255);
        EXPECT_EQ(m.messages(), "font file cannot be found!");
        EXPECT_EQ(m.platform.printer, "");
    }
}

/*
 * An installed program: P/bin/morvin9 with the default fonts in
 * P/share/morvin/, the last place ziku16 is looked for (after the font
 * directory and the user's cache), and the last source of ziku for making
 * it. An installed data directory is read-only for users: ziku16 is then
 * made in the cache, and found there from then on.
 */
class InstalledMorvin9 : public ::testing::Test {
protected:
    // Builds the layout P/bin and P/share/morvin, and points HOME at a temporary folder so the
    // cache lies under it.
    void SetUp() override {
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(data);
        m.platform.program = bin + "morvin9";
        m.platform.environment_values["HOME"] = home.path();
        // Two characters: the first is drawn from ziku16, the second from the extension font in
        // the data directory.
        m.platform.write_file("text", "\xB0\xA1\xA8\xA1");  // a stored record and row 8 (U+0101, from ziku.ext)
        // Removing the current directory's fonts lets each lookup go on past it to the installed
        // places.
        std::remove(m.platform.resolve("ziku16").c_str());
        std::remove(m.platform.resolve("ziku.ext").c_str());
        testing_support::write_bytes(data + "ziku.ext", testing_support::synthetic_extension_font(16));
    }
    // /np keeps page numbers out of the expected stream.
    int print() { return m.run({"/np", "text"}); }
    /// The stream printed from a ziku16 that is the synthetic ziku itself,
    /// or (converted) one made from it.
    std::string expected_print(bool converted = false) const {
        // gb(658) is the columns of record 658 as the synthetic ziku holds it; for a converted
        // font, the record is recomputed instead.
        Columns first = gb(658);
        if (converted) {
            const std::string ziku = testing_support::synthetic_ziku();
            // In a converted record, bytes 2j and 2j+1 hold column j's upper and lower eight dots,
            // so they go to the upper and lower rows.
            std::string record(32, '\0');
            morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku.data()) + 32 * 658,
                                    reinterpret_cast<std::uint8_t*>(record.data()));
            first = blank(0);
            for (int j = 0; j < 16; ++j) {
                first.upper += record[2 * j];
                first.lower += record[2 * j + 1];
            }
            first += blank(2);
        }
        // The second character's columns are the extension glyph for U+0101, followed by one line
        // feed, a form feed and the closing bytes.
        return print_line(first + extension(0x0101)) + feed(24) + form_feed + closing;
    }

    testing_support::TempDir prefix, home;
    // Both end in "/", so file names are appended directly.
    const std::string bin = prefix.path() + "/bin/", data = prefix.path() + "/share/morvin/";
    // The default cache folder when XDG_CACHE_HOME is unset, as in these tests.
    const std::string cache = home.path() + "/.cache/morvin/";
    Morvin9 m;
};

TEST_F(InstalledMorvin9, Ziku16FromTheDataDirectoryLast) {
    testing_support::write_bytes(data + "ziku16", testing_support::synthetic_ziku());
    EXPECT_EQ(print(), 0) << m.platform.console_text << m.platform.reports;
    EXPECT_EQ(m.messages(), "");
    EXPECT_EQ(m.platform.reports, "");
    // The order asked: text, then ziku16 in the current directory, the program's, the cache and
    // last the data directory; ziku.ext in the program's directory, then the data directory.
    EXPECT_EQ(m.platform.paths_asked,
              (std::vector<std::string>{"text", "ziku16", bin + "ziku16", cache + "ziku16", data + "ziku16",
                                        bin + "ziku.ext", data + "ziku.ext"}));
    EXPECT_BYTES(expected_print(), m.platform.printer);
}

TEST_F(InstalledMorvin9, ReadOnlyDataDirectoryMakesZiku16InTheCache) {
    testing_support::write_bytes(data + "ziku", testing_support::synthetic_ziku());
    // The double refuses new files in the data directory with this reason, which is passed on in
    // the report.
    m.platform.unwritable_directories[data] = "Read-only file system";
    // Making ziku16 ends the run with 255 and a request to print again; nothing is printed on that
    // run.
    EXPECT_EQ(print(), 255);
    EXPECT_EQ(m.messages(), "ziku16 does not exist, I am trying to make it\n\nziku16 is made, try to print again.");
    EXPECT_EQ(m.platform.reports,
              "ziku16 is made in " + cache + ", as " + data + " cannot take it: Read-only file system\n");
    EXPECT_FALSE(testing_support::path_exists(data + "ziku16"));

    // The next run finds it in the cache, before the data directory.
    m.platform.console_text.clear();
    m.platform.reports.clear();
    // Clears the first run's records so the second lookup order is checked alone; the data
    // directory's ziku16 is no longer asked, because the cache comes first.
    m.platform.paths_asked.clear();
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(m.messages(), "");
    EXPECT_EQ(m.platform.paths_asked, (std::vector<std::string>{"text", "ziku16", bin + "ziku16", cache + "ziku16",
                                                                bin + "ziku.ext", data + "ziku.ext"}));
    // The font made in the cache is the converted ziku, so the first glyph comes from the
    // converted record.
    EXPECT_BYTES(expected_print(true), m.platform.printer);
}

TEST_F(InstalledMorvin9, ZikuFromTheProgramsDirectoryBeforeTheDataDirectory) {
    testing_support::write_bytes(data + "ziku", testing_support::synthetic_ziku());
    // With ziku in both places, the program's directory is used and ziku16 is made beside it, not
    // in the data directory.
    testing_support::write_bytes(bin + "ziku", testing_support::synthetic_ziku());
    EXPECT_EQ(print(), 255);
    EXPECT_TRUE(testing_support::path_exists(bin + "ziku16"));
    EXPECT_FALSE(testing_support::path_exists(data + "ziku16"));

    // With the program directory's ziku and ziku16 gone, the data directory's ziku is used, and
    // ziku16 is made there because this data directory is writable.
    std::filesystem::remove(bin + "ziku16");
    std::filesystem::remove(bin + "ziku");
    EXPECT_EQ(print(), 255);
    EXPECT_TRUE(testing_support::path_exists(data + "ziku16")) << "made beside the data directory's ziku";
}

}  // namespace
}  // namespace morvin9_test
