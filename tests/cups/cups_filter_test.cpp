// The built filter as CUPS runs it: through cupsfilter with each PPD, and
// by itself with the arguments and environment a CUPS server gives it. Every
// job's stream is compared byte for byte with a direct run of the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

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
    } cases[] = {
        {"morvin24", {}, {}},
        {"morvin24",
         {"-o", "PageSize=A4", "-o", "LeftMargin=3", "-o", "RightMargin=4", "-o", "PageNumbers=False"},
         {"/lf=3", "/r=4", "/ln=77", "/np"}},
        {"morvin24",
         {"-o", "media=FanFoldGerman", "-o", "PaperWidth=100", "-o", "LineSeparation=0", "-o",
          "EmbeddedCommands=False"},
         {"/w=100", "/ls=0", "/ln=79", "/ni"}},
        {"morvin9", {}, {}},
        {"morvin9", {"-o", "PageSize=Letter", "-o", "Density=60dpi", "-o", "DoubleStrike=True"}, {"/d60", "/q"}},
        {"morvin9",
         {"-o", "PageSize=A4", "-o", "LineSeparation=3", "-o", "PaperWidth=132", "-o", "LeftMargin=10"},
         {"/ls=3", "/w=132", "/lf=10", "/ln=87"}},
        {"hzout", {}, {}},
        {"hzout", {"-o", "PageSize=A4", "-o", "IBMMode=True", "-o", "LineLength=60", "-o", "LeftMargin=0"},
         {"/ibm", "/ll=60", "/lf=0", "/ln=29"}},
        {"hzout", {"-o", "PageNumbers=False", "-o", "PageSize=FanFoldGerman"}, {"/np", "/ln=30"}},
    };
    for (const Case& c : cases) {
        for (const std::string* text : {&utf8_text, &gb2312_text}) {
            SCOPED_TRACE(std::string(c.ppd) + (c.options.empty() ? " defaults" : " " + c.options[1] + "...") +
                         (text == &utf8_text ? ", UTF-8" : ", GB2312"));
            ProgramOutcome job = cupsfilter(c.ppd, c.options, *text);
            EXPECT_EQ(job.status, 0) << job.console;
            EXPECT_EQ(job.console.find("ERROR:"), std::string::npos) << job.console;
            EXPECT_BYTES(direct_run(c.ppd, c.direct, *text), job.standard_output);
        }
    }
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
        EXPECT_BYTES(once + once, job.standard_output);
    }
}

// A plain "lp" labels every text UTF-8; the PPD option names another
// encoding, here GBK, whose additions automatic detection cannot tell.
TEST_F(ThroughCupsfilter, TextEncodingNamesTheEncodingOfTheText) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        ProgramOutcome job = cupsfilter(p.name, {"-o", "TextEncoding=GBK"}, gbk_text);
        EXPECT_EQ(job.status, 0) << job.console;
        EXPECT_BYTES(direct_run(p.name, {"/enc=gbk"}, gbk_text), job.standard_output);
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
    EXPECT_BYTES(once + once, job.standard_output);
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
        EXPECT_BYTES(direct_run(p.name, {"/enc=gbk"}, gbk_text), labelled.standard_output);
        ProgramOutcome unlabelled = filter_run(p.name, "1", "", gbk_text, false);
        EXPECT_BYTES(labelled.standard_output, unlabelled.standard_output);
        ProgramOutcome as_gb2312 = filter_run(p.name, "1", "", gbk_text, false, "gb2312");
        EXPECT_BYTES(direct_run(p.name, {"/enc=gb2312"}, gbk_text), as_gb2312.standard_output);
        EXPECT_NE(labelled.standard_output, as_gb2312.standard_output);
    }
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
