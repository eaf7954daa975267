// Box drawing and block elements, drawn by rule for any cell size.
//
// A font's box-drawing glyphs often stop short of the cell's edge, so a
// table made of them prints as floating strokes. These characters are drawn
// here instead, from a table of arms per character, so that every line runs
// to the edge of the cell (across the blank columns between characters as
// well) and meets its neighbours: a row of U+2500 prints as one line, and
// with no gap between print lines vertical lines join.
#pragma once

#include <cstdint>

namespace common {

/// Widest and tallest cell the rule drawing serves.
inline constexpr int largest_ruled_cell = 32;

/// True for the characters drawn by rule: the box-drawing block
/// U+2500-U+257F and the block elements U+2580-U+259F.
bool is_drawn_by_rule(char32_t c);

/// True for the dashes drawn by rule, as one line across their cells: the
/// em dash, the horizontal bar, the two- and three-em dashes. A run of them
/// prints unbroken. (In a half-width cell the figure and en dashes are
/// drawn so too: glyph_sources.h.)
bool is_dash_drawn_by_rule(char32_t c);

/// True for the ellipses drawn by rule, as three dots spread evenly across
/// their cells: the horizontal and the midline ellipsis. A run of them
/// prints as one row of even dots.
bool is_ellipsis_drawn_by_rule(char32_t c);

/// True for a box-drawing character with a line to the top or the bottom
/// edge of its cell: the strokes that make a table's columns.
bool has_vertical_arm(char32_t c);

/*
 * Draws such a character into a cell of width x height dots (each 8 to
 * largest_ruled_cell; a light line is height / 12 dots thick, at least
 * one, so a half-width cell draws the lines of a full-width one): columns[x] for x from 0 to width - 1, bit 31 the top
 * dot and bit 32 - height the bottom one. The columns are overwritten.
 */
void draw_by_rule(char32_t c, int width, int height, std::uint32_t* columns);

}  // namespace common
