// The default fonts that the build makes from xfonts-base.
#include "font_records.h"

#include "ascii_width_table.h"
#include "gb2312.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fontmake_testing;
using testing_support::read_bytes;

const std::string font_dir = DEFAULT_FONT_DIR;

TEST(DefaultFonts, HaveTheirExactSizes) {
    EXPECT_EQ(read_bytes(font_dir + "/ziku").size(), 237632u);
    EXPECT_EQ(read_bytes(font_dir + "/ziku24.1").size(), 318096u);
    EXPECT_EQ(read_bytes(font_dir + "/ziku24.2").size(), 216576u);
}

// morvin24 prints ASCII and the full-width forms with the columns of
// ascii_width_table only: a dot outside them would never be printed.
TEST(DefaultFonts, FullWidthAsciiRowLiesInsideThePrintedColumns) {
    std::string first = read_bytes(font_dir + "/ziku24.1");
    ASSERT_EQ(first.size(), 318096u);
    for (int code = 0x21; code <= 0x7E; ++code) {
        common::AsciiWidth span = common::ascii_width_table[code - 0x21];
        int record = common::glyph_index(0xA3, code + 0x80);
        int dots = 0;
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 24; ++column) {
                if (!ziku24_dot(first, record, row, column)) continue;
                ++dots;
                EXPECT_TRUE(column >= span.first - 1 && column <= span.last)
                    << "'" << char(code) << "' has a dot in column " << column << ", outside " << span.first - 1
                    << " to " << span.last;
            }
        }
        EXPECT_GT(dots, 0) << "'" << char(code) << "' is blank";
    }
}

// Every stored hanzi of level 1 and the first and last of level 2 have
// glyphs in both sizes.
TEST(DefaultFonts, HanziHaveGlyphsInBothSizes) {
    std::string ziku = read_bytes(font_dir + "/ziku");
    std::string first = read_bytes(font_dir + "/ziku24.1");
    std::string second = read_bytes(font_dir + "/ziku24.2");
    ASSERT_EQ(ziku.size(), 237632u);
    ASSERT_EQ(first.size(), 318096u);
    ASSERT_EQ(second.size(), 216576u);
    for (int record = common::glyph_index(0xB0, 0xA1); record <= common::glyph_index(0xD7, 0xF9); ++record) {
        ASSERT_FALSE(blank_record(ziku, record, 32)) << "ziku record " << record;
        ASSERT_FALSE(blank_record(first, record, 72)) << "ziku24.1 record " << record;
    }
    EXPECT_FALSE(blank_record(second, 0, 72));  // 0xD8A1
    EXPECT_FALSE(blank_record(ziku, common::glyph_index(0xD8, 0xA1), 32));
    EXPECT_FALSE(blank_record(second, common::glyph_index(0xF7, 0xFE) - 4418, 72));
    EXPECT_FALSE(blank_record(ziku, common::glyph_index(0xF7, 0xFE), 32));
}

}  // namespace
