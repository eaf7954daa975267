#include "column_widths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "close_equivalents.h"
#include "unicode_properties.h"

namespace {

using common::AmbiguousRule;

TEST(ColumnWidths, ColumnsUnderEachRule) {
    struct Case {
        char32_t c;
        int narrow, wide, letters_narrow;
    } cases[] = {
        {U'a', 1, 1, 1},
        {U'\u4E2D', 2, 2, 2},   // 中, Wide
        {U'\uFF21', 2, 2, 2},   // full-width A, Fullwidth
        {U'\uFF71', 1, 1, 1},   // half-width katakana, Halfwidth
        {U'\u0301', 0, 0, 0},   // combining acute: over the character before
        {U'\u00E9', 1, 2, 1},   // é, ambiguous letter
        {U'\u01DC', 1, 2, 1},   // ǜ, pinyin
        {U'\u03B1', 1, 2, 1},   // α
        {U'\u044F', 1, 2, 1},   // я
        {U'\u201C', 1, 2, 2},   // “, ambiguous punctuation
        {U'\u2026', 1, 2, 2},   // …
        {U'\u2014', 1, 2, 2},   // —
        {U'\u00B0', 1, 2, 2},   // °
        {U'\u2500', 1, 2, 2},   // ─
        {U'\u2039', 1, 1, 1},   // ‹, Neutral
        {U'\u20AC', 1, 2, 2},   // €
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::columns(c.c, AmbiguousRule::narrow), c.narrow) << std::hex << unsigned(c.c);
        EXPECT_EQ(common::columns(c.c, AmbiguousRule::wide), c.wide) << std::hex << unsigned(c.c);
        EXPECT_EQ(common::columns(c.c, AmbiguousRule::letters_narrow), c.letters_narrow) << std::hex << unsigned(c.c);
    }
}

TEST(ColumnWidths, OptionValues) {
    EXPECT_EQ(common::ambiguous_width_named("auto"), common::AmbiguousWidth::automatic);
    EXPECT_EQ(common::ambiguous_width_named("AUTO"), common::AmbiguousWidth::automatic);
    EXPECT_EQ(common::ambiguous_width_named("1"), common::AmbiguousWidth::narrow);
    EXPECT_EQ(common::ambiguous_width_named("2"), common::AmbiguousWidth::wide);
    EXPECT_FALSE(common::ambiguous_width_named("3"));
    EXPECT_FALSE(common::ambiguous_width_named(""));
}

std::u32string utf32(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

// The tables of the test corpus were drawn in a UTF-8 terminal: box drawing
// one column wide, hanzi two.
TEST(ColumnWidths, CorpusTablesAreSeenNarrow) {
    std::ifstream file(std::string(TEST_DATA_DIR) + "/tables.utf8.txt");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    EXPECT_EQ(common::choose_ambiguous_rule(utf32(text.str())), AmbiguousRule::narrow);
}

TEST(ColumnWidths, TablesLineUpUnderOneConventionOnly) {
    // As a UTF-8 terminal lays it out: box drawing, Greek and pinyin one column each.
    const std::string narrow =
        "┌──────┬──────┐\n"
        "│名字  │ αβγ  │\n"
        "├──────┼──────┤\n"
        "│张三  │ Zhōng│\n"
        "└──────┴──────┘\n";
    EXPECT_EQ(common::choose_ambiguous_rule(utf32(narrow)), AmbiguousRule::narrow);
    // As GB2312 text and CJK terminals lay it out: all of them two columns.
    const std::string wide =
        "┌──┬──┐\n"
        "│名字│αβ│\n"
        "├──┼──┤\n"
        "│张三│ok  │\n"
        "└──┴──┘\n";
    EXPECT_EQ(common::choose_ambiguous_rule(utf32(wide)), AmbiguousRule::wide);
    // A tree whose strokes line up either way: the Linux convention.
    const std::string tree = ".\n├── 文档\n│   └── 说明.txt\n└── src\n";
    EXPECT_EQ(common::choose_ambiguous_rule(utf32(tree)), AmbiguousRule::narrow);
}

TEST(ColumnWidths, TextWithoutTablesSetsLettersNarrowAndPunctuationWide) {
    EXPECT_EQ(common::choose_ambiguous_rule(utf32("“中国”读作 Zhōngguó……\n")), AmbiguousRule::letters_narrow);
    EXPECT_EQ(common::choose_ambiguous_rule(U""), AmbiguousRule::letters_narrow);
}

TEST(UnicodeProperties, NfcJoinsCombiningMarks) {
    std::u32string text = U"e\u0301";
    common::normalize_to_nfc(text);
    EXPECT_EQ(text, U"\u00E9");
    text = U"u\u0308\u0300";  // ǜ written with two marks
    common::normalize_to_nfc(text);
    EXPECT_EQ(text, U"\u01DC");
    EXPECT_TRUE(common::is_composition_boundary(U'e'));
    EXPECT_TRUE(common::is_composition_boundary(U'\u4E2D'));
    EXPECT_FALSE(common::is_composition_boundary(U'\u0301'));
}

TEST(CloseEquivalents, FromCompatibilityAndTransliteration) {
    EXPECT_EQ(common::close_equivalent(U'\u2011'), U'\u2010');  // non-breaking hyphen, by decomposition
    EXPECT_EQ(common::close_equivalent(U'\u2010'), U'-');       // hyphen, by transliteration
    EXPECT_EQ(common::close_equivalent(U'\u2039'), U'<');
    EXPECT_EQ(common::close_equivalent(U'\uFF21'), U'A');
    EXPECT_FALSE(common::close_equivalent(U'\u2014'));      // "--" is two characters
    EXPECT_FALSE(common::close_equivalent(U'\U0001F600'));  // nothing stands for an emoji
    EXPECT_FALSE(common::close_equivalent(U'x'));
    EXPECT_EQ(common::close_equivalents(U'\u2011'), (std::vector<char32_t>{U'\u2010', U'-'}));
    EXPECT_EQ(common::close_equivalents(U'\u01DC'), std::vector<char32_t>{U'u'});  // ǜ, its letter without the marks
    EXPECT_EQ(common::base_character(U'\u00E9'), U'e');
    EXPECT_FALSE(common::base_character(U'\u0416'));  // Ж decomposes to nothing
}

}  // namespace
