// Drawing characters into the bands.
#include <gtest/gtest.h>

#include "morvin9_test_support.h"

namespace morvin9_test {
namespace {

// Copies count bytes, starting at offset from, out of a band buffer into a string so EXPECT_BYTES
// can compare just that slice.
std::string band(const std::uint8_t* bytes, std::size_t from, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(bytes) + from, count);
}

// The built-in letter A is seven drawn columns plus two blank ones, so dot_column goes from 0 to
// 9; the upper band holds the glyph's top bits and the lower band its bottom bits.
TEST(GlyphRender, LetterAFromTheBuiltInFont) {
    testing_support::FakePlatform platform;
    auto job = start(platform);
    morvin9::draw_character(*job, 'A', 0);
    EXPECT_EQ(job->dot_column, 9);
    EXPECT_BYTES(bytes({0x03, 0x07, 0x0C, 0x18, 0x0C, 0x07, 0x03, 0x00, 0x00}), band(job->upper_band.get(), 0, 9));
    EXPECT_BYTES(bytes({0xF0, 0xF0, 0x80, 0x80, 0x80, 0xF0, 0xF0, 0x00, 0x00}), band(job->lower_band.get(), 0, 9));
}

// The pair 0xB0 0xA1 is ziku16 record 658; from column 9 it fills 16 columns plus 2 blank, ending
// at 27, and the first 9 columns stay blank.
TEST(GlyphRender, GlyphCopiedFromZiku16) {
    testing_support::FakePlatform platform;
    auto job = start(platform);
    job->dot_column = 9;
    morvin9::draw_character(*job, 0xB0, 0xA1);
    EXPECT_EQ(job->dot_column, 27);
    Columns expected = gb(658);
    EXPECT_BYTES(blank(9).upper + expected.upper, band(job->upper_band.get(), 0, 27));
    EXPECT_BYTES(blank(9).lower + expected.lower, band(job->lower_band.get(), 0, 27));
}

TEST(GlyphRender, Advances) {
    struct Case {
        int from;
        int code;
        int second;
        int to;
    };
    // A tab from 62 stops at 72, but from 63 or 72 it goes on to 144; single bytes, including a
    // lone 0xB0, advance 9, while two-byte codes or a missing second byte advance 18.
    const Case cases[] = {
        {0, '\t', 0, 72},   {62, '\t', 0, 72}, {63, '\t', 0, 144}, {72, '\t', 0, 144},
        {5, ' ', 0, 14},    {5, 0x0D, 0, 14},  {5, 0x7F, 0, 14},   {5, 0xB0, 0, 14},
        {5, 0xA8, 0xA1, 23}, {5, 0xB0, morvin9::missing_second_byte, 23},
    };
    testing_support::FakePlatform platform;
    auto job = start(platform);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.from);
        job->dot_column = c.from;
        morvin9::draw_character(*job, c.code, c.second);
        EXPECT_EQ(job->dot_column, c.to);
    }
    // Ten single-byte characters and five GB2312 characters take 90 dots each.
    job->dot_column = 0;
    // 10 × 9 = 90 and 5 × 18 = 90, so two single-byte characters take the width of one GB2312
    // character.
    for (int i = 0; i < 10; ++i) morvin9::draw_character(*job, 'x', 0);
    EXPECT_EQ(job->dot_column, 90);
    job->dot_column = 0;
    for (int i = 0; i < 5; ++i) morvin9::draw_character(*job, 0xC4, 0xE3);
    EXPECT_EQ(job->dot_column, 90);
}

TEST(GlyphRender, BlankCellsDrawNothing) {
    testing_support::FakePlatform platform;
    auto job = start(platform);
    // Each of these cells leaves both bands all zero across band_size, while still moving the
    // column.
    const int blanks[][2] = {{' ', 0}, {0x0D, 0}, {0x7F, 0}, {0x80, 0}, {0xC1, 0}};
    for (const auto& b : blanks) morvin9::draw_character(*job, b[0], b[1]);
    EXPECT_EQ(band(job->upper_band.get(), 0, job->band_size), std::string(job->band_size, '\0'));
    EXPECT_EQ(band(job->lower_band.get(), 0, job->band_size), std::string(job->band_size, '\0'));
}

}  // namespace
}  // namespace morvin9_test
