// The prnview command: what it writes, what it says and its exit status.
#include "job_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "build_config.h"
#include "file_size_limit.h"
#include "stream_helpers.h"
#include "temp_dir.h"

namespace {

using namespace prnview_test;
using testing_support::path_exists;

// The exit status and everything the command wrote to its two text streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The tool runs in process through prnview::run with string streams; "prnview" is put in front as
// the program name the parser skips.
Outcome run_prnview(std::vector<std::string> args) {
    args.insert(args.begin(), "prnview");
    std::ostringstream out, err;
    int status = prnview::run(args, out, err);
    return {status, out.str(), err.str()};
}

/// Two pages of the 24-pin printer, each with one dot.
std::string two_pages() {
    // One bit image and a form feed per page; the trailing spacing command prints nothing, so the
    // stream makes exactly two pages.
    std::string dot = esc_star(39, pin24(0), 3);
    return dot + "\f" + dot + "\f" + esc_3(36);
}

TEST(Command, WritesAPngAPageAndThePdf) {
    testing_support::TempDir dir;
    testing_support::write_bytes(dir.file("job.prn"), two_pages());
    std::string pages = dir.file("pages");
    // With --pdf the PNGs are still written, and pages.pdf goes into the same folder.
    Outcome o = run_prnview({"--pdf", "-o", pages, dir.file("job.prn")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "prnview: 2 pages for a 24-pin printer written to " + pages + "\n");
    EXPECT_TRUE(path_exists(pages + "/page-001.png"));
    EXPECT_TRUE(path_exists(pages + "/page-002.png"));
    EXPECT_FALSE(path_exists(pages + "/page-003.png"));
    EXPECT_EQ(testing_support::read_bytes(pages + "/pages.pdf").substr(0, 5), "%PDF-");

    testing_support::TempDir only_pdf;
    // Long options may be shortened while they stay unambiguous.
    o = run_prnview({"--no-png", "--pdf", "--out=" + only_pdf.path(), dir.file("job.prn")});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(path_exists(only_pdf.file("pages.pdf")));
    EXPECT_FALSE(path_exists(only_pdf.file("page-001.png")));
}

TEST(Command, NamesPagesPredictably) {
    EXPECT_EQ(prnview::page_file_name(1), "page-001.png");
    EXPECT_EQ(prnview::page_file_name(999), "page-999.png");
    EXPECT_EQ(prnview::page_file_name(1000), "page-1000.png");
}

TEST(Command, WarnsOncePerKindAndCountsTheRest) {
    testing_support::TempDir dir;
    // The three 'A's take offsets 0 to 2 and the bit image 3 to 10, so ESC M sits at offset 11;
    // only the first 'A' is reported and the other two are counted, and warnings leave the status
    // at 0.
    testing_support::write_bytes(dir.file("job.prn"), "AAA" + esc_star(39, pin24(0), 3) + "\x1bM");
    Outcome o = run_prnview({"-o", dir.path(), dir.file("job.prn")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err,
              "prnview: warning: offset 0 (0x0): character 0x41 'A' ignored: only bit images are drawn\n"
              "prnview: warning: offset 11 (0xB): ESC 0x4D 'M' not drawn by this 24-pin printer; ignored\n"
              "prnview: warning: 2 more character bytes after the one above\n");
    EXPECT_TRUE(path_exists(dir.file("page-001.png")));
}

// A stream that prints no page is a failure: most likely not a printer stream
// at all, or one for another printer.
TEST(Command, AStreamWithoutPagesWritesNothingAndFails) {
    testing_support::TempDir dir;
    // An empty stream, a reset with line ends, and spacing plus a feed: none of them puts ink on a
    // page.
    for (const std::string& stream : {std::string(), std::string("\x1b@\r\n\r\n"), esc_3(24) + esc_j(100)}) {
        testing_support::write_bytes(dir.file("job.prn"), stream);
        Outcome o = run_prnview({"--pdf", "-o", dir.file("pages"), dir.file("job.prn")});
        EXPECT_EQ(o.status, prnview::failure_status);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("prnview: the stream prints no page; nothing was written\n"), std::string::npos) << o.err;
        EXPECT_FALSE(path_exists(dir.file("pages/pages.pdf")));
        EXPECT_FALSE(path_exists(dir.file("pages/page-001.png")));
    }
}

// A page the disk cannot take whole: one message, status 1 and no file of the
// page left behind, neither whole nor in part, in either format.
TEST(Command, APageWrittenHalfWayIsRemoved) {
    testing_support::TempDir dir;
    testing_support::write_bytes(dir.file("job.prn"), two_pages());
    std::string pages = dir.file("pages");
    // A run with no limit first leaves page-001.png and page-002.png, so the test can check that a
    // failed run leaves them untouched.
    ASSERT_EQ(run_prnview({"-o", pages, dir.file("job.prn")}).status, 0);
    std::string earlier = testing_support::read_bytes(pages + "/page-001.png");
    for (const std::vector<std::string>& format : {std::vector<std::string>{"--pdf"},
                                                   std::vector<std::string>{"--pdf", "--no-png"}}) {
        std::vector<std::string> args = format;
        args.insert(args.end(), {"-o", pages, dir.file("job.prn")});
        Outcome o;
        {
            // 200 bytes is too little for the first file; the block ends the limit before the
            // files are read and listed below.
            FileSizeLimit full_disk(200);
            ASSERT_TRUE(full_disk.ok());
            o = run_prnview(args);
        }
        EXPECT_EQ(o.status, prnview::failure_status);
        // The message names the first file the run writes: the PNG when PNGs are on, pages.pdf
        // when --no-png leaves only the PDF.
        std::string failed = format.size() == 1 ? "page-001.png" : "pages.pdf";
        EXPECT_EQ(o.err, "prnview: cannot write " + pages + "/" + failed + ": File too large\n");
        EXPECT_EQ(o.out, "");
        // The pages of the earlier run, as they were; nothing else.
        EXPECT_EQ(testing_support::read_bytes(pages + "/page-001.png"), earlier);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(pages)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        // Neither a partial pages.pdf nor any other file the failed run began is left in the
        // folder.
        EXPECT_EQ(names, (std::vector<std::string>{"page-001.png", "page-002.png"}));
    }
}

TEST(Command, UnreadableStreamsAndUnwritableFolders) {
    testing_support::TempDir dir;
    testing_support::write_bytes(dir.file("job.prn"), two_pages());
    testing_support::write_bytes(dir.file("a_file"), "x");
    struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-o", dir.path(), dir.file("none.prn")},
         "prnview: cannot read " + dir.file("none.prn") + ": No such file or directory\n"},
        {{"-o", dir.path(), dir.path()}, "prnview: cannot read " + dir.path() + ": Is a directory\n"},
        {{"-o", dir.file("a_file"), dir.file("job.prn")},
         "prnview: cannot write into " + dir.file("a_file") + ": it is not a folder\n"},
        {{"-o", dir.file("no/such"), dir.file("job.prn")},
         "prnview: cannot make the output folder " + dir.file("no/such") + ": No such file or directory\n"},
    };
    // Each case fails with failure_status before anything is printed on standard output.
    for (const auto& c : cases) {
        Outcome o = run_prnview(c.args);
        EXPECT_EQ(o.status, prnview::failure_status);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
    }
    // None of the failing runs wrote a page into dir itself.
    EXPECT_FALSE(path_exists(dir.file("page-001.png")));
    // A missing folder is made.
    EXPECT_EQ(run_prnview({"-o", dir.file("new"), dir.file("job.prn")}).status, 0);
    EXPECT_TRUE(path_exists(dir.file("new/page-002.png")));
}

TEST(Command, StopsAtThePageLimit) {
    testing_support::TempDir dir;
    testing_support::write_bytes(dir.file("job.prn"), two_pages() + two_pages());
    // Four pages against a limit of 3: the first three are written and the run still fails.
    Outcome o = run_prnview({"--max-pages=3", "-o", dir.path(), dir.file("job.prn")});
    EXPECT_EQ(o.status, prnview::failure_status);
    EXPECT_EQ(o.err,
              "prnview: the stream goes on past page 3, the last one allowed (--max-pages); the pages up to it "
              "were written\n");
    EXPECT_TRUE(path_exists(dir.file("page-003.png")));
    EXPECT_FALSE(path_exists(dir.file("page-004.png")));
}

TEST(Command, WrongCommandLines) {
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no stream given"},
        {{"a.prn", "b.prn"}, "one stream at a time: 'a.prn' and 'b.prn'"},
        {{"--bogus", "a.prn"}, "unknown option '--bogus'"},
        {{"--m", "9", "a.prn"}, "ambiguous option '--m'"},  // --model or --max-pages
        {{"-x", "a.prn"}, "unknown option '-x'"},
        {{"a.prn", "-o"}, "'-o' needs a value"},
        {{"--pdf=yes", "a.prn"}, "'--pdf=yes' takes no value"},
        {{"--no-png", "a.prn"}, "--no-png without --pdf leaves nothing to write"},
        {{"--dpi=0", "a.prn"}, "--dpi takes 10 to 720 pixels per inch, not '0'"},
        {{"-r", "abc", "a.prn"}, "--dpi takes 10 to 720 pixels per inch, not 'abc'"},
        {{"--model=12", "a.prn"}, "--model takes 24, 9 or auto, not '12'"},
        {{"--form-length=0.5", "a.prn"}, "--form-length takes 1 to 22 inches, not '0.5'"},
        {{"--width", "30", "a.prn"}, "--width takes 1 to 22 inches, not '30'"},
        {{"--left=-1", "a.prn"}, "--left takes inches (such as 0.5), not '-1'"},
        {{"--top=11", "a.prn"}, "the top offset must be 0 or more and less than the form length"},
        {{"--max-pages=100001", "a.prn"}, "--max-pages takes 1 to 100000, not '100001'"},
    };
    // Every bad command line gets usage_status, distinct from failure_status, with the message
    // followed by the help hint.
    for (const auto& c : cases) {
        Outcome o = run_prnview(c.args);
        EXPECT_EQ(o.status, prnview::usage_status);
        EXPECT_EQ(o.err, "prnview: " + c.message + "\nTry 'prnview --help'.\n");
    }
}

TEST(Command, OptionsReachTheSettings) {
    prnview::ToolOptions options;
    std::string error;
    // "--" ends the options, so "-odd" is read as a stream, a second one beside "-".
    ASSERT_EQ(prnview::read_options({"prnview", "-m9", "--ibm", "--dpi", "360", "--form-length=12", "--width=13.6",
                                     "--left=0.25", "--top=0.5", "--max-pages=7", "-", "--", "-odd"},
                                    options, error),
              prnview::CommandLine::wrong);  // two streams: "-" and "-odd"
    // Reset so nothing set by the rejected parse carries over into the checks.
    options = {};
    ASSERT_EQ(prnview::read_options({"prnview", "-m9", "--ibm", "--dpi", "360", "--form-length=12", "--width=13.6",
                                     "--left=0.25", "--top=0.5", "--max-pages=7", "--", "-odd"},
                                    options, error),
              prnview::CommandLine::run)
        << error;
    EXPECT_EQ(options.input, "-odd");
    EXPECT_EQ(options.view.model, prnview::PrinterModel::pin9);
    EXPECT_EQ(options.view.command_set, prnview::CommandSet::ibm);
    EXPECT_EQ(options.view.resolution, 360);
    // Lengths are in units of 1/2160 inch: 12 inches is 25920, 0.25 inch is 540 and 0.5 inch is
    // 1080.
    EXPECT_EQ(options.view.form_length, 12 * 2160);
    EXPECT_EQ(options.view.paper_width, 29376);  // 13.6 x 2160
    EXPECT_EQ(options.view.left_offset, 540);
    EXPECT_EQ(options.view.top_offset, 1080);
    EXPECT_EQ(options.view.max_pages, 7);

    Outcome help = run_prnview({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: prnview [options] STREAM\n", 0), 0u);

    // "--vers" is the shortened --version; the version is printed and the run ends with 0 although
    // the stream named does not exist.
    for (const char* asked : {"--version", "--vers"}) {
        Outcome version = run_prnview({asked, "no-such-stream"});
        EXPECT_EQ(version.status, 0) << asked;
        EXPECT_EQ(version.out, std::string("prnview ") + common::version + "\n");
        EXPECT_EQ(version.err, "");
    }
}

}  // namespace
