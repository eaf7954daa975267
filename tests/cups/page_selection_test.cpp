// page-ranges: the pages chosen are exactly those pages of the whole job,
// numbers and all.
#include "page_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "filter_job.h"
#include "stream_interpreter.h"
#include "synthetic_fonts.h"

namespace {

using morvintext::PageRange;
using morvintext::PageRanges;

// Each case lists the ranges read_page_ranges must produce, or none when it must refuse the text;
// "7-" leaves the end open as INT_MAX and "-2" starts at page 1.
TEST(ReadPageRanges, RangesAsCupsPassesThem) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> ranges;  // empty: refused
    } cases[] = {
        {"2", {{2, 2}}},
        {"1-3", {{1, 3}}},
        {"1-3,5,8-9", {{1, 3}, {5, 5}, {8, 9}}},
        {"7-", {{7, INT_MAX}}},
        {"-2", {{1, 2}}},
        {" 2 - 4 , 6 ", {{2, 4}, {6, 6}}},
        {"", {}},
        {"0", {}},
        {"3-1", {}},
        {"1,,2", {}},
        {"a", {}},
        {"1-2-3", {}},
        {"99999999999", {}},
    };
    for (const Case& c : cases) {
        PageRanges ranges;
        const bool read = morvintext::read_page_ranges(c.text, ranges);
        // The text must be accepted exactly when the case expects ranges.
        EXPECT_EQ(read, !c.ranges.empty()) << c.text;
        // After a refusal the contents of ranges are not compared.
        if (!read) continue;
        std::vector<std::pair<int, int>> got;
        for (const PageRange& r : ranges) got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.ranges) << c.text;
    }
}

/// The stream of program on a text of `lines` numbered lines, pages short.
std::string program_stream(const std::string& program, int lines, const std::vector<std::string>& options = {}) {
    // The fake platform holds the font files, the text file and the printer output, so the run
    // touches no real files; "ziku16" gets the same bytes as "ziku".
    testing_support::FakePlatform platform;
    platform.program = platform.current_directory.file("program");
    platform.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
    platform.write_file("ziku24.2", testing_support::synthetic_ziku24_2());
    platform.write_file("ziku", testing_support::synthetic_ziku());
    platform.write_file("ziku16", testing_support::synthetic_ziku());
    std::string text;
    // Each line also carries four bytes at or above 0x80 after its ASCII text.
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " \xC4\xE3\xBA\xC3\n";
    platform.write_file("letter.txt", text);
    // hzout is given a different /ln option from the other two programs.
    std::vector<std::string> args = {program, program == "hzout" ? "/ln=3" : "/ln=9"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("letter.txt");
    // A nonzero exit fails the test and prints the program's console text.
    EXPECT_EQ(morvintext::program_run(program)(platform, args), 0) << platform.console_text;
    // Only the bytes sent to the printer are returned.
    return platform.printer;
}

/// The form feeds of a stream that are commands: its pages.
int count_pages(const std::string& stream) {
    // The tracker follows escape sequences across calls, so a 0x0C byte inside a command's
    // parameters is not counted as a page.
    common::EscpStream tracker;
    int pages = 0;
    for (std::size_t at = 0; at < stream.size();) {
        bool form_feed = false;
        // feed_to_form_feed returns how many bytes it consumed and sets form_feed when it stopped
        // on a form feed command.
        at += tracker.feed_to_form_feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, stream.size() - at,
                                        form_feed);
        pages += form_feed;
    }
    return pages;
}

// One selector handles every copy, with end_copy called after each, so the output of all copies is
// joined in order.
std::string selected(const std::string& stream, const char* ranges_text, int copies = 1) {
    PageRanges ranges;
    EXPECT_TRUE(morvintext::read_page_ranges(ranges_text, ranges));
    morvintext::PageSelector selector(ranges);
    std::string out;
    auto keep = [&](const std::uint8_t* data, std::size_t count) { out.append(reinterpret_cast<const char*>(data), count); };
    // The piece sizes run 1, 4, 13, 40, 121, 364, 93, 280, 841, 524 and so on, so piece boundaries
    // fall inside lines and escape sequences.
    for (int copy = 0; copy < copies; ++copy) {
        // In pieces of many sizes, as the programs' buffers hand them on.
        for (std::size_t at = 0, piece = 1; at < stream.size(); at += piece, piece = piece * 3 % 1000 + 1)
            selector.feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, std::min(piece, stream.size() - at), keep);
        selector.end_copy(keep);
    }
    return out;
}

// Pictures match when their sizes match and every row's words are equal.
bool same_picture(const prnview::PageRaster& a, const prnview::PageRaster& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.words_per_row(), b.row(y))) return false;
    return true;
}

// For each program the whole job is rendered once; each selection must render exactly the chosen
// pages with the same pictures, in job order, so "3-3,1" gives page 1 and then page 3.
TEST(PageSelector, ThePagesChosenPrintAsInTheWholeJob) {
    const char* cases[] = {"2", "1,3", "4-", "-2", "5", "1-5", "2,4-9", "3-3,1"};
    for (const std::string program : {"morvin24", "morvin9", "hzout"}) {
        SCOPED_TRACE(program);
        prnview::ViewSettings settings;
        // morvin24 is viewed as a 24-pin printer and the other two programs as 9-pin printers.
        settings.model = program == "morvin24" ? prnview::PrinterModel::pin24 : prnview::PrinterModel::pin9;
        settings.form_length = 2 * prnview::units_per_inch;
        const std::string whole = program_stream(program, 26);
        const prnview::RenderedJob all = prnview::render_bytes(whole, settings);
        const int pages = count_pages(whole);
        // At least six pages make "4-", "5" and "2,4-9" choose real pages.
        ASSERT_GE(pages, 6);
        // The renderer's page count must equal the form feed count, so page n of the whole job is
        // all.pages[n - 1].
        ASSERT_EQ(all.pages.size(), static_cast<std::size_t>(pages));
        for (const char* ranges_text : cases) {
            SCOPED_TRACE(ranges_text);
            PageRanges ranges;
            ASSERT_TRUE(morvintext::read_page_ranges(ranges_text, ranges));
            std::vector<int> expected;
            for (int page = 1; page <= pages; ++page)
                if (morvintext::in_ranges(ranges, page)) expected.push_back(page);
            const prnview::RenderedJob chosen = prnview::render_bytes(selected(whole, ranges_text), settings);
            ASSERT_EQ(chosen.pages.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(same_picture(chosen.pages[i], all.pages[static_cast<std::size_t>(expected[i] - 1)])) << i;
            // A warning would mean the cut left a broken command in the stream.
            EXPECT_TRUE(chosen.report.warnings.empty());
        }
    }
}

// The end of the job (the closing line spacing after the last page) passes
// whichever pages are chosen, once a copy; no page at all leaves only it.
TEST(PageSelector, TheEndOfEachCopyPasses) {
    const std::string whole = program_stream("morvin24", 10);
    const std::string closing = "\x1b" "3\x24";
    // The job ends with a form feed and then the closing sequence.
    ASSERT_EQ(whole.substr(whole.size() - 4), "\x0C" + closing);
    EXPECT_EQ(selected(whole, "7-9"), closing);
    EXPECT_EQ(selected(whole, "1-99"), whole);
    const std::string second = selected(whole, "2");
    // Two copies give the one-copy output twice, so end_copy starts the page count over for the
    // next copy.
    EXPECT_EQ(selected(whole, "2", 2), second + second);
}

// With two copies, pages_passed adds up across them (pages 2 and 3 twice gives 4, and 99 adds
// nothing), while pages_seen equals the page count of one copy.
TEST(PageSelector, CountsThePagesSeenAndPassed) {
    const std::string whole = program_stream("morvin9", 26);
    const int pages = count_pages(whole);
    ASSERT_GE(pages, 4);
    PageRanges ranges;
    ASSERT_TRUE(morvintext::read_page_ranges("2-3,99", ranges));
    morvintext::PageSelector selector(ranges);
    auto drop = [](const std::uint8_t*, std::size_t) {};
    for (int copy = 0; copy < 2; ++copy) {
        selector.feed(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size(), drop);
        selector.end_copy(drop);
    }
    EXPECT_EQ(selector.pages_seen(), pages);
    EXPECT_EQ(selector.pages_passed(), 4);
}

}  // namespace
