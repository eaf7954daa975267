// A job stopped at any byte and completed as the printer path completes it
// (the rest of the command in flight, CR, FF, ESC @) leaves the printer
// ready: the next job then prints exactly the pages it prints alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "print_jobs.h"
#include "stream_completion.h"
#include "stream_interpreter.h"
#include "synthetic_fonts.h"

namespace {

/// A job as the CUPS filter sends it: a reset and a form of 2 inches, then
/// the program's stream (pages short enough for that form).
const std::string job_start = std::string("\x1b@\x1b" "C\0\x02", 6);

std::string text_of(int lines, const char* word) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += std::string(word) + std::to_string(i) + " \xC4\xE3\xBA\xC3\n";
    return text;
}

/// The stream of a job of program on text, its filter start included.
std::string job_stream(std::string_view program, const std::string& text) {
    testing_support::FakePlatform platform;
    platform.program = platform.current_directory.file("program");
    platform.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
    platform.write_file("ziku24.2", testing_support::synthetic_ziku24_2());
    platform.write_file("ziku", testing_support::synthetic_ziku());
    platform.write_file("ziku16", testing_support::synthetic_ziku());
    platform.write_file("letter.txt", text);
    // A page length that fits the form of 2 inches with its number.
    const std::string length = program == "morvin24" ? "/ln=8" : program == "morvin9" ? "/ln=9" : "/ln=3";
    EXPECT_EQ(testing_support::run_job(program, platform, {std::string(program), length, "letter.txt"}), 0)
        << platform.console_text;
    return job_start + platform.printer;
}

bool same_picture(const prnview::PageRaster& a, const prnview::PageRaster& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.words_per_row(), b.row(y))) return false;
    return true;
}

/*
 * Where the first job is cut: every byte of its first 700 (the filter's
 * start, the first bit-image headers, parameters and columns), every byte
 * around each form feed and at the end, and every 61st byte in between.
 */
std::set<std::size_t> cut_points(const std::string& stream) {
    std::set<std::size_t> cuts;
    for (std::size_t at = 0; at < std::min<std::size_t>(700, stream.size()); ++at) cuts.insert(at);
    for (std::size_t at = 0; at < stream.size(); at += 61) cuts.insert(at);
    for (std::size_t at = 0; at < stream.size(); ++at) {
        if (stream[at] != '\f') continue;
        for (std::size_t near = at >= 8 ? at - 8 : 0; near <= at + 8 && near < stream.size(); ++near) cuts.insert(near);
    }
    for (std::size_t near = stream.size() >= 8 ? stream.size() - 8 : 0; near < stream.size(); ++near) cuts.insert(near);
    return cuts;
}

TEST(CancelledJob, TheNextJobPrintsAsItPrintsAloneWhereverTheFirstWasCut) {
    struct Case {
        std::string_view program;
        prnview::PrinterModel model;
    } cases[] = {
        {"morvin24", prnview::PrinterModel::pin24},
        {"morvin9", prnview::PrinterModel::pin9},
        {"hzout", prnview::PrinterModel::pin9},
    };
    prnview::ViewSettings settings;
    settings.form_length = 11 * prnview::units_per_inch;  // the printer's own, until the job sets 2 inches
    for (const Case& c : cases) {
        settings.model = c.model;
        const std::string first = job_stream(c.program, text_of(14, "first"));
        const std::string second = job_stream(c.program, text_of(9, "second"));
        const prnview::RenderedJob alone = prnview::render_bytes(second, settings);
        ASSERT_GE(alone.pages.size(), 2u);
        ASSERT_GT(std::count(first.begin(), first.end(), '\f'), 2);
        const std::set<std::size_t> cuts = cut_points(first);
        int failures = 0;
        for (std::size_t cut : cuts) {
            const std::string stopped = first.substr(0, cut);
            const prnview::RenderedJob both = prnview::render_bytes(stopped + testing_support::completion_bytes(stopped) + second, settings);
            bool same = both.pages.size() >= alone.pages.size();
            for (std::size_t i = 0; same && i < alone.pages.size(); ++i)
                same = same_picture(both.pages[both.pages.size() - alone.pages.size() + i], alone.pages[i]);
            // No command of the second job was taken as data of the first.
            same = same && both.report.warning_counts[static_cast<std::size_t>(prnview::WarningKind::cut_short)] == 0;
            if (!same && ++failures <= 5) ADD_FAILURE() << c.program << ", cut at byte " << cut;
        }
        EXPECT_EQ(failures, 0) << "of " << cuts.size() << " cuts";
    }
}

// Without the completion the same cut breaks the next job: the test above
// would see it.
TEST(CancelledJob, WithoutTheCompletionTheNextJobIsHarmed) {
    prnview::ViewSettings settings;
    settings.model = prnview::PrinterModel::pin24;
    const std::string first = job_stream("morvin24", text_of(14, "first"));
    const std::string second = job_stream("morvin24", text_of(9, "second"));
    const prnview::RenderedJob alone = prnview::render_bytes(second, settings);
    const std::size_t in_image = first.find("\x1b*") + 100;
    const prnview::RenderedJob both = prnview::render_bytes(first.substr(0, in_image) + second, settings);
    bool same = both.pages.size() >= alone.pages.size();
    for (std::size_t i = 0; same && i < alone.pages.size(); ++i)
        same = same_picture(both.pages[both.pages.size() - alone.pages.size() + i], alone.pages[i]);
    EXPECT_FALSE(same);
}

}  // namespace
