// The built-in ASCII glyphs as printer columns of a 16-dot line.
#pragma once

#include <cstdint>

namespace common {

/// One ascii_font glyph turned into column bytes for the two 8-dot bands of
/// a 16-dot print line, bit 7 the top dot of a band: rows 0 to 6 become bits
/// 6 to 0 of the upper band and rows 7 to 13 bits 7 to 1 of the lower band,
/// so the glyph stands on dot rows 1 to 14. Column k is the glyph's column
/// k, bit 7 - k of its row bytes.
struct AsciiColumns {
    std::uint8_t upper[8];
    std::uint8_t lower[8];
};

/// The columns of a code from 0x21 to 0x7E, turned once for the run.
const AsciiColumns& ascii_columns(int code);

}  // namespace common
