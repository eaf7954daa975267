/*
 * Tests whether a glyph's ink lies within a column span given by common::AsciiWidth and moves it
 * into that span, using ink_columns to find the first and last inked columns.
 */
#include "ascii_row.h"

namespace fontmake {

bool inside_span(const GlyphCell& cell, common::AsciiWidth span) {
    InkColumns ink = ink_columns(cell);
    // A glyph with no ink counts as inside any span.
    if (ink.first > ink.last) return true;
    int first = common::first_column(span);
    return ink.first >= first && ink.last < first + common::column_count(span);
}

bool fit_to_span(GlyphCell& cell, common::AsciiWidth span) {
    InkColumns ink = ink_columns(cell);
    if (ink.first > ink.last) return false;
    int ink_width = ink.last - ink.first + 1;
    int span_first = common::first_column(span);
    int span_width = common::column_count(span);
    bool narrowed = ink_width > span_width;
    // Ink too wide starts at the span's first column; otherwise it is centred. For example, 3 ink
    // columns in an 8-column span starting at 2 start at 2 + (8 - 3) / 2 = 4.
    int start = narrowed ? span_first : span_first + (span_width - ink_width) / 2;

    GlyphCell fitted;
    fitted.size = cell.size;
    for (int column = ink.first; column <= ink.last; ++column) {
        int offset = column - ink.first;
        // When narrowed, columns scale down and may merge: 10 ink columns into 8 send offset 9 to
        // 9 * 8 / 10 = 7.
        int target = start + (narrowed ? offset * span_width / ink_width : offset);
        for (int row = 0; row < cell.size; ++row) {
            if (cell.dot(row, column)) fitted.set(row, target);
        }
    }
    cell = fitted;
    return narrowed;
}

}  // namespace fontmake
