// Measures of glyphs taken from their dots: where the ink lies, how heavy
// the strokes are, where letters stand. fontmake fits one font's glyphs to
// another's with them and reports them; the tests check the fonts with them.
#pragma once

#include "glyph_cell.h"

#include <string>
#include <vector>

namespace fontmake {

/// The rows and columns that hold ink; blank when the cell has none.
struct InkBox {
    int top = 0;     ///< first row with a dot
    int bottom = -1; ///< last row with a dot
    int left = 0;    ///< first column with a dot
    int right = -1;  ///< last column with a dot
    bool blank() const { return bottom < top; }
};

InkBox ink_box(const GlyphCell& cell);

/*
 * The cross-sections of vertical strokes in a glyph: the horizontal runs of
 * ink no longer than a quarter of the cell that go on in the row below
 * (a stroke, not a dot or a horizontal bar). Adds their lengths to sum and
 * their number to count.
 */
void add_vertical_stroke_runs(const GlyphCell& cell, long& sum, long& count);

/// Means over a set of glyphs (blank ones left out).
struct FontMeasures {
    int glyphs = 0;       ///< glyphs measured
    double stroke = 0;    ///< mean width of vertical strokes, in dots
    double top = 0;       ///< mean first row of ink
    double bottom = 0;    ///< mean last row of ink
    double left = 0;      ///< mean first column of ink
    double right = 0;     ///< mean last column of ink
};

/// Collects glyphs and gives their means.
class MeasureSum {
public:
    void add(const GlyphCell& cell);
    FontMeasures means() const;

private:
    int glyphs_ = 0;
    long runs_ = 0, run_dots_ = 0;
    long top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
};

/// Where the lowercase letters of a Latin alphabet stand: the row of the
/// baseline (the last row of ink of letters without descenders) and the
/// first row of the x-height, as means over the letters given.
struct LetterLines {
    double baseline = 0;  ///< mean last ink row of a c e m n o r s u v w x z
    double x_top = 0;     ///< mean first ink row of the same letters
    double cap_top = 0;   ///< mean first ink row of H I E N
    double stroke = 0;    ///< mean vertical stroke of the letters, in dots
    double width = 0;     ///< mean ink width of the lowercase letters
    double x_height() const { return baseline - x_top + 1; }
};

/// The letters measured for LetterLines: lowercase without ascenders or
/// descenders, then the capitals.
inline constexpr char x_height_letters[] = "acemnorsuvwxz";
inline constexpr char cap_letters[] = "HIEN";

/// Measures the lines of letters drawn by draw(code, cell), which returns
/// false for a letter it cannot draw (left out of the means).
template <typename Draw>
LetterLines letter_lines(Draw draw) {
    LetterLines lines;
    long sum = 0, count = 0;
    int n = 0;
    for (const char* p = x_height_letters; *p; ++p) {
        GlyphCell cell;
        if (!draw(*p, cell)) continue;
        InkBox box = ink_box(cell);
        if (box.blank()) continue;
        lines.baseline += box.bottom;
        lines.x_top += box.top;
        lines.width += box.right - box.left + 1;
        add_vertical_stroke_runs(cell, sum, count);
        ++n;
    }
    if (n > 0) {
        lines.baseline /= n;
        lines.x_top /= n;
        lines.width /= n;
    }
    int caps = 0;
    for (const char* p = cap_letters; *p; ++p) {
        GlyphCell cell;
        if (!draw(*p, cell)) continue;
        InkBox box = ink_box(cell);
        if (box.blank()) continue;
        lines.cap_top += box.top;
        add_vertical_stroke_runs(cell, sum, count);
        ++caps;
    }
    if (caps > 0) lines.cap_top /= caps;
    lines.stroke = count > 0 ? double(sum) / double(count) : 0;
    return lines;
}

/// "stroke 1.9, ink rows 1.2 to 22.4, columns 1.0 to 22.6" for a report.
std::string describe(const FontMeasures& m);
/// "baseline 19.0, x-height 11.0, capitals from 4.0, stroke 2.1".
std::string describe(const LetterLines& lines);

}  // namespace fontmake
