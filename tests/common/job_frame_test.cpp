// The frame every printing program runs in, driven here by a small job of
// the test's own: what the frame says and does around a program's stages.
#include "job_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "printer_port.h"

namespace {

using testing_support::FakePlatform;

/// A job whose option is its number of pages; each page is one byte and a
/// form feed.
struct PagesJob {
    explicit PagesJob(common::Platform& p) : platform(p), printer(p) {}
    common::Platform& platform;
    common::PrinterPort printer;
    struct {
        common::Encoding encoding = common::Encoding::automatic;
        common::AmbiguousWidth ambiguous_width = common::AmbiguousWidth::automatic;
    } settings;
    std::unique_ptr<common::TextStream> input_file;
    common::GlyphSources glyphs{common::cell16};
    int pages = 1;
};

bool read_pages(PagesJob& job, const std::vector<std::string>& args) {
    if (args.size() > 2) job.pages = std::stoi(args[1]);
    return true;
}
bool accept(PagesJob&) { return true; }
int print_pages(PagesJob& job) {
    for (int i = 0; i < job.pages; ++i) {
        job.printer.put('x');
        job.printer.form_feed();
    }
    return common::success_status;
}

const common::ProgramFrame<PagesJob> pages_program = {
    {"pages", "banner\n", "usage: pages [n] file\n", "n\tpages to print\n"}, read_pages, accept, accept, print_pages};

int run(FakePlatform& p, std::vector<std::string> args) { return common::run_job(pages_program, p, args); }

TEST(JobFrame, StartAndEndAroundTheStages) {
    FakePlatform p;
    p.write_file("text.txt", "A");
    EXPECT_EQ(run(p, {"pages", "2", "text.txt"}), 0);
    EXPECT_EQ(p.console_text, "banner\n");
    EXPECT_EQ(p.printer, "x\fx\f");

    FakePlatform usage;
    EXPECT_EQ(run(usage, {"pages"}), 255);
    EXPECT_EQ(usage.console_text, "banner\nusage: pages [n] file\nn\tpages to print\n");

    FakePlatform missing;
    EXPECT_EQ(run(missing, {"pages", "missing.txt"}), 255);
    EXPECT_EQ(missing.console_text, "banner\n\ninput file does not exist.");
    EXPECT_EQ(missing.printer, "");

    FakePlatform version;
    EXPECT_EQ(run(version, {"pages", "--version"}), 0);
    EXPECT_EQ(version.console_text.rfind("pages ", 0), 0u) << "no banner before the answer";
}

/*
 * When no destination was chosen for the stream (PRN not set), the end of
 * the job says where it went and how many pages it holds; nothing is said
 * when a destination was chosen, when nothing was sent, or when the
 * printer failed (which the platform reports itself).
 */
TEST(JobFrame, SaysWhereTheStreamWentWhenNoneWasChosen) {
    const struct {
        const char* name;
        std::string default_printer;
        std::string pages;
        bool broken;
        std::string reports;
    } cases[] = {
        {"one page", "text.prn", "1", false, "printed 1 page to text.prn\n"},
        {"three pages", "text.prn", "3", false, "printed 3 pages to text.prn\n"},
        {"PRN chosen", "", "3", false, ""},
        {"nothing sent", "text.prn", "0", false, ""},
        {"printer failed", "text.prn", "2", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        p.default_printer = c.default_printer;
        p.printer_broken = c.broken;
        p.write_file("text.txt", "A");
        run(p, {"pages", c.pages, "text.txt"});
        EXPECT_EQ(p.reports, c.reports);
    }
}

}  // namespace
