// The built-in 8x14 ASCII glyphs of the 16-dot programs.
#pragma once

#include <cstdint>

namespace common {

/// Rows of one glyph, row 0 at the top.
inline constexpr int ascii_glyph_rows = 14;

/// Glyphs of the codes 0x20 to 0x7E, indexed by code - 0x20 (the entry of
/// the space is blank). In a row byte bit 7 is the leftmost of the 8 columns;
/// row 13 is blank in every glyph.
extern const std::uint8_t ascii_font[95][ascii_glyph_rows];

}  // namespace common
