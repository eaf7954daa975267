// Drawing characters into line_bitmap from the 24-dot font files.
#pragma once

#include <cstdint>

#include "ascii_width_table.h"
#include "job.h"

namespace morvin24 {

/// Second byte given to draw_character for a pair whose trail byte is
/// missing (a lead byte at the end of the text) or is 0x00.
inline constexpr int missing_trail = -1;

/// Dot columns a single-byte character b (0x00 to 0x80) takes when drawn:
/// its span for 0x21 to 0x7E, the room of a space for every byte that has
/// no glyph. Tabs are not measured here.
int character_width(const Job& job, int b);

/// Draws one character at dot_column and advances dot_column by its width.
/// b2 = 0: the single byte b1 (space, tab, ASCII drawn proportionally from
/// its full-width glyph; any other byte takes the room of a space). b2 != 0:
/// the GB2312 pair (b1, b2); a pair without a record in the fonts is drawn
/// as draw_wide_character() draws its character, in a cell of 24 dot
/// columns. Draws whatever the room on the line; the caller decides what
/// fits.
void draw_character(Job& job, int b1, int b2);

/// Draws a wide character of the text stream (a character without a GB2312
/// code) in a cell of 24 dot columns at the current size: from ziku24.ext,
/// by rule for box drawing, or as the substitute, which is counted.
void draw_wide_character(Job& job, int unit);

/// Draws record 94 x row + column at the normal size (3 byte rows).
void draw_glyph_normal(Job& job, int row, int column);
/// Draws record 94 x row + column at the large size (6 byte rows).
void draw_glyph_large(Job& job, int row, int column);

/// A byte with every dot doubled vertically.
struct StretchedByte {
    std::uint8_t upper;  ///< b7 b7 b6 b6 b5 b5 b4 b4
    std::uint8_t lower;  ///< b3 b3 b2 b2 b1 b1 b0 b0
};
StretchedByte stretch_byte(std::uint8_t byte);

}  // namespace morvin24
