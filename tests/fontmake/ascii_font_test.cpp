// The built-in 8x14 ASCII glyphs that morvin9 and hzout draw.
#include "ascii_font.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Rows = std::array<std::uint8_t, common::ascii_glyph_rows>;

Rows glyph(int code) {
    Rows rows{};
    for (int r = 0; r < common::ascii_glyph_rows; ++r) rows[r] = common::ascii_font[code - 0x20][r];
    return rows;
}

TEST(AsciiFont, KeepsTheFixedGlyphsByteForByte) {
    struct Case {
        int code;
        Rows rows;
    };
    const Case cases[] = {
        {'$', {0x18, 0x18, 0x7C, 0xC6, 0xC2, 0xC0, 0x7C, 0x06, 0x86, 0xC6, 0x7C, 0x18, 0x18, 0x00}},
        {'0', {0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0xC6, 0xC6, 0x7C, 0x00, 0x00, 0x00}},
        {'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
        {'T', {0x00, 0x00, 0x7E, 0x7E, 0x5A, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00}},
        {'_', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x00}},
        {'g', {0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0xCC, 0xCC, 0xCC, 0x7C, 0x0C, 0xCC, 0x78, 0x00}},
        {'|', {0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00}},
        {'~', {0x00, 0x00, 0x76, 0xDC, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(glyph(c.code), c.rows) << "glyph of '" << char(c.code) << "'";
}

// Row 13 lands on the last dot row of a 16-dot line; a dot there would
// touch the line below. Every printable glyph has ink, the space none.
TEST(AsciiFont, EveryGlyphHasInkAndABlankLastRow) {
    EXPECT_EQ(glyph(' '), Rows{});
    for (int code = 0x21; code <= 0x7E; ++code) {
        Rows rows = glyph(code);
        EXPECT_EQ(rows[13], 0) << "row 13 of 0x" << std::hex << code;
        EXPECT_NE(rows, Rows{}) << "blank glyph 0x" << std::hex << code;
    }
}

// Capitals and digits stand on one baseline (rows 2 to 10) so mixed text
// lines up; descenders reach row 12.
TEST(AsciiFont, CapitalsAndDigitsShareRowsTwoToTen) {
    std::string letters = "0123456789ABCDEFGHIJKLMNOPRSTUVWXYZ";  // Q has a tail
    for (char letter : letters) {
        Rows rows = glyph(letter);
        EXPECT_TRUE(rows[0] == 0 && rows[1] == 0 && rows[11] == 0 && rows[12] == 0) << letter;
        EXPECT_NE(rows[2], 0) << letter;
        EXPECT_NE(rows[10], 0) << letter;
    }
    for (char letter : std::string("gjpqy")) EXPECT_NE(glyph(letter)[12], 0) << letter;
}

}  // namespace
