// Fitting a glyph of the full-width ASCII row into its printed columns.
#include "ascii_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fontmake::GlyphCell;

/// A 24-dot cell from pictures of '#' and '.' starting at the top-left.
GlyphCell cell_of(const std::vector<std::string>& picture, int left) {
    GlyphCell cell;
    cell.size = fontmake::cell24;
    for (std::size_t r = 0; r < picture.size(); ++r)
        for (std::size_t c = 0; c < picture[r].size(); ++c)
            if (picture[r][c] == '#') cell.set(static_cast<int>(r) + 4, static_cast<int>(c) + left);
    return cell;
}

std::vector<std::string> rows_of(const GlyphCell& cell) {
    std::vector<std::string> rows(24, std::string(24, '.'));
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (cell.dot(r, c)) rows[r][c] = '#';
    return rows;
}

TEST(AsciiRow, CentresInkInItsSpanAndKeepsItsRows) {
    // "A" is 4,20: columns 3 to 20, 18 wide; 4 columns of ink start at 3 + 7.
    GlyphCell cell = cell_of({"#..#", ".##.", "####"}, 0);
    EXPECT_FALSE(fontmake::fit_to_span(cell, {4, 20}));
    EXPECT_EQ(rows_of(cell), rows_of(cell_of({"#..#", ".##.", "####"}, 10)));
    // An odd spare column goes to the right: "(" is 8,17, 11 columns from 7.
    GlyphCell paren = cell_of({"##", "#.", "##"}, 20);
    fontmake::fit_to_span(paren, {8, 17});
    EXPECT_EQ(rows_of(paren), rows_of(cell_of({"##", "#.", "##"}, 11)));
}

TEST(AsciiRow, NarrowsWideInkWithoutLosingADot) {
    // "i" is 9,16: columns 8 to 16. A 20-column bar with a dot at each end.
    GlyphCell cell = cell_of({"####################", "#..................#"}, 2);
    EXPECT_FALSE(fontmake::inside_span(cell, {9, 16}));
    EXPECT_TRUE(fontmake::fit_to_span(cell, {9, 16}));
    EXPECT_TRUE(fontmake::inside_span(cell, {9, 16}));
    EXPECT_EQ(rows_of(cell), rows_of(cell_of({"#########", "#.......#"}, 8)));
}

TEST(AsciiRow, BlankGlyphStaysBlank) {
    GlyphCell cell;
    cell.size = fontmake::cell24;
    EXPECT_TRUE(fontmake::inside_span(cell, {9, 16}));
    EXPECT_FALSE(fontmake::fit_to_span(cell, {9, 16}));
    EXPECT_EQ(rows_of(cell), rows_of(GlyphCell{fontmake::cell24, {}}));
}

TEST(AsciiRow, InsideSpanChecksBothEdges) {
    // "A" 4,20: columns 3 to 20.
    EXPECT_TRUE(fontmake::inside_span(cell_of({"#"}, 3), {4, 20}));
    EXPECT_TRUE(fontmake::inside_span(cell_of({"#"}, 20), {4, 20}));
    EXPECT_FALSE(fontmake::inside_span(cell_of({"#"}, 2), {4, 20}));
    EXPECT_FALSE(fontmake::inside_span(cell_of({"#"}, 21), {4, 20}));
}

}  // namespace
