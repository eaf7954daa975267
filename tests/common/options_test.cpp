/*
 * Checks the case-blind comparisons that options are matched with, and read_decimal, which reports
 * the value, whether it fits 16 bits and whether the text is one number and nothing else.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, MatchIgnoresCase) {
    EXPECT_TRUE(common::equals_ignoring_case("/NP", "/np"));
    EXPECT_FALSE(common::equals_ignoring_case("/np2", "/np"));
    EXPECT_TRUE(common::starts_with_ignoring_case("/LF=8", "/lf="));
    EXPECT_FALSE(common::starts_with_ignoring_case("/l", "/lf="));
}

TEST(Options, DecimalReadsLikeTheStandardConversion) {
    struct Case {
        const char* text;
        std::int64_t value;
        bool fits;
        bool whole;  // a number and nothing else
    } cases[] = {
        {"40", 40, true, true},      {" \t-12x", -12, true, false}, {"+7", 7, true, true},
        {"abc", 0, true, false},     {"", 0, true, false},          {"32767", 32767, true, true},
        {"-32768", -32768, true, true}, {"32768", 32768, false, true},
        {"99999999999999999999", std::int64_t{1} << 40, false, true}, {"-", 0, true, false}, {"7 ", 7, true, false},
    };
    // whole_number fails on any trailing text, even the space of "7 ", while the value still comes
    // from the digits; 32768 is the first positive value outside 16 bits.
    for (const Case& c : cases) {
        common::DecimalValue v = common::read_decimal(c.text);
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.fits_16_bits, c.fits) << c.text;
        EXPECT_EQ(v.whole_number, c.whole) << c.text;
    }
}

}  // namespace
