// Drawing characters into the line, one at a time.
#include <gtest/gtest.h>

#include <string>

#include "byte_compare.h"
#include "fake_platform.h"
#include "gb2312.h"
#include "ascii_width_table.h"
#include "job.h"
#include "morvin24_test_support.h"
#include "synthetic_fonts.h"

namespace {

using morvin24::Job;

// A job at the normal size with the synthetic fonts, ziku24.2 cut after
// second_font_records records plus a part of the next one.
struct Drawing {
    testing_support::FakePlatform platform;
    // Declared after platform, so the platform exists before the job is built on it.
    Job job{platform};

    // Each record is 72 bytes, 24 columns of 3 bytes; the default 3008 records make 216576 bytes,
    // the length below which setup calls ziku24.2 damaged.
    explicit Drawing(int second_font_records = 3008) {
        std::string first = testing_support::synthetic_ziku24_1();
        // The extra 40 bytes leave a part record after the cut: Drawing(10) keeps 10 × 72 + 40 =
        // 760 bytes, which is records 4418 to 4427 plus 40 bytes of 4428. substr stops at the
        // string's end, so a length past it keeps the whole file.
        std::string second = testing_support::synthetic_ziku24_2().substr(0, second_font_records * 72 + 40);
        platform.write_file("ziku24.1", first);
        platform.write_file("ziku24.2", second);
        // An EXPECT failure here marks the test failed, but the constructor goes on and the job
        // keeps whatever was loaded.
        EXPECT_EQ(common::load_whole_file(platform, "ziku24.1", morvin24::first_font_bytes, job.first_font),
                  common::LoadResult::loaded);
        // ziku24.2 is handed over as an open file rather than loaded into memory as ziku24.1 is.
        job.second_font_file = platform.open_binary("ziku24.2");
    }

    // The drawn columns 0 to dot_column - 1 of the normal-size band.
    std::string band() {
        // Each drawn column holds 3 bytes, so a dot_column of 24 gives 72 bytes, one whole record.
        return std::string(reinterpret_cast<const char*>(job.line_bitmap.band(0)),
                           static_cast<std::size_t>(job.dot_column) * 3);
    }
};

// Records run 94 per row: 0xA7 0xFE is 6 × 94 + 93 = 657, and the hanzi row 0xB0 follows at 658.
// So 0xD7 0xFE is 658 + 39 × 94 + 93 = 4417, the last of ziku24.1's 4418 records, and 0xF7 0xFE is
// 7425.
TEST(GlyphRender, PairsTakeTheirOwnRecord) {
    struct {
        const char* name;
        int lead, trail;
        int record;
    } cases[] = {
        {"first symbol", 0xA1, 0xA1, 0},
        {"last of row 7", 0xA7, 0xFE, 657},
        {"first level-1 hanzi", 0xB0, 0xA1, 658},
        {"last record of ziku24.1", 0xD7, 0xFE, 4417},
        {"first record of ziku24.2", 0xD8, 0xA1, 4418},
        {"last record of a full ziku24.2", 0xF7, 0xFE, 7425},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Drawing, so its glyph starts at column 0 and band() holds that
        // glyph alone.
        Drawing d;
        morvin24::draw_character(d.job, c.lead, c.trail);
        EXPECT_EQ(d.job.dot_column, 24);
        EXPECT_BYTES(testing_support::synthetic_record24(c.record), d.band());
    }
}

TEST(GlyphRender, RecordsPastTheEndOfZiku24_2AreBlank) {
    Drawing d(10);  // records 4418 to 4427, and 40 bytes of 4428
    // 0xA1 + 9 is record 4427, the last whole one; 0xA1 + 10 is the cut record 4428, and 0xA1 + 11
    // lies past the file.
    morvin24::draw_character(d.job, 0xD8, 0xA1 + 9);
    morvin24::draw_character(d.job, 0xD8, 0xA1 + 10);
    morvin24::draw_character(d.job, 0xD8, 0xA1 + 11);
    // Both missing records still take 24 columns and draw blank: 2 × 72 = 144 zero bytes. The part
    // record is not drawn in part.
    EXPECT_BYTES(testing_support::synthetic_record24(4427) + std::string(144, '\0'), d.band());
}

// ASCII uses the glyph of its full-width form in row 0xA3, at byte + 0x80 ('A' 0x41 becomes 0xC1),
// and keeps only width columns from first_column on.
TEST(GlyphRender, AsciiIsDrawnFromItsFullWidthGlyph) {
    struct {
        const char* name;
        int b1, b2;
        int width;
        int first_column;  // 0-based glyph column drawn first
    } cases[] = {
        {"A", 'A', 0, 18, 3},
        {"full-width A draws as A", 0xA3, 0xC1, 18, 3},
        {"i", 'i', 0, 9, 8},
        {"at sign", '@', 0, 23, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        morvin24::draw_character(d.job, c.b1, c.b2);
        EXPECT_EQ(d.job.dot_column, c.width);
        // For 'A' this is glyph_index(0xA3, 0xC1), and the expected band is that record's columns
        // 3 to 20, bytes 9 to 62.
        int record = common::glyph_index(0xA3, (c.b2 ? c.b2 : c.b1 + 0x80));
        EXPECT_BYTES(testing_support::synthetic_record24(record).substr(c.first_column * 3, c.width * 3), d.band());
    }
}

// A space takes 12 columns (5 to 17). A tab goes to the next multiple of 48, so 47 goes to 48 but
// 48 goes to 96. Control bytes, 0x7F and 0x80 take a space's room. None of them draws ink.
TEST(GlyphRender, SpacesTabsAndBytesWithoutGlyph) {
    struct {
        const char* name;
        int start;
        int b1, b2;
        int end;
    } cases[] = {
        {"space", 5, ' ', 0, 17},
        {"tab from 0", 0, '\t', 0, 48},
        {"tab from 47", 47, '\t', 0, 48},
        {"tab from 48", 48, '\t', 0, 96},
        {"control byte: room of a space", 0, 0x01, 0, 12},
        {"0x7F: room of a space", 0, 0x7F, 0, 12},
        {"0x80: room of a space", 0, 0x80, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.job.dot_column = c.start;
        morvin24::draw_character(d.job, c.b1, c.b2);
        EXPECT_EQ(d.job.dot_column, c.end);
        // band() covers the columns before start too, so the whole line up to end must stay blank.
        EXPECT_EQ(d.band(), std::string(static_cast<std::size_t>(c.end) * 3, '\0'));
    }
}

TEST(GlyphRender, LargeSizeDoublesEveryDot) {
    // 0x81 is 1000 0001, and doubling each bit gives 1100 0000 0000 0011. The top bit goes to
    // upper (0xC0) and the bottom bit to lower (0x03).
    const morvin24::StretchedByte s = morvin24::stretch_byte(0x81);
    EXPECT_EQ(s.upper, 0xC0);
    EXPECT_EQ(s.lower, 0x03);
    for (int b = 0; b < 256; ++b) {
        std::uint8_t upper = 0, lower = 0;
        // The test helper's own doubling is the reference for all 256 byte values.
        morvin24_test::doubled(static_cast<std::uint8_t>(b), upper, lower);
        EXPECT_EQ(morvin24::stretch_byte(static_cast<std::uint8_t>(b)).upper, upper) << b;
        EXPECT_EQ(morvin24::stretch_byte(static_cast<std::uint8_t>(b)).lower, lower) << b;
    }

    Drawing d;
    d.job.char_size = morvin24::CharSize::large;
    morvin24::draw_character(d.job, 0xB0, 0xA1);
    EXPECT_EQ(d.job.dot_column, 24);
    const std::string record = testing_support::synthetic_record24(658);
    for (int column = 0; column < 24; ++column) {
        for (int i = 0; i < 3; ++i) {
            morvin24::StretchedByte expected = morvin24::stretch_byte(static_cast<std::uint8_t>(record[column * 3 + i]));
            // Large glyphs keep 24 columns, but glyph byte i fills bitmap rows 2i and 2i + 1, six
            // rows in all.
            EXPECT_EQ(d.job.line_bitmap.at(2 * i, column), expected.upper);
            EXPECT_EQ(d.job.line_bitmap.at(2 * i + 1, column), expected.lower);
        }
    }
}


// Half-width cells: proportional from ziku24.half, its ink and a blank
// column each side; at fixed pitch 12 columns from ziku24.mono, ASCII too,
// and the full-width row takes its whole 24 columns. At the large size a
// half-width glyph is stretched as ASCII is, in the same columns.
struct HalfWidthDrawing : Drawing {
    // Both half fonts are written, but only the one chosen by mono is handed to use_half_font,
    // together with its matching layout.
    explicit HalfWidthDrawing(bool mono) {
        job.settings.mono = mono;
        platform.write_file("ziku24.half", testing_support::synthetic_half_font(24, 24));
        platform.write_file("ziku24.mono", testing_support::synthetic_half_font(24, 12));
        if (mono)
            job.glyphs.use_half_font(platform, {"ziku24.mono"}, common::mono24);
        else
            job.glyphs.use_half_font(platform, {"ziku24.half"}, common::proportional24);
    }
};

TEST(GlyphRender, HalfWidthCells) {
    const std::string e_record = testing_support::synthetic_half_record(0x00E9, 24, 24);
    // 0xE9 % 8 is 1, so the ink is 7 columns and the cell is 7 + 2 = 9.
    const int ink = 6 + 0xE9 % 8;  // the synthetic glyph's ink columns, from column 4
    HalfWidthDrawing proportional(false);
    morvin24::draw_narrow_character(proportional.job, common::narrow_character_base + 0xE9);
    EXPECT_EQ(proportional.job.dot_column, ink + 2);
    // Each blank column is 3 zero bytes; the ink starts at byte 12 of the record, which is column
    // 4 × 3.
    EXPECT_BYTES(std::string(3, '\0') + e_record.substr(12, static_cast<std::size_t>(3 * ink)) + std::string(3, '\0'),
                 proportional.band());
    // unit_width gives the same 9 columns the drawing used, so measuring and drawing agree.
    EXPECT_EQ(morvin24::unit_width(proportional.job, common::narrow_character_base + 0xE9), ink + 2);

    HalfWidthDrawing mono(true);
    morvin24::draw_narrow_character(mono.job, common::narrow_character_base + 0xE9);
    morvin24::draw_character(mono.job, 'A', 0);
    EXPECT_EQ(mono.job.dot_column, 24);
    EXPECT_BYTES(testing_support::synthetic_half_record(0x00E9, 24, 12) + testing_support::synthetic_half_record('A', 24, 12),
                 mono.band());
    EXPECT_EQ(morvin24::character_width(mono.job, 'i'), 12);
    morvin24::draw_character(mono.job, 0xA3, 0xC1);  // full-width A: the whole record
    // 24 + 24 = 48, since fixed pitch leaves a full-width record its 24 columns.
    EXPECT_EQ(mono.job.dot_column, 48);

    HalfWidthDrawing large(false);
    large.job.char_size = morvin24::CharSize::large;
    morvin24::draw_narrow_character(large.job, common::narrow_character_base + 0xE9);
    // The large size does not widen the cell: it is still 9 columns.
    EXPECT_EQ(large.job.dot_column, ink + 2);
    const auto top = static_cast<std::uint8_t>(e_record[12]);  // the first ink column's top byte
    const morvin24::StretchedByte s = morvin24::stretch_byte(top);
    // Column 1 is the first ink column, after the blank column 0; rows 0 and 1 hold the doubled
    // top byte.
    EXPECT_EQ(large.job.line_bitmap.at(0, 1), s.upper);
    EXPECT_EQ(large.job.line_bitmap.at(1, 1), s.lower);
}

// A combining mark adds its ink, centred, to the character before it and
// takes no room.
TEST(GlyphRender, CombiningMarkOverTheCharacterBefore) {
    // At fixed pitch 'x' fills 12 columns, so the 12-column mark record lines up with it byte for
    // byte.
    HalfWidthDrawing d(true);
    morvin24::draw_character(d.job, 'x', 0);
    const std::string before = d.band();
    morvin24::draw_combining_mark(d.job, common::combining_mark_base + 0x0301);
    EXPECT_EQ(d.job.dot_column, 12);
    const std::string after = d.band();
    const std::string mark = testing_support::synthetic_half_record(0x0301, 24, 12);
    // Each byte afterwards is the OR of the byte before and the mark's byte, so the mark adds ink
    // and clears none.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(after[i]),
                  static_cast<unsigned char>(before[i]) | static_cast<unsigned char>(mark[i]))
            << i;
}

}  // namespace
