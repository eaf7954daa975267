/*
 * Measures where a glyph's ink lies and how wide its vertical strokes are, then averages these
 * over many glyphs and formats them as report text. MeasureSum::add takes one cell's ink box and
 * stroke runs into running totals, and means() divides those totals.
 */
#include "glyph_measures.h"

#include <cstdio>

namespace fontmake {

InkBox ink_box(const GlyphCell& cell) {
    // Top and left start past the cell and bottom and right at -1, so the first dot sets all four;
    // rows run top-down, so bottom is simply the last inked row seen.
    InkBox box{cell.size, -1, cell.size, -1};
    for (int row = 0; row < cell.size; ++row) {
        for (int column = 0; column < cell.size; ++column) {
            if (!cell.dot(row, column)) continue;
            if (row < box.top) box.top = row;
            box.bottom = row;
            if (column < box.left) box.left = column;
            if (column > box.right) box.right = column;
        }
    }
    // With no dot, bottom stays -1 and the default InkBox is returned, which blank() reports as
    // empty.
    if (box.bottom < 0) return InkBox{};
    return box;
}

void add_vertical_stroke_runs(const GlyphCell& cell, long& sum, long& count) {
    // With a 24-dot cell, only runs of up to 6 dots count.
    const int longest = cell.size / 4;
    // The last row is skipped because it has no row below to continue into.
    for (int row = 0; row + 1 < cell.size; ++row) {
        int column = 0;
        while (column < cell.size) {
            if (!cell.dot(row, column)) {
                ++column;
                continue;
            }
            int start = column;
            bool goes_on = false;
            while (column < cell.size && cell.dot(row, column)) {
                goes_on = goes_on || cell.dot(row + 1, column);
                ++column;
            }
            int length = column - start;
            if (length <= longest && goes_on) {
                sum += length;
                ++count;
            }
        }
    }
}

void MeasureSum::add(const GlyphCell& cell) {
    InkBox box = ink_box(cell);
    // Blank cells add nothing, so they do not pull the means toward zero.
    if (box.blank()) return;
    ++glyphs_;
    top_ += box.top;
    bottom_ += box.bottom;
    left_ += box.left;
    right_ += box.right;
    add_vertical_stroke_runs(cell, run_dots_, runs_);
}

FontMeasures MeasureSum::means() const {
    FontMeasures m;
    m.glyphs = glyphs_;
    // With no glyphs, every mean stays 0 instead of dividing by zero.
    if (glyphs_ == 0) return m;
    m.top = double(top_) / glyphs_;
    m.bottom = double(bottom_) / glyphs_;
    m.left = double(left_) / glyphs_;
    m.right = double(right_) / glyphs_;
    // Glyphs can have ink without any qualifying run, so the run count is checked on its own.
    m.stroke = runs_ > 0 ? double(run_dots_) / double(runs_) : 0;
    return m;
}

std::string describe(const FontMeasures& m) {
    char text[128];
    std::snprintf(text, sizeof text, "stroke %.2f, ink rows %.1f to %.1f, columns %.1f to %.1f", m.stroke, m.top,
                  m.bottom, m.left, m.right);
    return text;
}

std::string describe(const LetterLines& lines) {
    char text[128];
    std::snprintf(text, sizeof text, "baseline %.1f, x-height %.1f, capitals from %.1f, stroke %.2f",
                  lines.baseline, lines.x_height(), lines.cap_top, lines.stroke);
    return text;
}

}  // namespace fontmake
