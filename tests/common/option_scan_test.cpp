// The option scan of morvin24 and morvin9: one pass per option, the first
// match claims it.
#include "option_scan.h"

#include <gtest/gtest.h>

namespace {

// Seven arguments follow the program name, but only six count as unclaimed, so the last one, the
// text file, is outside the scan; each claim takes the first unclaimed match, so /NP, /d60 and
// /lf=7 go and their later twins stay.
TEST(OptionScan, EachPassClaimsTheFirstMatchOnly) {
    const std::vector<std::string> args = {"prog", "/NP", "/np", "/d60", "/D72", "/lf=7", "/Lf=8", "text"};
    common::OptionScan scan(args);
    EXPECT_EQ(scan.unclaimed(), 6);

    const std::string* np = scan.claim_word("/np");
    ASSERT_NE(np, nullptr);
    EXPECT_EQ(*np, "/NP");
    // claim_word matched /np against /NP, but claim_exact wants the same case, so /d72 misses
    // /D72.
    EXPECT_EQ(scan.claim_exact("/d72"), nullptr) << "exact spelling only";
    ASSERT_NE(scan.claim_exact("/d60"), nullptr);
    const std::string* lf = scan.claim_prefix("/lf=");
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(*lf, "/lf=7");
    EXPECT_EQ(scan.claim_word("text"), nullptr) << "the text file is no option";
    EXPECT_EQ(scan.unclaimed(), 3) << "the second /np, /D72 and the second /lf= are left";
}

TEST(OptionScan, NoOptionsBesideTheFile) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"prog"}, {"prog", "text"}}) {
        common::OptionScan scan(args);
        EXPECT_EQ(scan.unclaimed(), 0);
        EXPECT_EQ(scan.claim_prefix(""), nullptr);
    }
}

TEST(OptionScan, ValueAfterThePrefix) {
    // The number is read after a case-blind prefix, skipping blanks and stopping at the first
    // non-digit, as /LF= -3x gives -3.
    EXPECT_FALSE(common::value_after("/lf=", "/lf=").has_value()) << "a bare prefix leaves the setting";
    EXPECT_EQ(common::value_after("/lf=12", "/lf=")->value, 12);
    EXPECT_EQ(common::value_after("/LF= -3x", "/lf=")->value, -3);
    EXPECT_EQ(common::value_after("/lf=abc", "/lf=")->value, 0) << "no digits give 0";
    EXPECT_FALSE(common::value_after("/lf=99999", "/lf=")->fits_16_bits);
}

}  // namespace
