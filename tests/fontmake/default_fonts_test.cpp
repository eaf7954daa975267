// The default fonts that the build makes from xfonts-base, and the
// extension fonts it makes from fonts-arphic-uming and xfonts-unifont.
#include "font_records.h"

#include "ascii_width_table.h"
#include "gb2312.h"
#include "gb2312_unicode.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Well formed, the characters beyond the GB2312 records only, and among
// them all of GB2312 rows 8 and 9 and the Traditional characters and GBK
// additions that Chinese text has most often.
TEST(DefaultFonts, ExtensionFontsHoldTheCharactersBeyondTheRecords) {
    struct Case {
        const char* file;
        unsigned dots;
        unsigned record_bytes;
    };
    const Case cases[] = {{"ziku24.ext", 24, 72}, {"ziku.ext", 16, 32}};
    std::vector<std::uint32_t> wanted = {
        0x9AD4, 0x89C0, 0x6B61, 0x9F8D, 0x5B78, 0x8207, 0x8AAA, 0x5011,  // 體觀歡龍學與說們
        0x5803, 0x5586, 0x6607,                                          // 堃喆昇 (GBK)
        0x3007, 0x3021, 0xFFE4,                                          // 〇〡￤
    };
    for (int lead = 0xA8; lead <= 0xA9; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (char32_t c = common::gb2312_to_unicode(lead, trail)) wanted.push_back(c);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ExtensionFile ext = read_extension_file(read_bytes(font_dir + "/" + c.file));
        ASSERT_EQ(ext.magic, "ZIKUEXT1");
        EXPECT_EQ(ext.dots, c.dots);
        EXPECT_EQ(ext.record_bytes, c.record_bytes);
        ASSERT_TRUE(ext.exact_length);
        EXPECT_TRUE(std::adjacent_find(ext.codes.begin(), ext.codes.end(), std::greater_equal<>()) ==
                    ext.codes.end())
            << "code points not strictly ascending";
        for (std::uint32_t code : ext.codes) {
            int gb = common::unicode_to_gb2312(code);
            ASSERT_GE(code, 0xA0u);
            ASSERT_FALSE(gb != 0 && common::has_record(gb >> 8, gb & 0xFF)) << "U+" << std::hex << code;
        }
        for (std::uint32_t code : wanted) {
            auto at = std::lower_bound(ext.codes.begin(), ext.codes.end(), code);
            ASSERT_TRUE(at != ext.codes.end() && *at == code) << "U+" << std::hex << code << " is missing";
            EXPECT_FALSE(blank_record(ext.records, static_cast<int>(at - ext.codes.begin()), c.record_bytes))
                << "U+" << std::hex << code << " is blank";
        }
    }
}

}  // namespace
