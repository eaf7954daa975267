/*
 * Finds the columns a glyph cell's ink spans and packs its dots into the two record layouts; the
 * put functions only OR bits in, so each record must start zeroed.
 */
#include "record_layout.h"

namespace fontmake {

InkColumns ink_columns(const GlyphCell& cell) {
    // First starts past the last column and last before the first, so a cell with no ink comes
    // back with first > last.
    InkColumns ink{cell.size, -1};
    for (int row = 0; row < cell.size; ++row) {
        for (int column = 0; column < cell.size; ++column) {
            if (cell.dot(row, column)) {
                if (column < ink.first) ink.first = column;
                if (column > ink.last) ink.last = column;
            }
        }
    }
    return ink;
}

void put_row_record(const GlyphCell& cell, std::uint8_t* record) {
    for (int row = 0; row < cell16; ++row) {
        for (int column = 0; column < cell16; ++column) {
            if (cell.dot(row, column)) {
                // Example: row 3, column 10 sets 0x20 in byte 7.
                record[2 * row + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
            }
        }
    }
}

void put_column_record(const GlyphCell& cell, std::uint8_t* record) {
    for (int column = 0; column < cell24; ++column) {
        for (int row = 0; row < cell24; ++row) {
            if (cell.dot(row, column)) {
                record[3 * column + row / 8] |= static_cast<std::uint8_t>(0x80 >> (row % 8));
            }
        }
    }
}

}  // namespace fontmake
