// Putting rendered glyphs into cells so that they match the glyphs they
// print beside: bitmap emboldening and enlarging, placement on a baseline,
// and the search for the size, weight and shift at which one font's glyphs
// match another's.
#pragma once

#include "glyph_cell.h"
#include "glyph_measures.h"
#include "glyph_source.h"

#include <functional>
#include <string>
#include <vector>

namespace fontmake {

/*
 * Emboldens a bitmap glyph by one dot to the right: every dot gets a
 * neighbour on its right, except where that would close the one-dot gap
 * to the next stroke, so no two strokes run into each other. With grow
 * the glyph gets a column more; without, its rightmost column stays as it is.
 */
RawGlyph widen_bitmap(const RawGlyph& glyph, bool grow = true);

/// The same one dot upward, keeping one-dot gaps between strokes.
RawGlyph thicken_bitmap(const RawGlyph& glyph);

/// Enlarges a bitmap glyph by 3:2 across and down (every second dot row and
/// column doubled), with its place and advance: 16-dot glyphs to 24 dots.
RawGlyph enlarge_bitmap(const RawGlyph& glyph);

/*
 * Makes a bitmap glyph one dot row shorter between two heights above the
 * baseline (counted in rows, 0 the row standing on the baseline, `above`
 * excluded): the two neighbouring rows there that differ least (a row
 * that repeats the one below it, if any), nearest the middle, become one
 * row with the dots of both, and the rows above move down by one. So a
 * letter of x-height n becomes one of n - 1 and keeps its lines. False
 * for a glyph with no ink in that band, which stays as it is.
 */
bool merge_closest_rows(RawGlyph& glyph, int below, int above);

/// Where a glyph goes in its cell.
struct Placement {
    int baseline = 0;        ///< cell rows above the baseline
    int shift_x = 0;         ///< moved right by this many dots after centring
    bool centre_advance = true;  ///< centre the advance box (else the ink) in the cell's width
    int width = 0;           ///< columns of the cell the glyph lies in (0: all)
};

/*
 * Puts a glyph into a blank cell: centred across the placement's width
 * (its advance box, or its ink when the advance is unknown or wider),
 * standing on the baseline, shifted. Ink that would stick out of the cell
 * or the width is moved in as a whole. False when the ink is wider than the
 * width or taller than the cell.
 */
bool place_glyph(const RawGlyph& glyph, const Placement& where, GlyphCell& cell);

/// A way to draw glyphs beside a GB2312 font: size, weight and shift.
struct CjkFit {
    int pixels = 0;        ///< outline size (the chosen one for a bitmap font)
    int bold = 0;          ///< outline emboldening across, 1/64 dot; bitmap: dots widened (0 or 1)
    int bold_y = 0;        ///< the same upward
    int baseline = 0;      ///< cell rows above the baseline
    int shift_x = 0;       ///< dots moved right
    bool enlarge = false;  ///< a bitmap glyph enlarged 3:2 (a 16-dot font in 24-dot cells)
};

/// Draws a character by a fit into a cell; false when the font lacks it
/// or it does not fit.
bool draw_fitted(GlyphSource& source, char32_t character, const CjkFit& fit, int cell_size, GlyphCell& cell);

/// The glyphs a fit is measured on: characters and the dots they print
/// with in the font being matched.
struct Yardstick {
    std::vector<char32_t> characters;
    std::vector<GlyphCell> cells;
};

/// The search's result: the fit, and the measures of both fonts.
struct FitReport {
    CjkFit fit;
    FontMeasures reference;  ///< the font matched, over the yardstick
    FontMeasures before;     ///< the source as drawn without a fit
    FontMeasures after;      ///< the source with the fit
};

/*
 * Finds the size, weight and shift at which the source's glyphs of the
 * yardstick characters come closest to the reference glyphs: the mean
 * vertical-stroke width (as a share of it) and the mean ink box, top,
 * bottom and both sides. Outline fonts are tried at sizes up to two dots
 * either side of the chosen one and with emboldening up to a dot; bitmap
 * fonts as they are and widened by a dot. Then the glyphs are shifted by
 * the mean difference that is left.
 */
FitReport fit_to_yardstick(GlyphSource& source, const Yardstick& yardstick, int cell_size, bool enlarge);

/// The ASCII glyphs that letters are fitted to, as measured.
struct LetterTarget {
    LetterLines lines;
    int fixed_advance = 0;  ///< columns every glyph takes (fixed pitch); 0: proportional
};

/// A way to draw letters in the style of the program's ASCII glyphs.
struct LetterFit {
    int pixels = 0;         ///< outline size
    double x_scale = 1.0;   ///< outline horizontal scale
    int bold = 0;           ///< outline emboldening across, 1/64 dot; bitmap: dots widened (0 or 1)
    bool enlarge = false;   ///< a bitmap glyph enlarged 3:2
    int merged_rows = 0;    ///< bitmap rows merged in the x-height band
    int x_band = 0;         ///< the bitmap's x-height (after enlarging), where rows are merged
    int baseline = 0;       ///< cell rows above the baseline
};

/// Draws a character by a letter fit into the first `width` columns of a
/// cell; false when the font lacks it or it does not fit. A glyph that a
/// bitmap widening would make too wide is drawn without it.
bool draw_letter(GlyphSource& source, char32_t character, const LetterFit& fit, int cell_size, int width,
                 GlyphCell& cell);

/*
 * Finds how the source's letters come closest to the target's: outline
 * fonts the size whose x-height (and then cap height) is nearest, the
 * horizontal scale of the target's letter widths (or of its fixed pitch),
 * the emboldening of its stroke; bitmap fonts the rows merged and the
 * widening. Every fit stands the letters on the target's baseline.
 */
LetterFit fit_letters(GlyphSource& source, const LetterTarget& target, int cell_size, int width, bool enlarge);

/// The lines of the source's letters drawn by a fit.
LetterLines measure_letters(GlyphSource& source, const LetterFit& fit, int cell_size, int width);

}  // namespace fontmake
