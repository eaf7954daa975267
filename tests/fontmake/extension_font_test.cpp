// The extension fonts (ziku.ext, ziku24.ext): which characters they hold,
// their header, index and records, from small BDF fonts the tests write.
#include "bdf_fixture.h"
#include "font_records.h"
#include "fontmake_run.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace fontmake_testing;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

/// The two kinds of extension font.
struct ExtensionKind {
    const char* option;
    int dots;
    const char* file;
    unsigned record_bytes;
};
const ExtensionKind kinds[] = {
    {"--ext16", 16, "ziku.ext", 32},
    {"--ext24", 24, "ziku24.ext", 72},
};

/// Record i as rows of '#' and '.', read in the layout of ziku (16 dots,
/// by rows) or ziku24 (24 dots, by columns).
std::vector<std::string> picture(const ExtensionFile& ext, const ExtensionKind& kind, int i) {
    return kind.dots == 16 ? ziku_picture(ext.records, i) : ziku24_picture(ext.records, i);
}

/// A cell of `dots` with the dots of `marks` set: {row, column} pairs.
std::vector<std::string> cell_with(int dots, const std::vector<std::pair<int, int>>& marks) {
    std::vector<std::string> rows(dots, std::string(dots, '.'));
    for (auto [row, column] : marks) rows[row][column] = '#';
    return rows;
}

/// A Unicode font of `dots` pixels (ascent dots - 2) with characters that
/// an extension font holds and characters it leaves out.
BdfFont unicode_font(int dots) {
    BdfFont font;
    font.pixel_size = dots;
    font.ascent = dots - 2;
    font.registry = "ISO10646";
    font.encoding = "1";
    font.glyphs = {
        {0x41, {"#"}, 0, 0, 0},                               // ASCII
        {0x85, {"#"}, 0, 0, 0},                               // a C1 control
        {0x4E2D, {"#"}, 0, 0, 0},                             // 中, GB2312 D6D0, in the records
        {0xFF01, {"#"}, 0, 0, 0},                             // ！, GB2312 A3A1
        {0xE000, {"#"}, 0, 0, 0},                             // private use
        {0x9AD4, flag, 3, -1, 0},                             // 體, Traditional
        {0x0101, {"##", "##"}, 0, 0, dots / 2},               // ā, GB2312 A8A1 (row 8), narrow
        {0x3105, {"#"}, dots - 1, -2, 0},                     // ㄅ, GB2312 A8C5, bottom-right dot
        {0x2500, {std::string(dots, '#')}, 0, 0, 0},          // ─, GB2312 A9A4 (row 9)
        {0x20000, {"#"}, 0, dots - 3, 0},                     // CJK Ext B, top-left dot
        {0xFDFD, {std::string(dots + 4, '#')}, 0, 0, 0},      // wider than the cell
    };
    return font;
}

class ExtensionFontTest : public FontFolder {};

TEST_F(ExtensionFontTest, HoldsTheCharactersBeyondTheRecordsByUnicode) {
    for (const ExtensionKind& kind : kinds) {
        SCOPED_TRACE(kind.option);
        const int d = kind.dots;
        std::string out = out_dir(kind.file);
        RunResult result =
            run_fontmake({kind.option, font_file(std::string(kind.file) + ".bdf", unicode_font(d)), "--out", out});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(names_in(out), std::vector<std::string>{kind.file});
        EXPECT_NE(result.out.find("glyphs for 5 extension characters, 3 of the 139 characters of GB2312 rows 8 "
                                  "and 9 among them"),
                  std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("left out, larger than the cell: 1 character (U+FDFD)"), std::string::npos)
            << result.out;

        ExtensionFile ext = read_extension_file(read_bytes(out + "/" + kind.file));
        EXPECT_EQ(ext.magic, "ZIKUEXT1");
        EXPECT_EQ(ext.dots, unsigned(d));
        EXPECT_EQ(ext.record_bytes, kind.record_bytes);
        EXPECT_TRUE(ext.exact_length);
        ASSERT_EQ(ext.codes, (std::vector<std::uint32_t>{0x0101, 0x2500, 0x3105, 0x9AD4, 0x20000}));

        // ā, half the cell wide, is centred: its columns d/4 and d/4 + 1,
        // on the baseline (row d - 2) like every glyph.
        int q = d / 4;
        EXPECT_EQ(picture(ext, kind, 0), cell_with(d, {{d - 4, q}, {d - 4, q + 1}, {d - 3, q}, {d - 3, q + 1}}));
        std::vector<std::pair<int, int>> line;
        for (int column = 0; column < d; ++column) line.push_back({d - 3, column});
        EXPECT_EQ(picture(ext, kind, 1), cell_with(d, line));
        EXPECT_EQ(picture(ext, kind, 2), cell_with(d, {{d - 1, d - 1}}));
        EXPECT_EQ(picture(ext, kind, 3), flag_in_cell(d, d - 13, 3));
        EXPECT_EQ(picture(ext, kind, 4), cell_with(d, {{0, 0}}));
    }
}

// A font of GB2312 codes has no Unicode charmap: its rows 8 and 9 are
// indexed by the characters of their cells.
TEST_F(ExtensionFontTest, GB2312FontGivesItsRowsEightAndNine) {
    BdfFont font;
    font.glyphs = {
        {gl_code(0xB0, 0xA1), flag, 3, -1, 0},                         // 啊, in the records
        {gl_code(0xA9, 0xA4), {std::string(16, '#')}, 0, 0, 0},        // ─ U+2500
        {gl_code(0xA8, 0xA1), {"#"}, 15, -2, 0},                       // ā U+0101
    };
    std::string out = out_dir("out");
    RunResult result = run_fontmake({"--ext16", font_file("gb.bdf", font), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    ExtensionFile ext = read_extension_file(read_bytes(out + "/ziku.ext"));
    EXPECT_TRUE(ext.exact_length);
    ASSERT_EQ(ext.codes, (std::vector<std::uint32_t>{0x0101, 0x2500}));
    EXPECT_EQ(ziku_picture(ext.records, 0), cell_with(16, {{15, 15}}));
    EXPECT_EQ(ziku_picture(ext.records, 1)[13], std::string(16, '#'));
}

}  // namespace
