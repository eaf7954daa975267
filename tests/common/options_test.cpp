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
    } cases[] = {
        {"40", 40, true},      {" \t-12x", -12, true}, {"+7", 7, true},
        {"abc", 0, true},      {"", 0, true},          {"32767", 32767, true},
        {"-32768", -32768, true}, {"32768", 32768, false}, {"99999999999999999999", std::int64_t{1} << 40, false},
    };
    for (const Case& c : cases) {
        common::DecimalValue v = common::read_decimal(c.text);
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.fits_16_bits, c.fits) << c.text;
    }
}

}  // namespace
