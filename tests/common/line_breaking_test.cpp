/*
 * Checks the punctuation rules for breaking lines: which characters may not start or end a line,
 * given the neighbouring character passed second, and which may hang past the margin.
 */
#include "line_breaking.h"

#include <gtest/gtest.h>

namespace {

TEST(LineBreaking, ClosingMarksNeverStartALine) {
    for (char32_t c : std::u32string_view(U"。，、；：？！）》」』】〕”’")) {
        EXPECT_TRUE(common::may_not_start_line(c, U'字')) << std::hex << unsigned(c);
        EXPECT_FALSE(common::may_not_end_line(c, U'字')) << std::hex << unsigned(c);
    }
    // ASCII forms only after a Chinese character.
    for (char32_t c : std::u32string_view(U".,;:?!)]}")) {
        // ASCII punctuation is bound only beside a Chinese character; beside a Latin letter it may
        // start a line as usual.
        EXPECT_TRUE(common::may_not_start_line(c, U'字')) << char(c);
        EXPECT_FALSE(common::may_not_start_line(c, U'a')) << char(c);
    }
    EXPECT_FALSE(common::may_not_start_line(U'字', U'字'));
}

TEST(LineBreaking, OpeningMarksNeverEndALine) {
    for (char32_t c : std::u32string_view(U"（《「『【“‘〔")) EXPECT_TRUE(common::may_not_end_line(c, U'字'));
    EXPECT_TRUE(common::may_not_end_line(U'(', U'字'));
    EXPECT_FALSE(common::may_not_end_line(U'(', U'a'));
    EXPECT_FALSE(common::may_not_end_line(U'字', U'字'));
}

TEST(LineBreaking, DashesAndEllipsesStayTogether) {
    // A dash or ellipsis after the same mark may not start a line, so a doubled —— or …… stays
    // whole, yet one after 字 may.
    EXPECT_TRUE(common::may_not_start_line(U'—', U'—'));
    EXPECT_TRUE(common::may_not_start_line(U'…', U'…'));
    EXPECT_FALSE(common::may_not_start_line(U'—', U'字'));
}

TEST(LineBreaking, OnlyStopsAndCommasHang) {
    for (char32_t c : std::u32string_view(U"。，、．")) EXPECT_TRUE(common::may_hang(c));
    for (char32_t c : std::u32string_view(U"）」；！")) EXPECT_FALSE(common::may_hang(c));
}

}  // namespace
