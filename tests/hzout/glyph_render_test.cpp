// Drawing characters into the bands: ziku records turned into columns,
// ascii_font glyphs, tabs and blank cells.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ascii_font.h"
#include "byte_compare.h"
#include "fake_platform.h"
#include "gb2312.h"
#include "hzout_test_support.h"
#include "job.h"
#include "synthetic_fonts.h"

namespace {

using namespace std::string_literals;

using hzout_test::Bands;
using testing_support::bytes;

/// A job with cleared bands of the default width (883) and a font in memory.
struct DrawJob {
    explicit DrawJob(const std::string& font = testing_support::synthetic_ziku(), int width = 883) {
        job = std::make_unique<hzout::Job>(platform);
        job->bitmap_width = width;
        job->upper_band = platform.allocate(static_cast<std::size_t>(width));
        job->lower_band = platform.allocate(static_cast<std::size_t>(width));
        auto block = std::make_unique<std::uint8_t[]>(font.size() + 16);
        std::memcpy(block.get(), font.data(), font.size());
        job->font = common::FontBlock(std::move(block), font.size());
        job->dot_column = 72;
    }
    std::string upper() const {
        return {reinterpret_cast<const char*>(job->upper_band.get()), static_cast<std::size_t>(job->bitmap_width)};
    }
    std::string lower() const {
        return {reinterpret_cast<const char*>(job->lower_band.get()), static_cast<std::size_t>(job->bitmap_width)};
    }

    testing_support::FakePlatform platform;
    std::unique_ptr<hzout::Job> job;
};

std::string record_with(std::initializer_list<std::pair<int, int>> set_bytes) {
    std::string r(32, '\0');
    for (auto [i, v] : set_bytes) r[static_cast<std::size_t>(i)] = static_cast<char>(v);
    return r;
}

// The row and column bits of a ziku record land on the right dot.
TEST(GlyphRender, ZikuRecordRowsBecomeColumns) {
    struct Case {
        const char* name;
        std::string record;
        std::string upper;  // bands at x .. x + 17
        std::string lower;
    };
    const std::string none(18, '\0');
    const Case cases[] = {
        {"top row full", record_with({{0, 0xFF}, {1, 0xFF}}), std::string(16, '\x80') + "\0\0"s, none},
        {"bottom row full", record_with({{30, 0xFF}, {31, 0xFF}}), none, std::string(16, '\x01') + "\0\0"s},
        {"row 0 column 0", record_with({{0, 0x80}}), "\x80" + std::string(17, '\0'), none},
        {"row 7 column 15", record_with({{15, 0x01}}), std::string(15, '\0') + "\x01" + "\0\0"s, none},
        {"row 8 column 8", record_with({{17, 0x80}}), none, std::string(8, '\0') + "\x80" + std::string(9, '\0')},
        {"row 9 column 10", record_with({{19, 0x20}}), none, std::string(10, '\0') + "\x40" + std::string(7, '\0')},
        {"column 0 full",
         record_with({{0, 0x80}, {2, 0x80}, {4, 0x80}, {6, 0x80}, {8, 0x80}, {10, 0x80}, {12, 0x80}, {14, 0x80},
                      {16, 0x80}, {18, 0x80}, {20, 0x80}, {22, 0x80}, {24, 0x80}, {26, 0x80}, {28, 0x80}, {30, 0x80}}),
         "\xFF" + std::string(17, '\0'), "\xFF" + std::string(17, '\0')},
        {"all set", std::string(32, '\xFF'), std::string(16, '\xFF') + "\0\0"s, std::string(16, '\xFF') + "\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawJob d(hzout_test::font_with_record(658, c.record));
        hzout::draw_character(*d.job, 0xB0, 0xA1);
        EXPECT_EQ(d.job->dot_column, 90);
        EXPECT_BYTES(std::string(72, '\0') + c.upper + std::string(883 - 90, '\0'), d.upper());
        EXPECT_BYTES(std::string(72, '\0') + c.lower + std::string(883 - 90, '\0'), d.lower());
    }
}

// Each pair finds its own record: first and last of each stored block.
TEST(GlyphRender, PairsFindTheirRecords) {
    const std::pair<int, int> pairs[] = {{0xA1, 0xA1}, {0xA2, 0xA1}, {0xA7, 0xFE}, {0xB0, 0xA1},
                                         {0xD7, 0xF9}, {0xD8, 0xA1}, {0xF7, 0xFE}};
    for (auto [lead, trail] : pairs) {
        SCOPED_TRACE(lead * 256 + trail);
        DrawJob d;
        d.job->dot_column = 0;
        hzout::draw_character(*d.job, lead, trail);
        Bands b(883);
        b.ziku(0, testing_support::synthetic_record16(common::glyph_index(lead, trail)));
        EXPECT_BYTES(b.upper, d.upper());
        EXPECT_BYTES(b.lower, d.lower());
    }
}

// Drawing ORs into the bands; it never clears what is there.
TEST(GlyphRender, GlyphsAddToWhatIsDrawn) {
    DrawJob d(hzout_test::font_with_record(0, record_with({{0, 0x80}})));
    hzout::draw_character(*d.job, 'A', hzout::single_byte);
    d.job->dot_column = 72;
    hzout::draw_character(*d.job, 0xA1, 0xA1);
    Bands b(883);
    b.ascii(72, 'A');
    b.dot(0, 72);
    EXPECT_BYTES(b.upper, d.upper());
    EXPECT_BYTES(b.lower, d.lower());
}

// The letter A, drawn on cleared bands, column by column.
TEST(GlyphRender, LetterAColumns) {
    DrawJob d;
    d.job->dot_column = 100;
    hzout::draw_character(*d.job, 'A', hzout::single_byte);
    EXPECT_EQ(d.job->dot_column, 109);
    EXPECT_BYTES(bytes({0x03, 0x07, 0x0C, 0x18, 0x0C, 0x07, 0x03, 0x00, 0x00}), d.upper().substr(100, 9));
    EXPECT_BYTES(bytes({0xF0, 0xF0, 0x80, 0x80, 0x80, 0xF0, 0xF0, 0x00, 0x00}), d.lower().substr(100, 9));
    EXPECT_EQ(d.upper().substr(0, 100) + d.upper().substr(109), std::string(883 - 9, '\0'));
    EXPECT_EQ(d.lower().substr(0, 100) + d.lower().substr(109), std::string(883 - 9, '\0'));
}

// Every ASCII glyph sits one row below the top of the line: rows 0-6 in
// the upper band from 0x40 down, rows 7-13 in the lower band from 0x80.
TEST(GlyphRender, AsciiGlyphsOneRowDown) {
    for (int code = 0x21; code <= 0x7E; ++code) {
        SCOPED_TRACE(code);
        DrawJob d;
        hzout::draw_character(*d.job, code, hzout::single_byte);
        EXPECT_EQ(d.job->dot_column, 81);
        std::string upper(883, '\0'), lower(883, '\0');
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 8; ++c)
                if (common::ascii_font[code - 0x20][r] & (0x80 >> c)) {
                    if (r < 7) upper[static_cast<std::size_t>(72 + c)] |= static_cast<char>(0x40 >> r);
                    else lower[static_cast<std::size_t>(72 + c)] |= static_cast<char>(0x80 >> (r - 7));
                }
        EXPECT_BYTES(upper, d.upper());
        EXPECT_BYTES(lower, d.lower());
    }
}

// Codes without a glyph take the cell of their kind and draw nothing, even
// from a font whose every byte is set (a record read in error would show).
TEST(GlyphRender, CodesWithoutAGlyph) {
    struct Case {
        int code;
        int second;
        int advance;
    };
    // Single bytes without a glyph are blank cells; pairs without a record
    // take the substitute (this job has no ziku.ext, so row 8 does too).
    const Case cases[] = {
        {0x20, 0, 9}, {0x00, 0, 9}, {0x0D, 0, 9}, {0x0C, 0, 9}, {0x1B, 0, 9}, {0x7F, 0, 9}, {0x80, 0, 9},
        {0xA1, 0, 9},  // a lead byte with a second byte of 0 counts as a single byte
        {0xFF, 0, 9},
        {0xA8, 0xA1, 18}, {0xAF, 0xFE, 18}, {0xF8, 0xA1, 18}, {0xFE, 0xFE, 18}, {0xFF, 0xFF, 18},
        {0xB0, 0xA0, 18}, {0xB0, 0xFF, 18}, {0xF7, 0xFF, 18}, {0xB0, 0x0A, 18}, {0xA1, 0x01, 18},
        {0xB0, hzout::end_of_text, 18},
    };
    const std::string full_font(237632, '\xFF');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 256 + c.second);
        DrawJob d(full_font);
        hzout::draw_character(*d.job, c.code, c.second);
        EXPECT_EQ(d.job->dot_column, 72 + c.advance);
        hzout_test::Bands expected(883);
        if (c.advance == 18) expected.cell(72, testing_support::substitute_columns16());
        EXPECT_EQ(d.upper(), expected.upper);
        EXPECT_EQ(d.lower(), expected.lower);
    }
}

// Tab stops every 72 dots from the buffers' left edge, at least 10 dots on.
TEST(GlyphRender, TabsGoToTheNextStop) {
    const std::pair<int, int> cases[] = {{0, 72},    {62, 72},   {63, 144},  {72, 144},  {126, 144},
                                         {134, 144}, {135, 216}, {864, 936}, {873, 936}};
    for (auto [from, to] : cases) {
        SCOPED_TRACE(from);
        DrawJob d;
        d.job->dot_column = from;
        hzout::draw_character(*d.job, '\t', hzout::single_byte);
        EXPECT_EQ(d.job->dot_column, to);
        EXPECT_EQ(d.upper(), std::string(883, '\0'));
    }
}

// Near the right edge only the columns inside the bands are drawn.
TEST(GlyphRender, GlyphsAreCutAtTheBandsEdge) {
    DrawJob d(std::string(237632, '\xFF'), 40);
    d.job->dot_column = 35;
    hzout::draw_character(*d.job, 0xB0, 0xA1);
    EXPECT_EQ(d.job->dot_column, 53);
    EXPECT_EQ(d.upper(), std::string(35, '\0') + std::string(5, '\xFF'));
    d.job->dot_column = 38;
    hzout::draw_character(*d.job, 'W', hzout::single_byte);
    d.job->dot_column = 60;
    hzout::draw_character(*d.job, 'W', hzout::single_byte);
    hzout::draw_character(*d.job, 0xB0, 0xA1);
    EXPECT_EQ(d.job->dot_column, 87);
}

}  // namespace
