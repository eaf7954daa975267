/*
 * Turns the row-major glyph table into column bytes for the two 8-dot bands of a 16-dot line. The
 * whole table is built on the first call and kept for the rest of the run.
 */
#include "ascii_columns.h"

#include <array>

#include "ascii_font.h"

namespace common {

namespace {

constexpr int first_code = 0x20;
constexpr int rows_in_upper_band = 7;

std::array<AsciiColumns, 95> turn_font() {
    std::array<AsciiColumns, 95> table{};
    for (int code = 0; code < 95; ++code) {
        for (int r = 0; r < ascii_glyph_rows; ++r) {
            const bool upper = r < rows_in_upper_band;
            // Row 0 gives 0x40 (bit 6 of the upper band), row 7 gives 0x80 (bit 7 of the lower
            // band), and row 13 gives 0x02.
            const auto dot = static_cast<std::uint8_t>(upper ? 0x40 >> r : 0x80 >> (r - rows_in_upper_band));
            std::uint8_t* columns = upper ? table[code].upper : table[code].lower;
            for (int k = 0; k < 8; ++k)
                if (ascii_font[code][r] & (0x80 >> k)) columns[k] |= dot;
        }
    }
    return table;
}

}  // namespace

const AsciiColumns& ascii_columns(int code) {
    static const std::array<AsciiColumns, 95> table = turn_font();
    return table[code - first_code];
}

}  // namespace common
