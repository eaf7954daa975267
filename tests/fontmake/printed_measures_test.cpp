// The built default fonts measured from their dots as the programs print
// them: extension glyphs beside GB2312 glyphs, morvin24's ASCII row, letters
// on the ASCII baseline, coverage at 24 dots, and the half-width files.
#include "printed_glyphs.h"

#include "character_classes.h"

#include "extension_font.h"
#include "extension_font_format.h"
#include "fake_platform.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace fontmake_testing;
using fontmake::FontMeasures;
using fontmake::InkBox;
using fontmake::MeasureSum;
using testing_support::read_bytes;

const std::string font_dir = DEFAULT_FONT_DIR;

/// Traditional characters beyond GB2312 and their Simplified forms, which
/// have GB2312 records: a Traditional line prints the first from the
/// extension font beside GB2312 glyphs such as the second.
const char32_t traditional_simplified[][2] = {
    {U'體', U'体'}, {U'觀', U'观'}, {U'歡', U'欢'}, {U'龍', U'龙'}, {U'學', U'学'}, {U'與', U'与'}, {U'說', U'说'},
    {U'們', U'们'}, {U'國', U'国'}, {U'東', U'东'}, {U'書', U'书'}, {U'車', U'车'}, {U'長', U'长'}, {U'門', U'门'},
    {U'馬', U'马'}, {U'鳥', U'鸟'}, {U'魚', U'鱼'}, {U'開', U'开'}, {U'關', U'关'}, {U'時', U'时'}, {U'間', U'间'},
    {U'問', U'问'}, {U'聽', U'听'}, {U'見', U'见'}, {U'親', U'亲'}, {U'愛', U'爱'}, {U'貓', U'猫'}, {U'電', U'电'},
    {U'話', U'话'}, {U'語', U'语'}, {U'讀', U'读'}, {U'寫', U'写'}, {U'買', U'买'}, {U'賣', U'卖'}, {U'錢', U'钱'},
    {U'銀', U'银'}, {U'樂', U'乐'}, {U'氣', U'气'}, {U'風', U'风'}, {U'飛', U'飞'}, {U'雲', U'云'}, {U'會', U'会'},
    {U'來', U'来'}, {U'個', U'个'}, {U'這', U'这'}, {U'過', U'过'}, {U'還', U'还'}, {U'進', U'进'}, {U'運', U'运'},
    {U'動', U'动'}, {U'辦', U'办'}, {U'發', U'发'}, {U'現', U'现'}, {U'實', U'实'}, {U'點', U'点'}, {U'黨', U'党'},
    {U'臺', U'台'}, {U'灣', U'湾'}, {U'華', U'华'}, {U'醫', U'医'}, {U'藥', U'药'}, {U'號', U'号'}, {U'熱', U'热'},
    {U'頭', U'头'}, {U'幾', U'几'}, {U'對', U'对'}, {U'歲', U'岁'}, {U'筆', U'笔'}, {U'紙', U'纸'}, {U'線', U'线'},
    {U'網', U'网'}, {U'鐵', U'铁'}, {U'橋', U'桥'}, {U'樓', U'楼'}, {U'廣', U'广'}, {U'場', U'场'}, {U'區', U'区'},
    {U'縣', U'县'}, {U'鄉', U'乡'}, {U'農', U'农'}, {U'業', U'业'}, {U'專', U'专'}, {U'應', U'应'}, {U'該', U'该'},
    {U'種', U'种'}, {U'從', U'从'}, {U'聲', U'声'}, {U'壓', U'压'}, {U'歷', U'历'}, {U'產', U'产'}, {U'隊', U'队'},
    {U'陽', U'阳'}, {U'陰', U'阴'}, {U'雙', U'双'}, {U'邊', U'边'}, {U'齊', U'齐'}, {U'龜', U'龟'}, {U'麥', U'麦'},
    {U'黃', U'黄'}, {U'傳', U'传'}, {U'價', U'价'}, {U'優', U'优'}, {U'雜', U'杂'}, {U'難', U'难'}, {U'題', U'题'},
    {U'類', U'类'}, {U'顯', U'显'}, {U'驗', U'验'}, {U'響', U'响'}, {U'劉', U'刘'}, {U'陳', U'陈'}, {U'張', U'张'},
    {U'趙', U'赵'}, {U'孫', U'孙'}, {U'楊', U'杨'}, {U'吳', U'吴'}, {U'鄭', U'郑'}, {U'韓', U'韩'}, {U'蘇', U'苏'},
    {U'漢', U'汉'}, {U'歐', U'欧'},
};

struct DefaultFonts {
    std::string ziku = read_bytes(font_dir + "/ziku");
    std::string first = read_bytes(font_dir + "/ziku24.1");
    std::string second = read_bytes(font_dir + "/ziku24.2");
    ExtensionFile ext24 = read_extension_file(read_bytes(font_dir + "/ziku24.ext"));
    ExtensionFile ext16 = read_extension_file(read_bytes(font_dir + "/ziku.ext"));
    ExtensionFile half24 = read_extension_file(read_bytes(font_dir + "/ziku24.half"));
    ExtensionFile half16 = read_extension_file(read_bytes(font_dir + "/ziku.half"));
    ExtensionFile mono24 = read_extension_file(read_bytes(font_dir + "/ziku24.mono"));
};

const DefaultFonts& fonts() {
    static const DefaultFonts loaded;
    return loaded;
}

std::string hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A Traditional line prints its extension glyphs beside GB2312 glyphs:
// they must be as heavy (vertical strokes within 15%) and stand in the
// same box (mean top and bottom of the ink within a dot), at both sizes.
TEST(PrintedMeasures, TraditionalGlyphsMatchTheSimplifiedBesideThem) {
    const DefaultFonts& f = fonts();
    for (int dots : {24, 16}) {
        SCOPED_TRACE(std::to_string(dots) + " dots");
        const ExtensionFile& ext = dots == 24 ? f.ext24 : f.ext16;
        MeasureSum traditional, simplified;
        int pairs = 0;
        for (const auto& pair : traditional_simplified) {
            auto t = extension_cell(ext, pair[0]);
            auto s = gb2312_cell(dots, dots == 24 ? f.first : f.ziku, f.second, pair[1]);
            ASSERT_TRUE(t && s) << hex(pair[0]) << " or " << hex(pair[1]) << " is missing";
            traditional.add(*t);
            simplified.add(*s);
            ++pairs;
        }
        FontMeasures t = traditional.means(), s = simplified.means();
        std::printf("%d dots, %d pairs: Traditional %s\n                     Simplified  %s\n", dots, pairs,
                    fontmake::describe(t).c_str(), fontmake::describe(s).c_str());
        EXPECT_NEAR(t.stroke, s.stroke, 0.15 * s.stroke);
        EXPECT_NEAR(t.top, s.top, 1.0);
        EXPECT_NEAR(t.bottom, s.bottom, 1.0);
    }
}

// morvin24 prints ASCII with the columns of the width table: a run of W, M
// or @ shows no gap wider than 4 dots, and underscores join into one line.
TEST(PrintedMeasures, AsciiRowFillsItsWidths) {
    const DefaultFonts& f = fonts();
    for (const char* run : {"WWWWW", "MMMMM", "@@@@@"}) {
        PrintedLine line;
        for (const char* p = run; *p; ++p) line.add_ascii24(f.first, *p);
        EXPECT_LE(line.widest_gap(), 4) << run;
    }
    PrintedLine underscores;
    for (int i = 0; i < 6; ++i) underscores.add_ascii24(f.first, '_');
    for (std::size_t column = 0; column < underscores.columns.size(); ++column)
        EXPECT_NE(underscores.columns[column], 0u) << "a break in the underscores at column " << column;
    // Letters never touch their neighbours.
    PrintedLine letters;
    for (const char* p = "HHMMNNmmnn"; *p; ++p) letters.add_ascii24(f.first, *p);
    int touching = 0;
    for (std::size_t i = 0; i < letters.columns.size(); ++i) {
        std::size_t start = 0;
        for (const char* p = "HHMMNNmmnn"; *p; ++p) {
            common::AsciiWidth span = common::ascii_width_table[*p - 0x21];
            start += static_cast<std::size_t>(common::column_count(span));
            if (start == i && letters.columns[i - 1] != 0 && letters.columns[i] != 0) ++touching;
        }
    }
    EXPECT_EQ(touching, 0);
}

/// Baseline (last ink row) and top of ink of a glyph.
struct Lines {
    int top;
    int bottom;
};
Lines lines_of(const fontmake::GlyphCell& cell) {
    InkBox box = fontmake::ink_box(cell);
    return {box.top, box.bottom};
}

// Accented, Greek and Cyrillic letters stand on the baseline of the
// program's ASCII and share its x-height, within a dot: from the extension
// fonts (full-width, as in GB2312 text) and from the half-width files.
TEST(PrintedMeasures, LettersStandOnTheAsciiBaseline) {
    const DefaultFonts& f = fonts();
    struct Program {
        const char* name;
        fontmake::GlyphCell (*ascii)(const DefaultFonts&, int);
        std::vector<const ExtensionFile*> files;
    };
    auto row3 = [](const DefaultFonts& fs, int code) { return ascii_row_cell(fs.first, code); };
    auto builtin = [](const DefaultFonts&, int code) { return ascii_font_cell(code); };
    const Program programs[] = {
        {"morvin24", row3, {&f.ext24, &f.half24, &f.mono24}},
        {"morvin9 and hzout", builtin, {&f.ext16, &f.half16}},
    };
    // Letters without descenders (the р of Привет has one): their last row
    // is the baseline. Those without accents or ascenders: their first row
    // is the x-height.
    // Greek and Cyrillic letters of GB2312 rows 6 and 7 print from the
    // GB2312 fonts in GB2312 text, so the extension fonts have only the
    // others.
    const std::u32string on_baseline = U"óòōǒàáèéěüǜΑΒΓΔΠΣάέόПиветЖєЄ";
    const std::u32string x_height = U"ıοικνπиветжє";
    const std::u32string capitals = U"ΑΒΓΔΠΣПЖЄЅ";
    for (const Program& program : programs) {
        Lines o = lines_of(program.ascii(f, 'o'));
        Lines h = lines_of(program.ascii(f, 'H'));
        for (const ExtensionFile* file : program.files) {
            SCOPED_TRACE(std::string(program.name) + ", " + std::to_string(file->dots) + " dots, " +
                         std::to_string(glyph_columns(*file)) + " columns");
            const bool full_width = glyph_columns(*file) == static_cast<int>(file->dots);
            auto skipped = [&](char32_t c) {
                int code = common::unicode_to_gb2312(c);
                return full_width && code != 0 && common::has_record(code >> 8, code & 0xFF);
            };
            for (char32_t c : on_baseline) {
                if (skipped(c)) continue;
                auto cell = extension_cell(*file, c);
                ASSERT_TRUE(cell) << hex(c) << " is missing";
                EXPECT_NEAR(lines_of(*cell).bottom, o.bottom, 1) << hex(c);
            }
            for (char32_t c : x_height) {
                if (skipped(c)) continue;
                auto cell = extension_cell(*file, c);
                ASSERT_TRUE(cell) << hex(c) << " is missing";
                EXPECT_NEAR(lines_of(*cell).top, o.top, 1) << hex(c);
            }
            for (char32_t c : capitals) {
                if (skipped(c)) continue;
                auto cell = extension_cell(*file, c);
                ASSERT_TRUE(cell) << hex(c) << " is missing";
                EXPECT_NEAR(lines_of(*cell).top, h.top, 1) << hex(c);
            }
        }
    }
}

// Pinyin printed from the half-width glyphs (ink and a blank column each
// side) is at most 15% wider than the same letters without tone marks from
// the ASCII row, and never narrower than nine tenths of it.
TEST(PrintedMeasures, PinyinIsAsWideAsItsAsciiLetters) {
    const DefaultFonts& f = fonts();
    struct Word {
        const char* plain;
        std::u32string pinyin;
    };
    for (const Word& word : {Word{"Zhongguo", U"Zhōngguó"}, Word{"lvse", U"lǜsè"}, Word{"cafe", U"café"},
                             Word{"Beijing", U"Běijīng"}}) {
        PrintedLine plain, toned;
        for (const char* p = word.plain; *p; ++p) plain.add_ascii24(f.first, *p);
        for (char32_t c : word.pinyin) {
            if (c < 0x80) {
                toned.add_ascii24(f.first, static_cast<int>(c));
            } else {
                auto cell = extension_cell(f.half24, c);
                ASSERT_TRUE(cell) << hex(c);
                toned.add_half24(*cell);
            }
        }
        double ratio = double(toned.columns.size()) / double(plain.columns.size());
        EXPECT_LE(ratio, 1.15) << word.plain;
        EXPECT_GE(ratio, 0.9) << word.plain;
    }
}

// Every character ziku.ext draws, ziku24.ext draws too; and what morvin24
// used to print as hollow boxes.
TEST(PrintedMeasures, TwentyFourDotsCoverWhatSixteenDotsCover) {
    const DefaultFonts& f = fonts();
    std::vector<std::uint32_t> missing;
    for (std::uint32_t code : f.ext16.codes) {
        if (!std::binary_search(f.ext24.codes.begin(), f.ext24.codes.end(), code)) missing.push_back(code);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters, the first " << hex(missing.front());
    for (char32_t c : std::u32string(U"한국어가힣άέήίόύώєіїґў〜")) {
        auto cell = extension_cell(f.ext24, c);
        ASSERT_TRUE(cell) << hex(c);
        EXPECT_FALSE(fontmake::ink_box(*cell).blank()) << hex(c);
    }
}

// The half-width files: their layout, the characters of one column and the
// combining marks only, the punctuation of today's text, and every glyph
// inside its width.
TEST(PrintedMeasures, HalfWidthFilesHoldTheOneColumnCharacters) {
    const DefaultFonts& f = fonts();
    struct Kind {
        const char* name;
        const ExtensionFile* file;
        unsigned dots;
        unsigned record_bytes;
    };
    const std::u32string wanted = U"“”‘’…—·°′″‹›€™½≤≥≠±×÷→←‐‑‒–―‚„āáǎàōóǒòǖǘǚǜüΑΒΓαβγПриветЁё";
    for (const Kind& kind : {Kind{"ziku.half", &f.half16, 16, 16}, Kind{"ziku24.half", &f.half24, 24, 72},
                             Kind{"ziku24.mono", &f.mono24, 24, 36}}) {
        SCOPED_TRACE(kind.name);
        const ExtensionFile& file = *kind.file;
        ASSERT_EQ(file.magic, "ZIKUEXT1");
        EXPECT_EQ(file.dots, kind.dots);
        EXPECT_EQ(file.record_bytes, kind.record_bytes);
        ASSERT_TRUE(file.exact_length);
        EXPECT_TRUE(std::adjacent_find(file.codes.begin(), file.codes.end(), std::greater_equal<>()) ==
                    file.codes.end());
        for (std::uint32_t code : file.codes) {
            ASSERT_FALSE(code >= 0x2500 && code <= 0x259F) << hex(code) << ": drawn by rule";
            ASSERT_FALSE(code >= 0x4E00 && code <= 0x9FFF) << hex(code) << ": two columns";
            ASSERT_FALSE(code >= 0xAC00 && code <= 0xD7A3) << hex(code) << ": two columns";
            // Combining marks are the ones drawn over the character before them.
            ASSERT_FALSE(code >= 0x0300 && code <= 0x036F && fontmake::terminal_columns(code) != 0) << hex(code);
            ASSERT_TRUE(code >= 0xA0 || (kind.record_bytes == 36 && code >= 0x21 && code <= 0x7E)) << hex(code);
        }
        for (char32_t c : wanted) {
            auto cell = extension_cell(file, c);
            ASSERT_TRUE(cell) << hex(c) << " is missing";
            EXPECT_FALSE(fontmake::ink_box(*cell).blank()) << hex(c);
        }
        // Marks stand where their source puts them up and down: an acute
        // above the letters, a dot below them.
        auto ink_rows = [&](char32_t c) {
            auto cell = extension_cell(file, c);
            EXPECT_TRUE(cell) << hex(c) << " is missing";
            return cell ? fontmake::ink_box(*cell) : InkBox{};
        };
        EXPECT_LT(ink_rows(0x0301).bottom, static_cast<int>(kind.dots) / 3);
        EXPECT_GT(ink_rows(0x0323).top, static_cast<int>(kind.dots) / 2);
        std::printf("%s: %zu characters\n", kind.name, file.codes.size());
    }
    // The fixed pitch holds ASCII, W and M reaching across most of their 12 columns.
    for (int code = 0x21; code <= 0x7E; ++code)
        ASSERT_TRUE(extension_cell(f.mono24, static_cast<char32_t>(code))) << hex(static_cast<char32_t>(code));
    for (char32_t c : {U'W', U'M', U'm'}) {
        InkBox box = fontmake::ink_box(*extension_cell(f.mono24, c));
        EXPECT_GE(box.right - box.left + 1, 10) << hex(c);
    }
}

// The programs read the half-width files a glyph at a time, as the
// extension fonts, and learn their width; a file of another width is not
// taken for the one asked for.
TEST(PrintedMeasures, ReaderTakesTheHalfWidthFilesByIndex) {
    struct Case {
        const char* name;
        int dots;
        int columns;
        int record_bytes;
    };
    for (const Case& c : {Case{"ziku.half", 16, 8, 16}, Case{"ziku24.half", 24, 24, 72}, Case{"ziku24.mono", 24, 12, 36},
                          Case{"ziku.ext", 16, 16, 32}}) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform platform;
        platform.write_file(c.name, read_bytes(font_dir + "/" + c.name));
        std::string path = platform.current_directory.file(c.name);
        common::ExtensionFont font(platform, {path}, c.dots, c.columns);
        EXPECT_EQ(font.glyph_columns(), c.columns);
        EXPECT_EQ(font.record_bytes(), c.record_bytes);
        const std::uint8_t* record = font.record(U'é');
        ASSERT_NE(record, nullptr) << font.problem();
        EXPECT_EQ(font.record(U'中'), nullptr);
        EXPECT_EQ(font.problem(), "");
        common::ExtensionFont wrong(platform, {path}, c.dots, c.columns == c.dots ? c.dots / 2 : c.dots);
        EXPECT_EQ(wrong.record(U'é'), nullptr);
        EXPECT_NE(wrong.problem().find("damaged"), std::string::npos) << wrong.problem();
    }
}

}  // namespace
