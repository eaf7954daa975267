// Text from today's tools as it lands on paper: the three programs print
// with the default fonts, the virtual printer draws their pages, and the
// layout is measured on the pictures: tables of either column convention
// line up, pinyin takes the room of plain letters, punctuation prints
// without substitutes, and the dash and the ellipsis run unbroken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "default_fonts_machine.h"
#include "print_jobs.h"
#include "stream_interpreter.h"

namespace {

using testing_support::FakePlatform;
using testing_support::read_bytes;

/// Pixels per inch of the pictures: every dot of every program is a whole
/// number of pixels across (120 and 180 dots per inch).
constexpr int resolution = 360;

using Machine = corpus_testing::DefaultFontsMachine;

struct Printed {
    int status = -1;
    std::string stream;
    std::string reports;
};

Printed print(std::string_view program, const std::string& text, std::vector<std::string> options) {
    Machine m;
    m.platform.write_file("text.txt", text);
    std::vector<std::string> args{"program"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("text.txt");
    const int status = testing_support::run_job(program, m.platform, args);
    return {m.platform.finish(status), m.platform.printer, m.platform.reports};
}

prnview::PageRaster first_page(const std::string& stream) {
    prnview::ViewSettings settings;
    settings.resolution = resolution;
    prnview::RenderedJob job = prnview::render_bytes(stream, settings);
    EXPECT_FALSE(job.pages.empty());
    return job.pages.empty() ? prnview::PageRaster(1, 1, resolution, 1) : job.pages.front();
}

/// The rows of a page that hold ink, in runs: one run per printed line,
/// as every program leaves a gap between its lines.
struct Band {
    int top, bottom;  // rows, both included
};

bool row_has_ink(const prnview::PageRaster& page, int y) {
    const std::uint32_t* words = page.row(y);
    for (int w = 0; w < page.words_per_row(); ++w)
        if (words[w] != 0) return true;
    return false;
}

std::vector<Band> bands_of(const prnview::PageRaster& page) {
    std::vector<Band> bands;
    for (int y = 0; y < page.height(); ++y) {
        if (!row_has_ink(page, y)) continue;
        if (!bands.empty() && bands.back().bottom == y - 1)
            bands.back().bottom = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

/// The longest run of ink across a row.
int longest_run(const prnview::PageRaster& page, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < page.width(); ++x) {
        run = page.black(x, y) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

/*
 * The vertical rules of the first table on the page: the x positions where
 * ink runs from the table's top border down to its bottom border through
 * every line between, counted as rules (neighbouring columns of ink are one
 * rule). The top border is the first line holding a horizontal line an
 * inch long; the table goes on while the lines follow one another at the
 * line pitch (a blank line ends it). Within the border lines only the half
 * toward the table counts.
 */
int table_rules(const prnview::PageRaster& page) {
    const std::vector<Band> bands = bands_of(page);
    std::size_t first = 0;
    while (first < bands.size()) {
        bool border = false;
        for (int y = bands[first].top; y <= bands[first].bottom && !border; ++y)
            border = longest_run(page, y) >= resolution;
        if (border) break;
        ++first;
    }
    if (first + 2 >= bands.size()) return 0;
    const int pitch = bands[first + 1].top - bands[first].top;
    std::size_t last = first + 1;
    while (last + 1 < bands.size() && bands[last + 1].top - bands[last].top <= pitch + 1) ++last;
    int rules = 0;
    bool in_rule = false;
    for (int x = 0; x < page.width(); ++x) {
        bool through = true;
        for (std::size_t b = first; b <= last && through; ++b) {
            const Band& band = bands[b];
            const int middle = (band.top + band.bottom) / 2;
            const int from = b == first ? middle + 2 : band.top;
            const int to = b == last ? middle - 2 : band.bottom;
            for (int y = from; y <= to && through; ++y) through = page.black(x, y);
        }
        if (through && !in_rule) ++rules;
        in_rule = through;
    }
    return rules;
}

const std::string data = TEST_DATA_DIR;

struct Layout {
    const char* program;
    std::vector<std::string> options;
};
const Layout fixed_pitch[] = {{"morvin9", {}}, {"hzout", {}}, {"morvin24", {"/mono"}}};

// A table made for either column convention, with Chinese, pinyin and Greek
// in its cells, lines up on the page: all four of its rules are single
// straight lines from border to border, in UTF-8 with either convention
// (chosen by the text itself) and in GB2312 (its own convention). So do
// the tables of the test corpus, drawn in a UTF-8 terminal, whose two outer
// rules run through. The wrong convention breaks them.
TEST(PrintedLayout, TablesLineUpInEitherConvention) {
    struct Table {
        const char* file;
        std::vector<std::string> options;
        int rules;
    } tables[] = {
        {"table-narrow.utf8.txt", {}, 4},
        {"table-wide.utf8.txt", {}, 4},
        {"table-wide.gb2312.txt", {}, 4},
        {"tables.utf8.txt", {}, 2},
        {"table-narrow.utf8.txt", {"/aw=1"}, 4},
        {"table-wide.utf8.txt", {"/aw=2"}, 4},
    };
    for (const Layout& layout : fixed_pitch) {
        for (const Table& table : tables) {
            SCOPED_TRACE(std::string(layout.program) + " " + table.file +
                         (table.options.empty() ? "" : " " + table.options.front()));
            std::vector<std::string> options = layout.options;
            options.insert(options.end(), table.options.begin(), table.options.end());
            const Printed p = print(layout.program, read_bytes(data + "/" + table.file), options);
            ASSERT_EQ(p.status, 0);
            EXPECT_EQ(p.reports, "");
            EXPECT_EQ(table_rules(first_page(p.stream)), table.rules);
        }
        // Under the other convention only the left rule runs through.
        SCOPED_TRACE(layout.program);
        std::vector<std::string> wrong = layout.options;
        wrong.push_back("/aw=2");
        EXPECT_EQ(table_rules(first_page(print(layout.program, read_bytes(data + "/table-narrow.utf8.txt"), wrong).stream)),
                  1);
        wrong.back() = "/aw=1";
        EXPECT_EQ(table_rules(first_page(print(layout.program, read_bytes(data + "/table-wide.utf8.txt"), wrong).stream)),
                  1);
    }
}

/// The first and last column of ink on the page.
std::pair<int, int> ink_columns(const prnview::PageRaster& page) {
    int first = page.width(), last = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.black(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// "Zhōngguó" takes the room of "Zhongguo": the same in the 9-pin programs,
// at most 15% more in morvin24's proportional letters. A bar after the word
// marks where it ends.
TEST(PrintedLayout, PinyinTakesTheRoomOfPlainLetters) {
    for (const char* program : {"morvin9", "hzout", "morvin24"}) {
        SCOPED_TRACE(program);
        const auto plain = ink_columns(first_page(print(program, "Zhongguo|", {"/np"}).stream));
        const auto pinyin = ink_columns(first_page(print(program, "Zh\xC5\x8Dnggu\xC3\xB3|", {"/np"}).stream));
        const int plain_width = plain.second - plain.first, pinyin_width = pinyin.second - pinyin.first;
        ASSERT_GT(plain_width, 0);
        if (std::string(program) == "morvin24")
            EXPECT_LE(pinyin_width * 100, plain_width * 115);
        else
            EXPECT_EQ(pinyin_width, plain_width);
    }
}

// A letter and its accent written apart print as the letter with its accent.
TEST(PrintedLayout, DecomposedAccentsPrintAsTheComposedLetter) {
    for (const programs::Program& program : programs::program_table()) {
        SCOPED_TRACE(program.name);
        const Printed decomposed = print(program.name, "cafe\xCC\x81 Zho\xCC\x84ng", {});
        const Printed composed = print(program.name, "caf\xC3\xA9 Zh\xC5\x8Dng", {});
        EXPECT_EQ(decomposed.status, 0);
        EXPECT_TRUE(decomposed.stream == composed.stream);
    }
}

// The punctuation of today's text (U+2010 hyphens come from man) prints
// without substitutes, in every program and under every convention.
TEST(PrintedLayout, PunctuationPrintsWithoutSubstitutes) {
    const std::string punctuation =
        "\xE2\x80\x90 \xE2\x80\x91 \xE2\x80\x92 \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\x95 \xE2\x80\x98 \xE2\x80\x99 "
        "\xE2\x80\x9A \xE2\x80\x9C \xE2\x80\x9D \xE2\x80\x9E \xE2\x80\xA6 \xC2\xB7 \xC2\xB0 \xE2\x80\xB2 "
        "\xE2\x80\xB3 \xE2\x80\xB9 \xE2\x80\xBA \xE2\x82\xAC \xE2\x84\xA2 \xC2\xBD \xE2\x89\xA4 \xE2\x89\xA5 "
        "\xE2\x89\xA0 \xC2\xB1 \xC3\x97 \xC3\xB7 \xE2\x86\x92 \xE2\x86\x90\n";
    for (const Layout& layout : {Layout{"morvin9", {}}, Layout{"hzout", {}}, Layout{"morvin24", {}},
                                 Layout{"morvin24", {"/mono"}}}) {
        for (const char* width : {"/aw=auto", "/aw=1", "/aw=2"}) {
            SCOPED_TRACE(std::string(layout.program) + " " + width);
            std::vector<std::string> options = layout.options;
            options.push_back(width);
            const Printed p = print(layout.program, punctuation, options);
            EXPECT_EQ(p.status, 0);
            EXPECT_EQ(p.reports, "");
        }
    }
}

/// The runs of ink along row y: where each begins and how long it is.
std::vector<std::pair<int, int>> runs_along(const prnview::PageRaster& page, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < page.width(); ++x) {
        if (!page.black(x, y)) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

// "——" prints as one unbroken rule two cells long, and "……" as six dots
// evenly spaced across its two cells, in full-width cells (as Chinese text
// sets them by default) and in half-width ones (/aw=1).
TEST(PrintedLayout, DashAndEllipsisPairsRunUnbroken) {
    for (const Layout& layout : {Layout{"morvin9", {}}, Layout{"hzout", {}}, Layout{"morvin24", {}},
                                 Layout{"morvin24", {"/mono"}}}) {
        for (const char* width : {"/aw=auto", "/aw=1"}) {
            SCOPED_TRACE(std::string(layout.program) + " " + width);
            std::vector<std::string> options = layout.options;
            options.push_back(width);
            options.push_back("/np");
            const prnview::PageRaster dash = first_page(print(layout.program, "\xE2\x80\x94\xE2\x80\x94", options).stream);
            const auto [left, right] = ink_columns(dash);
            bool one_rule = false;
            for (int y = 0; y < dash.height() && !one_rule; ++y) {
                const auto runs = runs_along(dash, y);
                one_rule = runs.size() == 1 && runs[0].first == left && runs[0].first + runs[0].second - 1 == right;
            }
            EXPECT_TRUE(one_rule);

            const prnview::PageRaster dots = first_page(print(layout.program, "\xE2\x80\xA6\xE2\x80\xA6", options).stream);
            std::vector<std::pair<int, int>> most;
            for (int y = 0; y < dots.height(); ++y) {
                auto runs = runs_along(dots, y);
                if (runs.size() > most.size()) most = runs;
            }
            ASSERT_EQ(most.size(), 6u);
            for (std::size_t i = 2; i < most.size(); ++i)
                EXPECT_NEAR(most[i].first - most[i - 1].first, most[1].first - most[0].first, 1) << i;
        }
    }
}

}  // namespace
