// Which source serves which character, for each kind of cell: rules for box
// drawing, dashes and ellipses, the fonts, close equivalents, substitutes.
#include "glyph_sources.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "synthetic_fonts.h"

namespace {

using common::GlyphSources;
using testing_support::FakePlatform;

/// The rows of column x that hold ink, as a string of '#' and '.'.
std::string column(const std::uint32_t* columns, int x, int rows) {
    std::string out;
    for (int y = 0; y < rows; ++y) out += columns[x] & (1u << (31 - y)) ? '#' : '.';
    return out;
}

/// Row y across the first width columns.
std::string row(const std::uint32_t* columns, int y, int width) {
    std::string out;
    for (int x = 0; x < width; ++x) out += columns[x] & (1u << (31 - y)) ? '#' : '.';
    return out;
}

struct Fonts {
    FakePlatform platform;
    Fonts() {
        platform.write_file("ziku.ext", testing_support::synthetic_extension_font(16));
        platform.write_file("ziku24.ext", testing_support::synthetic_extension_font(24));
        platform.write_file("ziku.half", testing_support::synthetic_half_font(16, 8));
        platform.write_file("ziku24.half", testing_support::synthetic_half_font(24, 24));
        platform.write_file("ziku24.mono", testing_support::synthetic_half_font(24, 12));
    }
    GlyphSources sixteen() {
        GlyphSources g(common::cell16);
        g.use_font(platform, {"ziku.ext"});
        g.use_half_font(platform, {"ziku.half"}, common::narrow16);
        return g;
    }
    GlyphSources twenty_four(const common::NarrowShape& narrow, const char* half) {
        GlyphSources g(common::cell24);
        g.use_font(platform, {"ziku24.ext"});
        g.use_half_font(platform, {half}, narrow);
        return g;
    }
};

// A full-width cell: box drawing by rule; the em dash as one rule across
// the whole cell at the height of the GB2312 dash; the ellipsis as three
// round dots spread evenly; the extension font; a close equivalent drawn
// from the GB2312 font as its full-width form; else the substitute.
TEST(GlyphSources, FullWidthCells) {
    Fonts f;
    GlyphSources g = f.sixteen();
    EXPECT_EQ(row(g.glyph(0x2014).columns.data(), 7, 18), std::string(18, '#'));
    EXPECT_EQ(row(g.glyph(0x2014).columns.data(), 6, 18), std::string(18, '.'));
    EXPECT_EQ(row(g.glyph(0x2026).columns.data(), 7, 18), ".####..####..####.");
    EXPECT_EQ(row(g.glyph(0x2026).columns.data(), 6, 18), "..##....##....##..");
    EXPECT_EQ(row(g.glyph(0x2500).columns.data(), 7, 18), std::string(18, '#'));
    EXPECT_FALSE(g.glyph(0x4E02).substitute);  // the synthetic extension font has it
    EXPECT_EQ(g.glyph(0x2170).gb2312, 0xA3E9);  // small Roman numeral one: a full-width i
    EXPECT_TRUE(g.glyph(0xE000).substitute);    // private use: nothing stands in for it
    EXPECT_TRUE(g.glyph(0x1F600).substitute);   // no equivalent

    GlyphSources g24 = f.twenty_four(common::proportional24, "ziku24.half");
    EXPECT_EQ(row(g24.glyph(0x2015).columns.data(), 11, 24), std::string(24, '#'));
    EXPECT_EQ(row(g24.glyph(0x2026).columns.data(), 11, 24), "..####....####....####..");
}

// A GB2312 pair without a record prints as it always has: by rule, from the
// extension font, or as the substitute; never as an equivalent.
TEST(GlyphSources, PairsWithoutARecordAsBefore) {
    Fonts f;
    GlyphSources g = f.sixteen();
    EXPECT_FALSE(g.glyph_of_pair(0xA8, 0xA1).substitute);  // ā, in the synthetic extension font
    EXPECT_TRUE(g.glyph_of_pair(0xA8, 0xA2).substitute);   // á: not there, and no equivalent taken
    EXPECT_EQ(g.glyph_of_pair(0xA8, 0xA2).gb2312, 0);
    EXPECT_EQ(column(g.glyph_of_pair(0xA9, 0xA6).columns.data(), 8, 16), std::string(16, '#'));  // │
    EXPECT_TRUE(g.glyph_of_pair(0xA2, 0xA1).substitute);  // unassigned
}

// A half-width cell of morvin9 and hzout: nine columns, box drawing by rule
// across all of them, dashes and ellipses by rule, the half-width font in
// the first eight, an ASCII equivalent, else a substitute.
TEST(GlyphSources, HalfWidthCellsOfNineDots) {
    Fonts f;
    GlyphSources g = f.sixteen();
    const common::NarrowGlyph& line = g.narrow(0x2500);
    EXPECT_EQ(line.width, 9);
    EXPECT_EQ(row(line.columns.data(), 7, 9), std::string(9, '#'));
    EXPECT_EQ(column(g.narrow(0x2502).columns.data(), 4, 16), std::string(16, '#'));
    EXPECT_EQ(row(g.narrow(0x2014).columns.data(), 7, 9), std::string(9, '#'));
    EXPECT_EQ(row(g.narrow(0x2013).columns.data(), 7, 9), std::string(9, '#'));
    EXPECT_EQ(row(g.narrow(0x2026).columns.data(), 10, 9), "##.##.##.");
    const common::NarrowGlyph& e = g.narrow(0x00E9);
    EXPECT_FALSE(e.substitute);
    EXPECT_EQ(e.width, 9);
    EXPECT_EQ(column(e.columns.data(), 8, 16), std::string(16, '.'));
    // The upper band's byte of column 1: rows 0 to 7 of the record's column 1.
    const std::string record = testing_support::synthetic_half_record(0x00E9, 16, 8);
    std::uint8_t upper = 0;
    for (int y = 0; y < 8; ++y)
        if (static_cast<unsigned char>(record[static_cast<std::size_t>(y)]) & 0x40) upper |= static_cast<std::uint8_t>(0x80 >> y);
    EXPECT_EQ(e.bytes[1], upper);
    EXPECT_EQ(g.narrow(0x2039).ascii, U'<');   // by transliteration
    EXPECT_EQ(g.narrow(0x2011).ascii, U'-');   // U+2010, its decomposition, is not in the font: its transliteration
    const common::NarrowGlyph& unknown = g.narrow(0x0378);
    EXPECT_TRUE(unknown.substitute);
    EXPECT_EQ(unknown.width, 9);
    EXPECT_EQ(g.substitutes(), 0);  // counted when drawn, by the program
}

// morvin24: proportional cells of the glyph's ink and a blank column each
// side, the dashes and the ellipsis an em (or an en) wide, box drawing half
// a full cell; at fixed pitch every cell 12 columns, ASCII included.
TEST(GlyphSources, HalfWidthCellsOfMorvin24) {
    Fonts f;
    GlyphSources proportional = f.twenty_four(common::proportional24, "ziku24.half");
    const common::NarrowGlyph& e = proportional.narrow(0x00E9);
    EXPECT_EQ(e.width, 6 + 0xE9 % 8 + 2);  // the synthetic ink, and a blank column each side
    EXPECT_EQ(e.columns[0], 0u);
    EXPECT_NE(e.columns[1], 0u);
    EXPECT_EQ(e.columns[static_cast<std::size_t>(e.width - 1)], 0u);
    EXPECT_EQ(proportional.narrow(0x2014).width, 24);
    EXPECT_EQ(proportional.narrow(0x2013).width, 12);
    EXPECT_EQ(proportional.narrow(0x2026).width, 24);
    EXPECT_EQ(row(proportional.narrow(0x2026).columns.data(), 17, 24), "...##......##......##...");
    EXPECT_EQ(proportional.narrow(0x2500).width, 12);
    EXPECT_EQ(row(proportional.narrow(0x2014).columns.data(), 13, 24), std::string(24, '#'));

    GlyphSources mono = f.twenty_four(common::mono24, "ziku24.mono");
    EXPECT_EQ(mono.narrow(U'A').width, 12);
    EXPECT_FALSE(mono.narrow(U'A').substitute);
    EXPECT_EQ(mono.narrow(0x00E9).width, 12);
    EXPECT_EQ(mono.narrow(0x2014).width, 12);
    EXPECT_EQ(row(mono.narrow(0x2026).columns.data(), 17, 12), ".##..##..##.");
    EXPECT_EQ(mono.narrow(0x0378).width, 12);
}

// A combining mark: its record, to be centred over the cell before it; one
// the font lacks is a substitute of its own cell.
TEST(GlyphSources, CombiningMarks) {
    Fonts f;
    GlyphSources g = f.sixteen();
    const common::NarrowGlyph& acute = g.mark(0x0301);
    EXPECT_TRUE(acute.mark);
    EXPECT_LE(acute.ink_first, acute.ink_last);
    EXPECT_EQ(column(acute.columns.data(), acute.ink_first, 16).substr(2), std::string(14, '.'));  // the top rows only
    const common::NarrowGlyph& tilde = g.mark(0x0303);
    EXPECT_FALSE(tilde.mark);
    EXPECT_TRUE(tilde.substitute);
    EXPECT_EQ(tilde.width, 9);
}

// Without a half-width font, equivalents still serve and the substitutes
// the program counts are explained by the missing file.
TEST(GlyphSources, MissingHalfWidthFont) {
    Fonts f;
    GlyphSources g(common::cell16);
    g.use_half_font(f.platform, {"nowhere/ziku.half"}, common::narrow16);
    EXPECT_EQ(g.narrow(0x00E9).ascii, U'e');   // its letter without the accent
    EXPECT_TRUE(g.narrow(0x0416).substitute);  // Ж has no equivalent
    g.count_substitute(3);
    EXPECT_EQ(g.summary(),
              "1 character had no glyph and was printed as a hollow box, on line 3; the font file nowhere/ziku.half "
              "is missing");
}

}  // namespace
