// fontmake from the command line to the files, with small BDF fonts that the
// tests write themselves.
#include "bdf_fixture.h"
#include "font_records.h"
#include "fontmake_run.h"
#include "glyph_source.h"

#include "ascii_width_table.h"
#include "build_config.h"
#include "gb2312.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fontmake_testing;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

/// A 16-dot GB2312 font (ascent 14): the flag at 0xB0A1 standing one dot
/// below the baseline, a dot in the top-left corner of 0xA1A2, one in the
/// bottom-right corner of 0xF7FE, and a full block at 0xA8A1, a row that
/// has no records.
BdfFont font16() {
    BdfFont font;
    font.glyphs = {
        {gl_code(0xB0, 0xA1), flag, 3, -1, 0},
        {gl_code(0xA1, 0xA2), {"#"}, 0, 13, 0},
        {gl_code(0xF7, 0xFE), {"#"}, 15, -2, 0},
        {gl_code(0xA8, 0xA1), std::vector<std::string>(16, std::string(16, '#')), 0, -2, 0},
    };
    return font;
}

/// A 24-dot GB2312 font (ascent 22): the flag at 0xB0A1 as in font16(),
/// markers at the last record of ziku24.1 (0xD7FE), the first of ziku24.2
/// (0xD8A1) and the last (0xF7FE), and three full-width ASCII forms: a
/// small "A" at the left edge, a "(" at the right edge and an "i" twenty
/// dots wide, far wider than the nine columns morvin24 prints of it.
BdfFont font24() {
    BdfFont font;
    font.pixel_size = 24;
    font.ascent = 22;
    font.glyphs = {
        {gl_code(0xB0, 0xA1), flag, 3, -1, 0},
        {gl_code(0xD7, 0xFE), {"##"}, 0, 21, 0},
        {gl_code(0xD8, 0xA1), {"###"}, 21, -2, 0},
        {gl_code(0xF7, 0xFE), {"#", "#"}, 23, 0, 0},
        {gl_code(0xA3, 0xC1), {".##.", "#..#", "####", "#..#"}, 0, 0, 0},
        {gl_code(0xA3, 0xA8), {".#", "#.", "#.", ".#"}, 22, 0, 0},
        {gl_code(0xA3, 0xE9), {"####################", "#..................#"}, 2, 0, 0},
    };
    return font;
}

/// A 24-dot Latin font (ascent 20) with "A" and "i" only.
BdfFont latin24() {
    BdfFont font;
    font.pixel_size = 24;
    font.ascent = 20;
    font.registry = "ISO8859";
    font.encoding = "1";
    font.glyphs = {
        {'A', {"..#..", ".#.#.", "#####", "#...#"}, 1, 0, 12},
        {'i', {"#", ".", "#", "#"}, 5, 0, 12},
    };
    return font;
}

class FontmakeTest : public ::testing::Test {
protected:
    TempDir dir;
    /// A gzip file that unpacks to `bytes` zeros.
    std::string gzip_of_zeros(std::size_t bytes) {
        std::string path = dir.file("zeros.gz");
        gzFile gz = gzopen(path.c_str(), "wb1");
        std::string zeros(std::size_t{1} << 20, '\0');
        for (std::size_t left = bytes; gz != nullptr && left > 0;) {
            std::size_t now = std::min(left, zeros.size());
            gzwrite(gz, zeros.data(), static_cast<unsigned>(now));
            left -= now;
        }
        if (gz != nullptr) gzclose(gz);
        return path;
    }
    std::string font_file(const std::string& name, const BdfFont& font) {
        std::string path = dir.file(name);
        write_bytes(path, bdf_text(font));
        return path;
    }
    std::string out_dir() {
        std::string path = dir.file("out");
        mkdir(path.c_str(), 0755);
        return path;
    }
};

TEST_F(FontmakeTest, ZikuHoldsEachGlyphAtItsRecordByRows) {
    std::string out = out_dir();
    RunResult result = run_fontmake({"--ziku", font_file("f16.bdf", font16()), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(names_in(out), std::vector<std::string>{"ziku"});

    std::string ziku = read_bytes(out + "/ziku");
    ASSERT_EQ(ziku.size(), 237632u);
    // 14 rows above the baseline; the flag's bottom row one below it: rows 3 to 14.
    EXPECT_EQ(ziku_picture(ziku, 658), flag_in_cell(16, 3, 3));
    EXPECT_EQ(common::glyph_index(0xB0, 0xA1), 658);
    EXPECT_EQ(ziku.substr(32, 32), std::string(1, '\x80') + std::string(31, '\0'));   // 0xA1A2
    EXPECT_EQ(ziku.substr(32 * 7425, 32), std::string(31, '\0') + std::string(1, '\x01'));  // 0xF7FE
    // The block of row 0xA8 reached no record; all others are blank.
    for (int record = 0; record < common::glyph_records; ++record) {
        if (record == 1 || record == 658 || record == 7425) continue;
        ASSERT_TRUE(blank_record(ziku, record, 32)) << "record " << record;
    }
}

TEST_F(FontmakeTest, Ziku24HoldsTheSameDotsByColumnsSplitAtRecord4418) {
    std::string out = out_dir();
    ASSERT_EQ(run_fontmake({"--ziku", font_file("f16.bdf", font16()), "--out", out}).status, 0);
    RunResult result = run_fontmake({"--ziku24", font_file("f24.bdf", font24()), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(names_in(out), (std::vector<std::string>{"ziku", "ziku24.1", "ziku24.2"}));

    std::string ziku = read_bytes(out + "/ziku");
    std::string first = read_bytes(out + "/ziku24.1");
    std::string second = read_bytes(out + "/ziku24.2");
    ASSERT_EQ(first.size(), 318096u);
    ASSERT_EQ(second.size(), 216576u);

    // 22 rows above the baseline, the flag one below it: rows 11 to 22, the
    // very dots that ziku holds by rows, eight rows lower.
    EXPECT_EQ(ziku24_picture(first, 658), flag_in_cell(24, 11, 3));
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            ASSERT_EQ(ziku24_dot(first, 658, row + 8, column), ziku_dot(ziku, 658, row, column))
                << "row " << row << ", column " << column;

    // 0xD7FE: last record of ziku24.1; 0xD8A1 and 0xF7FE: first and last of ziku24.2.
    EXPECT_EQ(common::glyph_index(0xD7, 0xFE), 4417);
    std::vector<std::string> last_first = ziku24_picture(first, 4417);
    EXPECT_EQ(last_first[0], "##" + std::string(22, '.'));
    std::vector<std::string> first_second = ziku24_picture(second, 0);
    EXPECT_EQ(first_second[23], std::string(21, '.') + "###");
    std::vector<std::string> last_second = ziku24_picture(second, 3007);
    EXPECT_EQ(last_second[20], std::string(23, '.') + "#");
    EXPECT_EQ(last_second[21], std::string(23, '.') + "#");
}

// morvin24 copies only the columns of ascii_width_table from row 0xA3.
TEST_F(FontmakeTest, FullWidthAsciiRowFitsThePrintedColumns) {
    std::string out = out_dir();
    RunResult result = run_fontmake({"--ziku24", font_file("f24.bdf", font24()), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("narrowed"), std::string::npos) << result.out;
    std::string first = read_bytes(out + "/ziku24.1");

    for (int code = 0x21; code <= 0x7E; ++code) {
        common::AsciiWidth span = common::ascii_width_table[code - 0x21];
        int record = common::glyph_index(0xA3, code + 0x80);
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 24; ++column) {
                if (column < span.first - 1 || column > span.last) {
                    ASSERT_FALSE(ziku24_dot(first, record, row, column))
                        << "code 0x" << std::hex << code << std::dec << " row " << row << " column " << column;
                }
            }
        }
    }
    // "A" (columns 3 to 20) centred at 10; "(" (7 to 17) at 11; the wide
    // "i" squeezed into its nine columns 8 to 16 with both end dots kept.
    std::vector<std::string> a = ziku24_picture(first, common::glyph_index(0xA3, 0xC1));
    EXPECT_EQ(a[18], std::string(10, '.') + ".##." + std::string(10, '.'));
    EXPECT_EQ(a[21], std::string(10, '.') + "#..#" + std::string(10, '.'));
    std::vector<std::string> paren = ziku24_picture(first, common::glyph_index(0xA3, 0xA8));
    EXPECT_EQ(paren[18], std::string(11, '.') + ".#" + std::string(11, '.'));
    std::vector<std::string> i = ziku24_picture(first, common::glyph_index(0xA3, 0xE9));
    EXPECT_EQ(i[20], std::string(8, '.') + "#########" + std::string(7, '.'));
    EXPECT_EQ(i[21], std::string(8, '.') + "#.......#" + std::string(7, '.'));
}

TEST_F(FontmakeTest, LatinFontGivesTheAsciiRowOnItsOwnBaseline) {
    std::string out = out_dir();
    RunResult result = run_fontmake({"--ziku24", font_file("f24.bdf", font24()), "--latin",
                                     font_file("latin.bdf", latin24()), "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string first = read_bytes(out + "/ziku24.1");

    // The Latin "A" stands on its font's baseline (row 20): rows 16 to 19,
    // centred in columns 3 to 20.
    std::vector<std::string> a = ziku24_picture(first, common::glyph_index(0xA3, 0xC1));
    std::vector<std::string> expected(24, std::string(24, '.'));
    expected[16] = std::string(9, '.') + "..#.." + std::string(10, '.');
    expected[17] = std::string(9, '.') + ".#.#." + std::string(10, '.');
    expected[18] = std::string(9, '.') + "#####" + std::string(10, '.');
    expected[19] = std::string(9, '.') + "#...#" + std::string(10, '.');
    EXPECT_EQ(a, expected);
    // "i" from the Latin font, one column wide, centred in columns 8 to 16.
    std::vector<std::string> i = ziku24_picture(first, common::glyph_index(0xA3, 0xE9));
    EXPECT_EQ(i[16], std::string(12, '.') + "#" + std::string(11, '.'));
    EXPECT_EQ(i[17], std::string(24, '.'));
    // "(" is not in the Latin font: the source's own, fitted.
    std::vector<std::string> paren = ziku24_picture(first, common::glyph_index(0xA3, 0xA8));
    EXPECT_EQ(paren[18], std::string(11, '.') + ".#" + std::string(11, '.'));
}

TEST_F(FontmakeTest, GzippedFontGivesTheSameFile) {
    std::string plain_out = out_dir();
    ASSERT_EQ(run_fontmake({"--ziku", font_file("f16.bdf", font16()), "--out", plain_out}).status, 0);

    std::string gz_path = dir.file("f16.bdf.gz");
    std::string text = bdf_text(font16());
    gzFile gz = gzopen(gz_path.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    ASSERT_EQ(gzclose(gz), Z_OK);
    std::string gz_out = dir.file("gz");
    mkdir(gz_out.c_str(), 0755);
    RunResult result = run_fontmake({"--ziku", gz_path, "--out", gz_out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(read_bytes(gz_out + "/ziku") == read_bytes(plain_out + "/ziku"));
}

// A bad font ends the run with one line on standard error and status 1,
// before anything is written: the older files stay and no temporary file
// is left behind.
TEST_F(FontmakeTest, BadInputLeavesTheFolderAsItWas) {
    std::string text_file = dir.file("notes.txt");
    write_bytes(text_file, "This is no font.\n");
    BdfFont no_stored_codes = font16();
    no_stored_codes.glyphs = {{0x41, {"#"}, 0, 0, 0}, {gl_code(0xA8, 0xA1), {"#"}, 0, 0, 0}};
    std::string f16 = font_file("f16.bdf", font16());
    std::string f24 = font_file("f24.bdf", font24());
    std::string latin = font_file("latin.bdf", latin24());
    std::string no_codes = font_file("none.bdf", no_stored_codes);
    BdfFont greek = latin24();  // a Latin font with characters of GB2312 rows 6 and 7, but no hanzi
    greek.registry = "ISO10646";
    greek.glyphs.push_back({0x3B1, {"##", "##"}, 0, 0, 12});  // α, GB2312 A6C1
    greek.glyphs.push_back({0x42F, {"##", "##"}, 0, 0, 12});  // Я, GB2312 A7B1
    std::string greek_file = font_file("greek.bdf", greek);
    std::string bomb = gzip_of_zeros(fontmake::max_font_bytes + 1);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // a part of the one line on standard error
    };
    const std::vector<Case> cases = {
        {"no such file", {"--ziku", dir.file("missing.bdf")}, "missing.bdf: No such file or directory"},
        {"a folder", {"--ziku", dir.path()}, "is a folder"},
        {"not a font", {"--ziku", text_file}, "notes.txt: not a font file"},
        {"a Latin font as source", {"--ziku24", latin}, "has no GB2312 characters"},
        {"a Latin font with Greek, for ziku", {"--ziku", greek_file}, "has no Chinese characters (only 2 GB2312 symbols)"},
        {"a Latin font with Greek, for ziku.ext", {"--ext16", greek_file}, "has no Chinese characters"},
        {"a Latin font, for ziku24.ext", {"--ext24", latin}, "has no Chinese characters"},
        {"nothing beyond the records", {"--ext24", f24}, "has no characters beyond those of the GB2312 records"},
        {"a gzip bomb", {"--ziku", bomb}, "more than 256 MB once unpacked"},
        {"only codes without records", {"--ziku", no_codes}, "has no GB2312 characters"},
        {"24-dot glyphs in 16-dot cells", {"--ziku", f24}, "the glyph of A3E9 is 20 by 2 dots, larger than the 16-dot cell"},
        {"no 20-dot size", {"--ziku24", f24, "--pixels", "20"}, "has no 20-dot size (it has 24)"},
        {"missing Latin font", {"--ziku24", f24, "--latin", dir.file("nolatin.bdf")}, "nolatin.bdf: No such file"},
        {"Latin font without ASCII", {"--ziku24", f24, "--latin", f24}, "has no ASCII characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = out_dir();
        write_bytes(out + "/ziku", "old ziku");
        write_bytes(out + "/ziku24.1", "old ziku24.1");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", out});
        RunResult result = run_fontmake(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("fontmake: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(names_in(out), (std::vector<std::string>{"ziku", "ziku24.1"}));
        EXPECT_EQ(read_bytes(out + "/ziku"), "old ziku");
        EXPECT_EQ(read_bytes(out + "/ziku24.1"), "old ziku24.1");
    }
}

TEST_F(FontmakeTest, MissingOutputFolderIsAFailureThatCreatesNothing) {
    RunResult result = run_fontmake({"--ziku", font_file("f16.bdf", font16()), "--out", dir.file("nowhere")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write " + dir.file("nowhere") + "/ziku"), std::string::npos) << result.err;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"f16.bdf"});
}

// ziku24.1 and ziku24.2 are replaced both or neither. A folder standing
// where one of them goes makes its rename fail, for root too; when that
// is ziku24.2, ziku24.1 has been replaced already and must be put back.
TEST_F(FontmakeTest, Ziku24PairIsReplacedWholeOrNotAtAll) {
    std::string f24 = font_file("f24.bdf", font24());
    struct Case {
        const char* name;
        const char* folder;  // the target that is a folder
        bool older_first;    // whether an older ziku24.1 is there
    };
    const Case cases[] = {
        {"ziku24.2 a folder, an older ziku24.1", "ziku24.2", true},
        {"ziku24.2 a folder, no older ziku24.1", "ziku24.2", false},
        {"ziku24.1 a folder", "ziku24.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = dir.file(std::string("out-") + c.folder + (c.older_first ? "-old" : ""));
        mkdir(out.c_str(), 0755);
        std::string blocked = out + "/" + c.folder;
        mkdir(blocked.c_str(), 0755);
        write_bytes(blocked + "/inside", "kept");
        if (c.older_first) write_bytes(out + "/ziku24.1", "old ziku24.1");
        std::vector<std::string> before = names_in(out);

        RunResult result = run_fontmake({"--ziku24", f24, "--out", out});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "fontmake: cannot write " + blocked + ": Is a directory; nothing was replaced\n");
        EXPECT_EQ(names_in(out), before);
        EXPECT_EQ(read_bytes(blocked + "/inside"), "kept");
        if (c.older_first) {
            EXPECT_TRUE(read_bytes(out + "/ziku24.1") == "old ziku24.1") << "ziku24.1 was replaced";
        }
    }

    // Once the way is clear, both are replaced and nothing else is left.
    std::string out = dir.file("out-ziku24.2-old");
    std::filesystem::remove_all(out + "/ziku24.2");
    write_bytes(out + "/ziku24.2", "old ziku24.2");
    ASSERT_EQ(run_fontmake({"--ziku24", f24, "--out", out}).status, 0);
    EXPECT_EQ(names_in(out), (std::vector<std::string>{"ziku24.1", "ziku24.2"}));
    EXPECT_EQ(read_bytes(out + "/ziku24.1").size(), 318096u);
    EXPECT_EQ(read_bytes(out + "/ziku24.2").size(), 216576u);
}

// Without --pixels an outline font is taken at the largest size, up to the
// cell, at which every glyph fits: one more pixel and some glyph is too
// large. Debian's fonts-arphic-uming serves; the test is skipped without it.
TEST_F(FontmakeTest, OutlineFontIsTakenAtTheLargestSizeThatFits) {
    const std::string uming = "/usr/share/fonts/truetype/arphic/uming.ttc";
    if (!testing_support::path_exists(uming)) GTEST_SKIP() << uming << " is missing (fonts-arphic-uming)";
    struct Case {
        const char* option;
        int cell;
        const char* file;
    };
    const Case cases[] = {{"--ziku", 16, "ziku"}, {"--ziku24", 24, "ziku24.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::string automatic = dir.file(std::string("auto") + c.option);
        mkdir(automatic.c_str(), 0755);
        RunResult result = run_fontmake({c.option, uming, "--out", automatic});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string marker = " at ";
        std::size_t at = result.out.find(uming + marker);
        ASSERT_NE(at, std::string::npos) << result.out;
        int pixels = std::stoi(result.out.substr(at + uming.size() + marker.size()));
        EXPECT_LE(pixels, c.cell);
        EXPECT_GE(pixels, c.cell - 3) << "the hanzi would print small";
        EXPECT_NE(result.out.find("glyphs for 7305 of the 7306 GB2312 characters"), std::string::npos)
            << result.out;

        std::string chosen = dir.file(std::string("chosen") + c.option);
        mkdir(chosen.c_str(), 0755);
        ASSERT_EQ(run_fontmake({c.option, uming, "--pixels", std::to_string(pixels), "--out", chosen}).status, 0);
        EXPECT_TRUE(read_bytes(automatic + "/" + c.file) == read_bytes(chosen + "/" + c.file));
        if (pixels < c.cell) {
            RunResult larger = run_fontmake({c.option, uming, "--pixels", std::to_string(pixels + 1), "--out", chosen});
            EXPECT_EQ(larger.status, 1);
            EXPECT_NE(larger.err.find("larger than the"), std::string::npos) << larger.err;
        }
    }
}

TEST(FontmakeCommandLine, WrongCommandLinesGiveStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--out", "."},
        {"--ziku"},
        {"--ziku", "a.bdf", "--ziku24", "b.bdf"},
        {"--zikku", "a.bdf"},
        {"--ziku", "a.bdf", "--pixels", "0"},
        {"--ziku", "a.bdf", "--pixels", "17"},
        {"--ziku24", "a.bdf", "--pixels", "25"},
        {"--ziku24", "a.bdf", "--pixels", "12x"},
        {"--ziku", "a.bdf", "--latin", "l.bdf"},
        {"--ext16", "a.bdf", "--ziku", "b.bdf"},
        {"--ext16", "a.bdf", "--pixels", "17"},
        {"--ext24", "a.bdf", "--latin", "l.bdf"},
    };
    for (const auto& args : cases) {
        RunResult result = run_fontmake(args);
        std::string shown = ::testing::PrintToString(args);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.err.rfind("fontmake: ", 0), 0u) << shown << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << result.err;
    }
}

TEST(FontmakeCommandLine, HelpShowsTheUsage) {
    RunResult result = run_fontmake({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Usage: fontmake --ziku SOURCE", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("--latin LATIN"), std::string::npos);
    EXPECT_EQ(result.err, "");

    result = run_fontmake({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string("fontmake ") + common::version + "\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
