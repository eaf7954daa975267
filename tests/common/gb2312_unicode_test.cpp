#include "gb2312_unicode.h"

#include <gtest/gtest.h>

#include "gb2312.h"

namespace {

TEST(Gb2312Unicode, KnownCellsBothWays) {
    struct Case {
        int code;
        char32_t character;
    } cases[] = {
        {0xA1A1, U'\u3000'},  // ideographic space
        {0xA3C1, U'\uFF21'},  // full-width A
        {0xA8A6, U'\u00E9'},  // row 8: e with acute, pinyin
        {0xA8C5, U'\u3105'},  // row 8: bopomofo B
        {0xA9A4, U'\u2500'},  // row 9: box drawing, light horizontal
        {0xB0A1, U'\u554A'},  // first hanzi
        {0xF7FE, U'\u9F44'},  // last hanzi
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::gb2312_to_unicode(c.code >> 8, c.code & 0xFF), c.character) << std::hex << c.code;
        EXPECT_EQ(common::unicode_to_gb2312(c.character), c.code) << std::hex << c.code;
    }
}

TEST(Gb2312Unicode, SecondSpellingsAndGaps) {
    // UTF-8 text usually writes the middle dot and the dash as GB18030 does.
    EXPECT_EQ(common::unicode_to_gb2312(U'\u00B7'), 0xA1A4);
    EXPECT_EQ(common::unicode_to_gb2312(U'\u30FB'), 0xA1A4);
    EXPECT_EQ(common::unicode_to_gb2312(U'\u2014'), 0xA1AA);
    EXPECT_EQ(common::unicode_to_gb2312(U'\u2015'), 0xA1AA);
    // Unassigned cells, bytes outside the grid, characters GB2312 lacks.
    EXPECT_EQ(common::gb2312_to_unicode(0xA2, 0xA1), 0u);
    EXPECT_EQ(common::gb2312_to_unicode(0xAA, 0xA1), 0u);
    EXPECT_EQ(common::gb2312_to_unicode(0x81, 0x40), 0u);
    EXPECT_EQ(common::unicode_to_gb2312(U'A'), 0);
    EXPECT_EQ(common::unicode_to_gb2312(U'\u9AD4'), 0);  // Traditional form
    EXPECT_EQ(common::unicode_to_gb2312(U'\U0001F600'), 0);
}

TEST(Gb2312Unicode, EveryStoredCellOfRowsOneToSevenAndHanziRoundTrips) {
    int assigned = 0;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            char32_t c = common::gb2312_to_unicode(lead, trail);
            if (c == 0) continue;
            ++assigned;
            EXPECT_EQ(common::unicode_to_gb2312(c), lead << 8 | trail);
        }
    }
    EXPECT_EQ(assigned, 7445);
}

}  // namespace
