// Fitting glyphs and the fitted files: bitmap emboldening, row merging and
// enlarging, the half-width files from small BDF fonts, further sources,
// and the command lines of the fitted kinds.
#include "bdf_fixture.h"
#include "font_records.h"
#include "fontmake_run.h"
#include "glyph_fit.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace fontmake_testing;
using fontmake::RawGlyph;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

RawGlyph raw(const std::vector<std::string>& picture, int top) {
    RawGlyph g;
    g.height = static_cast<int>(picture.size());
    g.width = static_cast<int>(picture[0].size());
    g.top = top;
    g.dots.assign(std::size_t(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (picture[y][x] == '#') g.set(y, x);
    return g;
}

std::vector<std::string> picture_of(const RawGlyph& g) {
    std::vector<std::string> rows(static_cast<std::size_t>(g.height), std::string(static_cast<std::size_t>(g.width), '.'));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.dot(y, x)) rows[y][x] = '#';
    return rows;
}

TEST(GlyphFit, WideningKeepsTheGapBetweenStrokes) {
    // Strokes two apart keep a one-dot gap; a lone stroke gets two dots.
    RawGlyph g = raw({"#.#...#.", "#.#...#."}, 2);
    EXPECT_EQ(picture_of(fontmake::widen_bitmap(g)), (std::vector<std::string>{"#.##..##.", "#.##..##."}));
    EXPECT_EQ(picture_of(fontmake::widen_bitmap(g, false)), (std::vector<std::string>{"#.##..##", "#.##..##"}));
}

TEST(GlyphFit, MergingTakesARepeatedRowNearTheMiddle) {
    // An "o" of six rows standing on the baseline (top 6): its straight
    // sides repeat, one of those rows goes, the glyph is a row shorter.
    RawGlyph o = raw({".##.", "#..#", "#..#", "#..#", "#..#", ".##."}, 6);
    ASSERT_TRUE(fontmake::merge_closest_rows(o, -1, 6));
    EXPECT_EQ(o.top, 5);
    EXPECT_EQ(picture_of(o), (std::vector<std::string>{".##.", "#..#", "#..#", "#..#", ".##."}));
    // Rows that differ are merged with the dots of both.
    RawGlyph s = raw({"###", "#..", "..#", "###"}, 4);
    ASSERT_TRUE(fontmake::merge_closest_rows(s, -1, 4));
    EXPECT_EQ(s.height, 3);
    RawGlyph blank = raw({"...", "..."}, 2);
    EXPECT_FALSE(fontmake::merge_closest_rows(blank, -1, 2));
}

TEST(GlyphFit, EnlargingDoublesEverySecondRowAndColumn) {
    RawGlyph g = raw({"#.", ".#"}, 2);
    g.advance = 2;
    RawGlyph big = fontmake::enlarge_bitmap(g);
    EXPECT_EQ(picture_of(big), (std::vector<std::string>{"#..", ".##", ".##"}));
    EXPECT_EQ(big.advance, 3);
    EXPECT_EQ(big.top, 3);
}

/// A Unicode bitmap font of 16 dots (ascent 14) with characters of one
/// column and of two: é, ═ (drawn by rule), 中 and 體 (two columns), the
/// combining acute accent and an ASCII A.
BdfFont one_column_font(int size) {
    BdfFont font;
    font.pixel_size = size;
    font.ascent = size - 2;
    font.registry = "ISO10646";
    font.encoding = "1";
    font.glyphs = {
        {'A', {".#.", "#.#", "###", "#.#"}, 2, 0, size / 2},
        {0x00E9, {".#.", "###", "#..", "###"}, 2, 0, size / 2},  // é
        {0x0301, {"#"}, 3, 8, 0},                                // combining acute
        {0x2550, {"########"}, 0, 4, size / 2},                   // ═
        {0x4E2D, {"#"}, 0, 0, 0},                                // 中
        {0x9AD4, {"#"}, 0, 0, 0},                                // 體
    };
    return font;
}

/// The same with the letters whose lines fontmake measures, unifont-like:
/// lowercase 8 rows high, capitals 10, strokes a dot wide.
BdfFont font_with_letters() {
    BdfFont font = one_column_font(16);
    for (const char* p = "acemnorsuvwxz"; *p; ++p)
        font.glyphs.push_back({static_cast<unsigned>(*p), std::vector<std::string>(8, "#..#"), 2, 0, 8});
    for (const char* p = "HIEN"; *p; ++p)
        font.glyphs.push_back({static_cast<unsigned>(*p), std::vector<std::string>(10, "#..#"), 2, 0, 8});
    return font;
}

class FittedFontsTest : public FontFolder {};

TEST_F(FittedFontsTest, HalfWidthFileHoldsTheOneColumnCharactersAndMarksOnly) {
    std::string out = out_dir("half");
    RunResult result = run_fontmake({"--half16", font_file("f.bdf", font_with_letters()), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("glyphs for 1 one-column characters and 1 combining marks"), std::string::npos)
        << result.out;
    // The letters' lines measured and fitted: 8 rows to the 6 of the built-in font.
    EXPECT_NE(result.out.find("2 rows merged below the x-height, widened by a dot: baseline 11.0, x-height 6.0"),
              std::string::npos)
        << result.out;
    ExtensionFile half = read_extension_file(read_bytes(out + "/ziku.half"));
    EXPECT_EQ(half.magic, "ZIKUEXT1");
    EXPECT_EQ(half.dots, 16u);
    EXPECT_EQ(half.record_bytes, 16u);
    EXPECT_TRUE(half.exact_length);
    EXPECT_EQ(half.codes, (std::vector<std::uint32_t>{0xE9, 0x301}));
    // é, 8 columns by 16 rows a byte a row, its last row on the baseline of
    // the built-in ASCII font (dot row 11).
    int last = -1;
    for (int row = 0; row < 16; ++row)
        if (half.records[row] != 0) last = row;
    EXPECT_EQ(last, 11);
    // The combining acute: its dot (widened as the letters are) centred
    // across the 8 columns, in one row above the letters, as the source
    // places it.
    int rows = 0;
    for (int row = 0; row < 16; ++row) {
        const auto byte = static_cast<unsigned char>(half.records[16 + row]);
        if (byte == 0) continue;
        ++rows;
        EXPECT_EQ(byte & ~0x18, 0) << row;
        EXPECT_LT(row, 5);
    }
    EXPECT_EQ(rows, 1);
}

TEST_F(FittedFontsTest, FurtherSourcesDrawWhatTheFirstLacks) {
    std::string out = out_dir("ext");
    BdfFont second = one_column_font(16);
    second.glyphs = {{0x9AD5, {"##", "##"}, 4, 0, 0}, {0x9AD4, {"#"}, 0, 0, 0}};  // 體 again, and 髕
    RunResult result = run_fontmake({"--ext16", font_file("first.bdf", one_column_font(16)), "--also",
                                     font_file("second.bdf", second), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("glyphs by source: first.bdf 4, second.bdf 1"), std::string::npos) << result.out;
    ExtensionFile ext = read_extension_file(read_bytes(out + "/ziku.ext"));
    EXPECT_EQ(ext.codes, (std::vector<std::uint32_t>{0xE9, 0x301, 0x2550, 0x9AD4, 0x9AD5}));
}

TEST_F(FittedFontsTest, CommandLinesOfTheFittedKinds) {
    std::string f = font_file("f.bdf", one_column_font(16));
    std::string wrong_size = dir.file("ziku24.1");
    write_bytes(wrong_size, "not a font file");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"half24 without a font to match", {"--half24", f}, 2, "--half24 needs --match ziku24.1"},
        {"mono24 without a font to match", {"--mono24", f}, 2, "--mono24 needs --match ziku24.1"},
        {"match with ziku", {"--ziku", f, "--match", wrong_size}, 2, "--match goes with --ext16, --ext24"},
        {"match with half16", {"--half16", f, "--match", wrong_size}, 2, "--match goes with"},
        {"letters with half24", {"--half24", f, "--letters", f}, 2, "--letters goes with --ext16 and --ext24 only"},
        {"also with ziku24", {"--ziku24", f, "--also", f}, 2, "--also goes with"},
        {"two kinds", {"--half16", f, "--mono24", f}, 2, "give one of"},
        {"match of the wrong size", {"--ext24", f, "--match", wrong_size}, 1,
         "not a ziku24.1 made by fontmake (318096 bytes)"},
        {"missing further source", {"--half16", f, "--also", dir.file("none.bdf")}, 1, "none.bdf: No such file"},
        {"nothing of one column", {"--half16", font_file("wide.bdf", BdfFont{16, 14, "ISO10646", "1", {{0x4E2D, {"#"}, 0, 0, 0}}})},
         1, "has no one-column characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = out_dir(std::string("out-") + std::to_string(&c - cases));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", out});
        RunResult result = run_fontmake(args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(names_in(out).empty());
    }
}

}  // namespace
