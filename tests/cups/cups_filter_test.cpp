// The built filter as CUPS runs it: through cupsfilter with each PPD, and
// by itself with the arguments and environment a CUPS server gives it. Every
// job's stream is compared byte for byte with a direct run of the program.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "escp_stream.h"
#include "run_program.h"
#include "stream_completion.h"
#include "temp_dir.h"

namespace {

using testing_support::ProgramLaunch;
using testing_support::ProgramOutcome;
using testing_support::ProgramStreams;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;
using testing_support::write_bytes;
using Args = std::vector<std::string>;

const std::string ppd_dir = PPD_DIR;
const std::string utf8_text = read_bytes(std::string(TEST_DATA_DIR) + "/corpus-10k.utf8.txt");
const std::string gb2312_text = read_bytes(std::string(TEST_DATA_DIR) + "/corpus-10k.gb2312.txt");
// A GBK addition (U+4E02), then "ni hao" in GB2312: read as GB2312, the
// first two bytes are dropped; read as GBK, they print from the extension font.
const std::string gbk_text = "\x81\x40\xC4\xE3\xBA\xC3\n";

struct Program {
    const char* name;
    const char* path;
};
const Program programs[] = {{"morvin24", MORVIN24_PROGRAM}, {"morvin9", MORVIN9_PROGRAM}, {"hzout", HZOUT_PROGRAM}};

std::string program_path(const std::string& name) {
    for (const Program& p : programs)
        if (name == p.name) return p.path;
    return "";
}

/// The stream of program run directly on text with args before the file.
std::string direct_run(const std::string& program, const Args& args, const std::string& text) {
    TempDir work;
    write_bytes(work.file("letter.txt"), text);
    Args all = args;
    all.push_back("letter.txt");
    ProgramOutcome o = run_program(program_path(program), work.path(), all, "direct.prn");
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_GT(o.printer.size(), 1000u);
    return o.printer;
}

/// What the filter sends before the program's stream: a reset (ESC @) and
/// the form length in lines of 1/6 inch (ESC C n).
std::string job_start(int lines) { return std::string("\x1b@\x1b" "C", 4) + static_cast<char>(lines); }
const std::string eleven_inches = job_start(66);  // 9.5x11 and Letter

/// Sets environment variables for the filters this test runs, and puts
/// them back as they were.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// True when the log holds the line exactly.
bool has_line(const std::string& log, const std::string& line) {
    return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
}

// --- Through cupsfilter ------------------------------------------------------

/// cupsfilter with the PPD and options on text, using the filter of the
/// build (a cups-files.conf whose ServerBin holds it).
ProgramOutcome cupsfilter(const std::string& ppd, const Args& options, const std::string& text,
                          const std::string& server_folder = CUPS_SERVER_DIR) {
    TempDir work;
    write_bytes(work.file("letter.txt"), text);
    Args args = {"-c", server_folder + "/cups-files.conf", "-p", ppd_dir + "/" + ppd + ".ppd", "-e", "-m",
                 "printer/morvin"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("letter.txt");
    ProgramStreams streams;
    streams.output_apart = true;
    return run_program(CUPSFILTER, work.path(), args, std::nullopt, streams);
}

class ThroughCupsfilter : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(CUPSFILTER).empty() || ::access(CUPSFILTER, X_OK) != 0)
            GTEST_SKIP() << "cupsfilter is not installed (Debian package cups)";
    }
};

TEST_F(ThroughCupsfilter, EveryPPDPrintsTheBytesOfADirectRunAtTheSameSettings) {
    struct Case {
        const char* ppd;
        Args options;     // cupsfilter's -o and -n
        Args direct;      // the program's options
        int form_lines;   // the form length the filter sets, in lines of 1/6 inch
    } cases[] = {
        {"morvin24", {}, {}, 66},
        {"morvin24",
         {"-o", "PageSize=A4", "-o", "LeftMargin=3", "-o", "RightMargin=4", "-o", "PageNumbers=False"},
         {"/lf=3", "/r=4", "/ln=77", "/np"}, 70},
        {"morvin24",
         {"-o", "media=FanFoldGerman", "-o", "PaperWidth=100", "-o", "LineSeparation=0", "-o",
          "EmbeddedCommands=False"},
         {"/w=85", "/ls=0", "/ln=79", "/ni"}, 72},  // 8.5 inches wide: 85 columns, not 100
        {"morvin9", {}, {}, 66},
        {"morvin9", {"-o", "PageSize=Letter", "-o", "Density=60dpi", "-o", "DoubleStrike=True"}, {"/d60", "/q"}, 66},
        {"morvin9",
         {"-o", "PageSize=A4", "-o", "LineSeparation=3", "-o", "PaperWidth=132", "-o", "LeftMargin=10"},
         {"/ls=3", "/w=82", "/lf=10", "/ln=87"}, 70},  // A4 is 8.27 inches wide
        {"hzout", {}, {}, 66},
        {"hzout", {"-o", "PageSize=A4", "-o", "IBMMode=True", "-o", "LineLength=60", "-o", "LeftMargin=0"},
         {"/ibm", "/ll=55", "/lf=0", "/ln=29"}, 70},  // 55 characters of 0.15 inch on A4
        {"hzout", {"-o", "PageNumbers=False", "-o", "PageSize=FanFoldGerman"}, {"/np", "/ln=30"}, 72},
        {"morvin24", {"-o", "FixedPitch=True", "-o", "AmbiguousWidth=1", "-o", "LineBreaking=True"},
         {"/mono", "/aw=1", "/kin"}, 66},
        {"morvin9", {"-o", "AmbiguousWidth=2", "-o", "LineBreaking=True"}, {"/aw=2", "/kin"}, 66},
        {"hzout", {"-o", "AmbiguousWidth=1", "-o", "LineBreaking=True"}, {"/aw=1", "/kin"}, 66},
    };
    for (const Case& c : cases) {
        for (const std::string* text : {&utf8_text, &gb2312_text}) {
            SCOPED_TRACE(std::string(c.ppd) + (c.options.empty() ? " defaults" : " " + c.options[1] + "...") +
                         (text == &utf8_text ? ", UTF-8" : ", GB2312"));
            ProgramOutcome job = cupsfilter(c.ppd, c.options, *text);
            EXPECT_EQ(job.status, 0) << job.console;
            EXPECT_EQ(job.console.find("ERROR:"), std::string::npos) << job.console;
            EXPECT_BYTES(job_start(c.form_lines) + direct_run(c.ppd, c.direct, *text), job.standard_output);
        }
    }
}

// The business forms and the other paper sizes, by name, by PWG name and as
// custom sizes: the form length set before the job and the program's page
// length follow the paper's length, the paper width its width.
TEST_F(ThroughCupsfilter, FormsAndPaperSizes) {
    struct Case {
        const char* ppd;
        Args options;
        Args direct;
        std::string start;
    } cases[] = {
        {"morvin24", {"-o", "media=241x93mm"}, {"/ln=17"}, job_start(22)},  // 11/3 inches: 22 lines of 1/6
        {"morvin24", {"-o", "PageSize=241x140mm"}, {"/ln=30"}, job_start(33)},
        {"morvin24", {"-o", "media=381x279mm", "-o", "PaperWidth=132"}, {"/w=132"}, job_start(66)},
        {"morvin9", {"-o", "media=241x93mm"}, {"/ln=15"}, job_start(22)},
        {"morvin9", {"-o", "media=A5"}, {"/w=58", "/ln=56"}, job_start(50)},
        {"morvin9", {"-o", "media=iso_a5_148x210mm"}, {"/w=58", "/ln=56"}, job_start(50)},
        {"hzout", {"-o", "media=Legal"}, {"/ln=36"}, job_start(84)},
        {"hzout", {"-o", "media=B5"}, {"/ll=43", "/ln=24"}, job_start(61)},
        {"hzout", {"-o", "media=241x140mm"}, {"/ln=10"}, job_start(33)},
        {"morvin24", {"-o", "media=Custom.241x100mm"}, {"/ln=19"}, job_start(24)},
        {"morvin24", {"-o", "PageSize=Custom.9.5x4in"}, {"/ln=19"}, job_start(24)},
        {"morvin24", {"-o", "media=Custom.200x300mm"}, {"/w=78", "/ln=78"}, job_start(71)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ppd) + " " + c.options[1]);
        ProgramOutcome job = cupsfilter(c.ppd, c.options, utf8_text);
        EXPECT_EQ(job.status, 0) << job.console;
        EXPECT_EQ(job.console.find("WARNING:"), std::string::npos) << job.console;
        EXPECT_BYTES(c.start + direct_run(c.ppd, c.direct, utf8_text), job.standard_output);
    }
}

// What the queue cannot honour is said, and the job prints as best it can.
TEST_F(ThroughCupsfilter, WhatTheQueueCannotHonourIsAWarning) {
    ProgramOutcome job = cupsfilter(
        "morvin24", {"-o", "media=A4", "-o", "PaperWidth=100", "-o", "number-up=2", "-o", "sides=two-sided-long-edge"},
        utf8_text);
    EXPECT_EQ(job.status, 0) << job.console;
    EXPECT_TRUE(has_line(job.console, "WARNING: PaperWidth=100 does not fit on the paper A4: 82 columns are printed"))
        << job.console;
    EXPECT_TRUE(has_line(job.console, "WARNING: number-up=2 cannot be honoured and is ignored")) << job.console;
    EXPECT_TRUE(has_line(job.console, "WARNING: sides=two-sided-long-edge cannot be honoured and is ignored"))
        << job.console;
    EXPECT_BYTES(job_start(70) + direct_run("morvin24", {"/w=82", "/ln=77"}, utf8_text), job.standard_output);

    job = cupsfilter("hzout", {"-o", "media=Tabloid"}, utf8_text);
    EXPECT_EQ(job.status, 0) << job.console;
    EXPECT_TRUE(has_line(job.console, "WARNING: media=Tabloid is no paper of this printer: printing on 9.5x11"))
        << job.console;
    EXPECT_BYTES(eleven_inches + direct_run("hzout", {}, utf8_text), job.standard_output);
}

TEST_F(ThroughCupsfilter, ACustomSizeThePrinterCannotTakeFailsTheJob) {
    ProgramOutcome job = cupsfilter("hzout", {"-o", "media=Custom.381x279mm"}, utf8_text);
    EXPECT_NE(job.status, 0);
    EXPECT_TRUE(has_line(job.console, "ERROR: the custom page size 381 x 279 mm is outside what this printer takes: "
                                      "25 to 241 mm wide, 25 to 559 mm long"))
        << job.console;
    EXPECT_TRUE(job.standard_output.empty());
}

TEST_F(ThroughCupsfilter, UTF8AndGB2312TextsPrintAlike) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        EXPECT_BYTES(cupsfilter(p.name, {}, gb2312_text).standard_output,
                     cupsfilter(p.name, {}, utf8_text).standard_output);
    }
}

TEST_F(ThroughCupsfilter, CopiesPrintTheJobAgain) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string once = direct_run(p.name, {}, gb2312_text);
        ProgramOutcome job = cupsfilter(p.name, {"-n", "2"}, gb2312_text);
        EXPECT_EQ(job.status, 0) << job.console;
        EXPECT_BYTES(eleven_inches + once + once, job.standard_output);
    }
}

// A plain "lp" labels every text UTF-8; the PPD option names another
// encoding, here GBK, whose additions automatic detection cannot tell.
TEST_F(ThroughCupsfilter, TextEncodingNamesTheEncodingOfTheText) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        ProgramOutcome job = cupsfilter(p.name, {"-o", "TextEncoding=GBK"}, gbk_text);
        EXPECT_EQ(job.status, 0) << job.console;
        EXPECT_BYTES(eleven_inches + direct_run(p.name, {"/enc=gbk"}, gbk_text), job.standard_output);
    }
}

TEST_F(ThroughCupsfilter, AChoiceThePPDDoesNotOfferFailsTheJob) {
    ProgramOutcome job = cupsfilter("morvin24", {"-o", "LeftMargin=99"}, utf8_text);
    EXPECT_NE(job.status, 0);
    EXPECT_TRUE(has_line(job.console, "ERROR: the option LeftMargin has no choice \"99\"; it takes 0, 1, 2, 3, 4, 5, "
                                      "6, 7, 8, 9, 10, 12, 15, 20"))
        << job.console;
    EXPECT_TRUE(job.standard_output.empty());
}

/*
 * A filter installed without the fonts: a copy of the filter in a folder
 * laid out as an install is (lib/cups/filter beside an empty bin), so the
 * job looks for its fonts in that bin. Each program fails with its own
 * message as the ERROR line, and prints nothing.
 */
TEST_F(ThroughCupsfilter, MissingFontsFailTheJobWithTheProgramsMessage) {
    TempDir install;
    ASSERT_EQ(::mkdir(install.file("bin").c_str(), 0755), 0);
    for (const char* folder : {"lib", "lib/cups", "lib/cups/filter"})
        ASSERT_EQ(::mkdir(install.file(folder).c_str(), 0755), 0);
    write_bytes(install.file("lib/cups/filter/morvintext"), read_bytes(MORVINTEXT_FILTER));
    ASSERT_EQ(::chmod(install.file("lib/cups/filter/morvintext").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(install.path().c_str(), 0755), 0);
    write_bytes(install.file("lib/cups/cups-files.conf"), "ServerBin " + install.file("lib/cups") + "\n");

    const struct {
        const char* ppd;
        std::string error;
    } cases[] = {
        {"morvin24", "ERROR: In sufficient memory or font file not in directory " + install.file("bin/")},
        {"morvin9", "ERROR: Cannot find files ziku16 and ziku! Cannot print."},
        {"hzout", "ERROR: ziku not in directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppd);
        ProgramOutcome job = cupsfilter(c.ppd, {}, utf8_text, install.file("lib/cups"));
        EXPECT_NE(job.status, 0);
        EXPECT_TRUE(has_line(job.console, c.error)) << job.console;
        EXPECT_TRUE(job.standard_output.empty());
    }
}

// --- Run as CUPS runs it -----------------------------------------------------

/// The filter run by itself: argv job-id user title copies options [file],
/// the PPD and the charset in the environment, the text in letter.txt.
ProgramOutcome filter_run(const std::string& ppd, const std::string& copies, const std::string& options,
                          const std::string& text, bool text_on_standard_input,
                          const std::optional<std::string>& charset = std::nullopt) {
    TempDir work;
    write_bytes(work.file("letter.txt"), text);
    ScopedEnvironment environment;
    environment.set("PPD", ppd.empty() ? std::nullopt : std::optional<std::string>(ppd_dir + "/" + ppd + ".ppd"));
    environment.set("CHARSET", charset);
    environment.set("CONTENT_TYPE", "text/plain");
    ProgramStreams streams;
    streams.output_apart = true;
    Args args = {"7", "someone", "letter", copies, options};
    if (text_on_standard_input)
        streams.input = work.file("letter.txt");
    else
        args.push_back("letter.txt");
    return run_program(MORVINTEXT_FILTER, work.path(), args, std::nullopt, streams);
}

TEST(FilterAsCupsRunsIt, TextOnStandardInputIsKeptForItsCopies) {
    const std::string once = direct_run("morvin24", {"/lf=2"}, utf8_text);
    ProgramOutcome job = filter_run("morvin24", "2", "LeftMargin=2 job-uuid=urn:uuid:1", utf8_text, true);
    EXPECT_EQ(job.status, 0) << job.console;
    EXPECT_BYTES(eleven_inches + once + once, job.standard_output);
    EXPECT_TRUE(has_line(job.console, "DEBUG: morvin24 /w=80 /lf=2 /r=2 /ls=2 /ln=72 /enc=auto -")) << job.console;
    EXPECT_TRUE(has_line(job.console, "INFO: Morvin 1.1, 24-pin print utility")) << job.console;
    EXPECT_EQ(job.console.find("ERROR:"), std::string::npos) << job.console;
}

/*
 * Text labelled with a charset is read in it: a GBK character beyond
 * GB2312 prints from the extension font when labelled GBK, as automatic
 * detection (for texts labelled UTF-8) finds it too, and as a substitute
 * when labelled GB2312.
 */
TEST(FilterAsCupsRunsIt, TheCharsetLabelChoosesTheEncoding) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        ProgramOutcome labelled = filter_run(p.name, "1", "", gbk_text, false, "gbk");
        EXPECT_EQ(labelled.status, 0) << labelled.console;
        EXPECT_BYTES(eleven_inches + direct_run(p.name, {"/enc=gbk"}, gbk_text), labelled.standard_output);
        ProgramOutcome unlabelled = filter_run(p.name, "1", "", gbk_text, false);
        EXPECT_BYTES(labelled.standard_output, unlabelled.standard_output);
        ProgramOutcome as_gb2312 = filter_run(p.name, "1", "", gbk_text, false, "gb2312");
        EXPECT_BYTES(eleven_inches + direct_run(p.name, {"/enc=gb2312"}, gbk_text), as_gb2312.standard_output);
        EXPECT_NE(labelled.standard_output, as_gb2312.standard_output);
    }
}

// What the programs say beyond their messages reaches CUPS as a warning,
// which stays the job's state message after the INFO lines that follow.
TEST(FilterAsCupsRunsIt, SubstitutesAreAWarning) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        ProgramOutcome job = filter_run(p.name, "1", "", "\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x98\x80\n", false);
        EXPECT_EQ(job.status, 0) << job.console;
        EXPECT_TRUE(has_line(job.console, "WARNING: " + std::string(p.name) +
                                              ": 1 character had no glyph and was printed as a hollow box, on line 1"))
            << job.console;
        EXPECT_EQ(job.console.find("ERROR:"), std::string::npos) << job.console;
    }
}

/// The pages of a printer stream (each up to and including its form feed),
/// and what follows the last one.
std::vector<std::string> pages_of(const std::string& stream, std::string& after_last) {
    std::vector<std::string> pages;
    common::EscpStream tracker;
    std::size_t start = 0;
    for (std::size_t at = 0; at < stream.size();) {
        bool form_feed = false;
        at += tracker.feed_to_form_feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, stream.size() - at,
                                        form_feed);
        if (!form_feed) break;
        pages.push_back(stream.substr(start, at - start));
        start = at;
    }
    after_last = stream.substr(start);
    return pages;
}

// page-ranges: the pages of the whole job that it names, as they are there
// (their numbers too), for each copy.
TEST(FilterAsCupsRunsIt, PageRangesPrintThosePagesOfTheWholeJob) {
    std::string after_last;
    const std::vector<std::string> pages = pages_of(direct_run("morvin9", {}, utf8_text), after_last);
    ASSERT_GE(pages.size(), 5u);
    ProgramOutcome job = filter_run("morvin9", "2", "page-ranges=2,4-5", utf8_text, true);
    EXPECT_EQ(job.status, 0) << job.console;
    const std::string copy = pages[1] + pages[3] + pages[4] + after_last;
    EXPECT_BYTES(eleven_inches + copy + copy, job.standard_output);
    EXPECT_EQ(job.console.find("WARNING:"), std::string::npos) << job.console;

    job = filter_run("morvin9", "1", "page-ranges=90-99", utf8_text, false);
    EXPECT_EQ(job.status, 0) << job.console;
    EXPECT_BYTES(eleven_inches + after_last, job.standard_output);
    EXPECT_TRUE(has_line(job.console, "WARNING: page-ranges=90-99 chooses none of the " +
                                          std::to_string(pages.size()) + " pages of the job: nothing was printed"))
        << job.console;

    job = filter_run("morvin9", "1", "page-ranges=3-1", utf8_text, false);
    EXPECT_NE(job.status, 0);
    EXPECT_TRUE(has_line(job.console, "ERROR: page-ranges=3-1 names no pages: ranges such as 1-3,5 or 7-"))
        << job.console;
    EXPECT_TRUE(job.standard_output.empty());
}

// Several warnings: each as it comes, then one line with all of them, which
// stays the job's state message.
TEST(FilterAsCupsRunsIt, SeveralWarningsEndInOneLineWithAll) {
    ProgramOutcome job = filter_run("hzout", "1", "landscape media=A4 LineLength=80",
                                    "\xE4\xBD\xA0\xF0\x9F\x98\x80\n", false);
    EXPECT_EQ(job.status, 0) << job.console;
    const std::string all = "WARNING: LineLength=80 does not fit on the paper A4: 51 characters are printed; "
                            "landscape=true cannot be honoured and is ignored; "
                            "hzout: 1 character had no glyph and was printed as a hollow box, on line 1";
    EXPECT_TRUE(has_line(job.console, all)) << job.console;
    EXPECT_EQ(job.console.substr(job.console.rfind("WARNING:")), all + "\n") << job.console;
}

TEST(FilterAsCupsRunsIt, FaultsFailTheJobWithAnErrorLine) {
    struct Case {
        const char* name;
        ProgramOutcome job;
        std::string error;
    } cases[] = {
        {"a charset the programs cannot read", filter_run("hzout", "1", "", utf8_text, false, "iso-8859-1"),
         "ERROR: cannot print text in the charset \"iso-8859-1\": the text must be UTF-8, GB2312, GBK or GB18030"},
        {"no PPD", filter_run("", "1", "", utf8_text, false),
         "ERROR: no PPD: CUPS names the printer's PPD file in the variable PPD"},
        {"a PPD that cannot be read", filter_run("no-such", "1", "", utf8_text, false),
         "ERROR: cannot read the PPD " + ppd_dir + "/no-such.ppd: Unable to open PPD file"},
        {"copies that are no number", filter_run("morvin9", "two", "", utf8_text, false),
         "ERROR: the number of copies must be from 1 to 9999, not \"two\""},
        {"a choice the PPD does not offer", filter_run("morvin9", "1", "Density=240dpi", utf8_text, false),
         "ERROR: the option Density has no choice \"240dpi\"; it takes 120dpi, 90dpi, 80dpi, 72dpi, 60dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.job.status, 0);
        EXPECT_TRUE(has_line(c.job.console, c.error)) << c.job.console;
        EXPECT_TRUE(c.job.standard_output.empty());
    }
}

/// The names in a folder.
std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

/*
 * With copies, text from standard input is kept in a file for the copies
 * after the first: it is the user's text, so only the filter may read it,
 * and it goes when CUPS cancels the job (SIGTERM) as at any other end.
 */
TEST(FilterAsCupsRunsIt, TheKeptCopyOfTheTextIsPrivateAndGoesWhenTheJobIsCancelled) {
    TempDir work;
    ASSERT_EQ(::mkdir(work.file("tmp").c_str(), 0755), 0);
    ScopedEnvironment environment;
    environment.set("PPD", ppd_dir + "/morvin24.ppd");
    environment.set("TMPDIR", work.file("tmp"));
    const ProgramLaunch launch(MORVINTEXT_FILTER, work.path(), {"7", "someone", "letter", "2", ""}, std::nullopt);
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[1]);
        const int null_output = ::open("/dev/null", O_WRONLY);
        ::dup2(null_output, STDOUT_FILENO);
        launch.exec();
    }
    ::close(input[0]);
    // The text, but not its end: the filter keeps reading.
    ASSERT_EQ(::write(input[1], utf8_text.data(), 4096), 4096);
    std::string kept;
    struct stat st {};
    for (int i = 0; i < 3000 && kept.empty(); ++i) {
        for (const std::string& name : folder_names(work.file("tmp")))
            if (::stat(work.file("tmp/" + name).c_str(), &st) == 0) kept = name;
        if (kept.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(input[1]);
    ASSERT_EQ(kept.rfind("morvintext-", 0), 0u) << kept;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(folder_names(work.file("tmp")).empty()) << folder_names(work.file("tmp")).front();
}

/*
 * CUPS cancels a job with SIGTERM, here while the printer (the backend)
 * takes no more: what went out is completed (the bit image in flight, the
 * line, the page), the printer reset, and the filter ends by the signal,
 * which CUPS does not count as a failure.
 */
TEST(FilterAsCupsRunsIt, ACancelledJobLeavesThePrinterReady) {
    const std::string text = utf8_text + utf8_text;
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        TempDir work;
        write_bytes(work.file("letter.txt"), text);
        ScopedEnvironment environment;
        environment.set("PPD", ppd_dir + "/" + p.name + ".ppd");
        const std::string whole = filter_run(p.name, "1", "", text, false).standard_output;
        ASSERT_GT(whole.size(), 300000u);
        const ProgramLaunch launch(MORVINTEXT_FILTER, work.path(), {"7", "someone", "letter", "1", "", "letter.txt"},
                                   std::nullopt);
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            launch.exec();
        }
        ::close(output[1]);
        std::string received(200000, '\0');
        std::size_t got = 0;
        while (got < received.size()) {
            const ssize_t n = ::read(output[0], received.data() + got, received.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid, SIGTERM);
        char block[65536];
        for (ssize_t n; (n = ::read(output[0], block, sizeof block)) > 0;) received.append(block, static_cast<std::size_t>(n));
        ::close(output[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        ASSERT_LT(received.size(), whole.size());
        EXPECT_NE(testing_support::completed_start(whole, received), std::string::npos) << received.size();
    }
}

// The backend gone (the device unreachable): the filter ends by SIGPIPE,
// which CUPS does not count against the job, so the backend's status and the
// queue's error policy decide, and retry.
TEST(FilterAsCupsRunsIt, ABackendThatWentAwayLeavesTheJobToIt) {
    TempDir work;
    write_bytes(work.file("letter.txt"), utf8_text);
    ScopedEnvironment environment;
    environment.set("PPD", ppd_dir + "/hzout.ppd");
    const ProgramLaunch launch(MORVINTEXT_FILTER, work.path(), {"7", "someone", "letter", "1", "", "letter.txt"},
                               std::nullopt);
    int output[2], errors[2];
    ASSERT_EQ(::pipe(output), 0);
    ASSERT_EQ(::pipe(errors), 0);
    ::close(output[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        ::signal(SIGPIPE, SIG_IGN);  // as a filter may be started; it must still end by SIGPIPE
        launch.exec();
    }
    ::close(output[1]);
    ::close(errors[1]);
    std::string log;
    char block[4096];
    for (ssize_t n; (n = ::read(errors[0], block, sizeof block)) > 0;) log.append(block, static_cast<std::size_t>(n));
    ::close(errors[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(log.find("ERROR:"), std::string::npos) << log;
    EXPECT_TRUE(has_line(log, "DEBUG: hzout: cannot print to standard output: Broken pipe")) << log;
}

TEST(FilterAsCupsRunsIt, AMissingTextIsTheProgramsOwnFailure) {
    TempDir work;
    ScopedEnvironment environment;
    environment.set("PPD", ppd_dir + "/morvin24.ppd");
    ProgramStreams streams;
    streams.output_apart = true;
    ProgramOutcome job =
        run_program(MORVINTEXT_FILTER, work.path(), {"7", "someone", "letter", "1", "", "gone.txt"}, std::nullopt, streams);
    EXPECT_NE(job.status, 0);
    EXPECT_TRUE(has_line(job.console, "ERROR: input file does not exist.")) << job.console;
    EXPECT_TRUE(has_line(job.console, "INFO: To interrupt printing, please press Esc key.")) << job.console;

    job = run_program(MORVINTEXT_FILTER, work.path(), {"7", "someone", "letter"}, std::nullopt, streams);
    EXPECT_NE(job.status, 0);
    EXPECT_TRUE(has_line(job.console, "ERROR: usage: morvintext job-id user title copies options [file]"))
        << job.console;
}

}  // namespace
