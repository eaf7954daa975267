// Which dot columns of a 24-dot full-width glyph make up its proportional
// ASCII character. morvin24 prints ASCII and the full-width forms (lead byte
// 0xA3) with these columns only; the font maker fits that row of ziku24.1 so
// that no dot falls outside them.
#pragma once

#include <cstdint>

namespace common {

/// Columns of one proportional glyph: the 0-based dot columns first - 1 to
/// last of its 24-column full-width glyph, that is last - first + 2 columns.
struct AsciiWidth {
    std::int16_t first;  ///< one more than the first dot column copied
    std::int16_t last;   ///< the last dot column copied
};

/// Entries of the table: the codes 0x21 to 0x7E.
inline constexpr int ascii_width_codes = 94;

/// Spans of the codes 0x21 to 0x7E, indexed by code - 0x21; the same entry
/// serves the full-width form 0xA3, code + 0x80.
inline constexpr AsciiWidth ascii_width_table[ascii_width_codes] = {
    {6, 16}, {4, 19}, {4, 19}, {5, 18}, {6, 19}, {5, 21}, {6, 15}, {8, 17},  // 0x21 to 0x28
    {8, 17}, {6, 18}, {5, 19}, {4, 12}, {6, 17}, {4, 12}, {6, 17}, {6, 18},  // 0x29 to 0x30
    {7, 18}, {6, 18}, {6, 18}, {5, 17}, {6, 18}, {5, 19}, {6, 17}, {5, 18},  // 0x31 to 0x38
    {5, 19}, {6, 15}, {6, 15}, {3, 15}, {5, 19}, {9, 21}, {4, 19}, {1, 22},  // 0x39 to 0x40
    {4, 20}, {5, 19}, {5, 20}, {4, 20}, {5, 19}, {5, 18}, {5, 21}, {3, 21},  // 0x41 to 0x48
    {7, 16}, {4, 14}, {4, 19}, {6, 19}, {3, 21}, {5, 19}, {4, 20}, {6, 18},  // 0x49 to 0x50
    {4, 20}, {6, 20}, {6, 19}, {4, 18}, {4, 19}, {4, 19}, {2, 21}, {3, 20},  // 0x51 to 0x58
    {4, 17}, {5, 19}, {9, 20}, {5, 16}, {5, 15}, {7, 15}, {2, 22}, {8, 16},  // 0x59 to 0x60
    {6, 19}, {6, 18}, {8, 19}, {6, 18}, {7, 18}, {7, 18}, {7, 19}, {6, 19},  // 0x61 to 0x68
    {9, 16}, {4, 14}, {7, 20}, {9, 16}, {4, 19}, {5, 18}, {6, 18}, {6, 19},  // 0x69 to 0x70
    {6, 18}, {8, 20}, {7, 17}, {6, 19}, {6, 18}, {6, 17}, {4, 18}, {5, 20},  // 0x71 to 0x78
    {5, 18}, {7, 17}, {7, 19}, {8, 14}, {5, 16}, {4, 17},                      // 0x79 to 0x7E
};

/// First dot column copied for a span: first - 1.
constexpr int first_column(AsciiWidth span) { return span.first - 1; }
/// Number of dot columns copied for a span: last - first + 2.
constexpr int column_count(AsciiWidth span) { return span.last - span.first + 2; }

static_assert(column_count(ascii_width_table[0x41 - 0x21]) == 18, "A takes 18 columns");
static_assert(column_count(ascii_width_table[0x69 - 0x21]) == 9, "i takes 9 columns");
static_assert(column_count(ascii_width_table[0x40 - 0x21]) == 23, "@ takes 23 columns");

}  // namespace common
