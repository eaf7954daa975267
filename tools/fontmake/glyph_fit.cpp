/*
 * Turns rendered glyphs into cell dots and searches for the drawing settings at which one font's
 * glyphs match another's. Bitmap glyphs are reshaped here by widening, thickening, enlarging and
 * row merging, while outline fonts get size, scale and weight through the renderer's settings
 * instead. Both drawing paths, draw_fitted with a CjkFit and draw_letter with a LetterFit, end in
 * place_glyph, which centres and clamps the ink into a GlyphCell. The two searches,
 * fit_to_yardstick and fit_letters, draw with each candidate fit, keep the one of least cost, then
 * correct the baseline (and for CJK the sideways shift) from one more measurement.
 */
#include "glyph_fit.h"

#include <algorithm>
#include <cmath>

namespace fontmake {

// With grow the copy has one column more, so a dot in the last source column can still gain its
// right neighbour.
RawGlyph widen_bitmap(const RawGlyph& glyph, bool grow) {
    RawGlyph wide = glyph.blank_copy(glyph.width + (grow ? 1 : 0), glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.dot(y, x)) continue;
            wide.set(y, x);
            // The dot two columns on decides: for a row X.X the first dot is not extended, so the
            // one-dot gap survives. The bound keeps the no-grow copy from writing past its width.
            if (!glyph.dot(y, x + 2) && x + 1 < wide.width) wide.set(y, x + 1);
        }
    }
    return wide;
}

// Each source dot lands one row lower in the taller copy while top rises by one, so its height
// above the baseline is unchanged; the extra dot at row y is the new row above it.
RawGlyph thicken_bitmap(const RawGlyph& glyph) {
    RawGlyph thick = glyph.blank_copy(glyph.width, glyph.height + 1);
    // Keeps the old rows at their heights above the baseline; the new top row is the only one
    // added.
    thick.top = glyph.top + 1;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.dot(y, x)) continue;
            thick.set(y + 1, x);
            // A dot two rows up in the source means the row between is a gap that the new dot
            // would close.
            if (!glyph.dot(y - 2, x)) thick.set(y, x);
        }
    }
    return thick;
}

namespace {

/// Source index of each of the 3n/2 enlarged positions: 0 0 1 2 2 3 ...
int enlarged_from(int i) { return i - (i + 1) / 3; }

}  // namespace

// enlarged_from as written gives 0 1 1 2 3 3 for positions 0 to 5, so every odd source row and
// column is doubled. A 16-dot width becomes (48 + 1) / 2 = 24, and position 23 reads source 23 - 8
// = 15.
RawGlyph enlarge_bitmap(const RawGlyph& glyph) {
    RawGlyph big = glyph.blank_copy((glyph.width * 3 + 1) / 2, (glyph.height * 3 + 1) / 2);
    big.left = glyph.left * 3 / 2;
    // Rounds the height above the baseline up, so the top row of ink keeps its place over the
    // baseline.
    big.top = (glyph.top * 3 + 1) / 2;
    big.advance = glyph.advance * 3 / 2;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            if (glyph.dot(enlarged_from(y), enlarged_from(x))) big.set(y, x);
    return big;
}

bool merge_closest_rows(RawGlyph& glyph, int below, int above) {
    // up 0 is the row standing on the baseline, index top - 1; larger up moves toward row 0.
    auto row_of = [&](int up) { return glyph.top - 1 - up; };
    auto differing = [&](int a, int b) {
        int count = 0;
        for (int x = 0; x < glyph.width; ++x) count += glyph.dot(a, x) != glyph.dot(b, x);
        return count;
    };
    auto has_ink = [&](int y) {
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.dot(y, x)) return true;
        return false;
    };
    const int middle = (below + above) / 2;
    int chosen = -1, chosen_cost = 0;
    for (int up = below + 1; up < above; ++up) {
        int y = row_of(up);  // merged with the row below it, y + 1
        if (y < 0 || y + 1 >= glyph.height) continue;
        if (!has_ink(y) && !has_ink(y + 1)) continue;
        // One differing dot outweighs fifteen rows of distance from the middle, so distance only
        // breaks ties between equally alike pairs. With below -1 and above 11 the middle is 5 and
        // rows up 0 to 10 are tried. On equal cost the lowest up found first stays.
        int cost = differing(y, y + 1) * 16 + (up > middle ? up - middle : middle - up);
        if (chosen < 0 || cost < chosen_cost) {
            chosen = y;
            chosen_cost = cost;
        }
    }
    if (chosen < 0) return false;
    RawGlyph shorter = glyph.blank_copy(glyph.width, glyph.height - 1);
    // Rows above the chosen pair keep their indices but top drops by one, so they sink one row;
    // rows below move up one index and keep their height above the baseline.
    shorter.top = glyph.top - 1;
    for (int y = 0; y + 1 < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            bool dot = y < chosen ? glyph.dot(y, x) : y == chosen ? glyph.dot(y, x) || glyph.dot(y + 1, x)
                                                                   : glyph.dot(y + 1, x);
            if (dot) shorter.set(y, x);
        }
    }
    glyph = std::move(shorter);
    return true;
}

// The cell is cleared first, so a blank glyph leaves it blank and returns true.
bool place_glyph(const RawGlyph& glyph, const Placement& where, GlyphCell& cell) {
    const int size = cell.size;
    cell.dots = {};
    int min_x = glyph.width, max_x = -1, min_y = glyph.height, max_y = -1;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.dot(y, x)) continue;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    if (max_x < 0) return true;
    const int width = where.width > 0 ? where.width : size;
    // Only the ink box counts, not the advance or bearings, so a glyph with wide bearings still
    // fits if its dots do.
    if (max_x - min_x + 1 > width || max_y - min_y + 1 > size) return false;
    int left = 0;
    // Example: width 12, advance 10, glyph.left 1 gives left (12 - 10) / 2 + 1 = 2. An advance
    // wider than the width falls back to centring the ink box.
    if (where.centre_advance && glyph.advance > 0 && glyph.advance <= width) {
        left = (width - glyph.advance) / 2 + glyph.left;
    } else {
        left = (width - (max_x - min_x + 1)) / 2 - min_x;
    }
    left += where.shift_x;
    // glyph.top is the glyph's rows above its baseline, so a larger baseline value moves the glyph
    // down the cell.
    int top = where.baseline - glyph.top;
    // The size checks above guarantee that at most one clamp per axis moves the ink, and that it
    // then fits.
    if (left + min_x < 0) left = -min_x;
    if (left + max_x >= width) left = width - 1 - max_x;
    if (top + min_y < 0) top = -min_y;
    if (top + max_y >= size) top = size - 1 - max_y;
    for (int y = min_y; y <= max_y; ++y)
        for (int x = min_x; x <= max_x; ++x)
            if (glyph.dot(y, x)) cell.set(top + y, left + x);
    return true;
}

// The cell is reset and sized first, so a false return leaves a blank cell of the right size.
bool draw_fitted(GlyphSource& source, char32_t character, const CjkFit& fit, int cell_size, GlyphCell& cell) {
    cell = GlyphCell{};
    cell.size = cell_size;
    RawGlyph glyph;
    bool outline = source.scalable();
    Rendering how;
    how.pixels = fit.pixels;
    // Emboldening reaches the renderer only for outlines; bitmap glyphs get bold and bold_y below
    // instead.
    if (outline) {
        how.bold_x = fit.bold;
        how.bold_y = fit.bold_y;
    }
    if (source.render_character(character, how, glyph) != DrawResult::drawn) return false;
    Placement where;
    where.baseline = fit.baseline;
    where.shift_x = fit.shift_x;
    if (!outline) {
        // Enlarging comes first, so thickening and widening add one dot at the 24-dot scale rather
        // than one and a half.
        if (fit.enlarge) glyph = enlarge_bitmap(glyph);
        if (fit.bold_y > 0) glyph = thicken_bitmap(glyph);
        // A glyph as wide as the cell widens within its own columns.
        if (fit.bold > 0) return place_glyph(widen_bitmap(glyph, true), where, cell) ||
                                 place_glyph(widen_bitmap(glyph, false), where, cell);
    }
    return place_glyph(glyph, where, cell);
}

namespace {

/// The source's glyphs of the yardstick drawn by a fit, measured.
FontMeasures measure(GlyphSource& source, const Yardstick& yardstick, const CjkFit& fit, int cell_size,
                     int& failed) {
    // Undrawn characters only raise failed; the means come from the glyphs that were drawn.
    MeasureSum sum;
    failed = 0;
    for (char32_t c : yardstick.characters) {
        GlyphCell cell;
        if (!draw_fitted(source, c, fit, cell_size, cell)) {
            ++failed;
            continue;
        }
        sum.add(cell);
    }
    return sum.means();
}

double fit_cost(const FontMeasures& m, const FontMeasures& reference) {
    // The stroke miss is counted in units of 15% of the reference stroke and the height and width
    // misses in units of two dots, so each of these costs 1. A reference with no stroke drops that
    // term.
    double stroke = reference.stroke > 0 ? (m.stroke - reference.stroke) / (0.15 * reference.stroke) : 0;
    double height = ((m.bottom - m.top) - (reference.bottom - reference.top)) / 2;
    double width = ((m.right - m.left) - (reference.right - reference.left)) / 2;
    return stroke * stroke + height * height + width * width;
}

}  // namespace

FitReport fit_to_yardstick(GlyphSource& source, const Yardstick& yardstick, int cell_size, bool enlarge) {
    FitReport report;
    MeasureSum reference;
    for (const GlyphCell& cell : yardstick.cells) reference.add(cell);
    report.reference = reference.means();

    CjkFit start;
    start.pixels = source.pixels();
    // A bitmap enlarged 3:2 needs its baseline scaled the same way, rounded as enlarge_bitmap
    // rounds top.
    start.baseline = enlarge ? (source.baseline() * 3 + 1) / 2 : source.baseline();
    start.enlarge = enlarge;
    int failed = 0;
    report.before = measure(source, yardstick, start, cell_size, failed);

    std::vector<CjkFit> candidates;
    if (source.scalable()) {
        // Up to five sizes times nine weights (0 to 64 in steps of 8, a whole dot) make 45
        // candidates; sizes under half the cell are skipped.
        for (int pixels = start.pixels - 2; pixels <= start.pixels + 2; ++pixels) {
            if (pixels < cell_size / 2) continue;
            for (int bold = 0; bold <= 64; bold += 8) {
                CjkFit fit = start;
                fit.pixels = pixels;
                fit.bold = bold;
                // The baseline keeps its share of the cell as the size changes.
                fit.baseline = start.baseline + (pixels - start.pixels) * start.baseline / std::max(1, start.pixels);
                // Example: start baseline 20 at 24 pixels, trying 22 gives 20 + (-40 / 24) = 20 -
                // 1 = 19, the division truncating toward zero.
                candidates.push_back(fit);
            }
        }
    } else {
        for (int bold = 0; bold <= 1; ++bold) {
            CjkFit fit = start;
            fit.bold = bold;
            candidates.push_back(fit);
        }
    }
    double best_cost = 0;
    bool found = false;
    // One failure per hundred yardstick characters is forgiven, rounded down: 250 characters allow
    // 2.
    const std::size_t allowed_failures = yardstick.characters.size() / 100;
    for (const CjkFit& fit : candidates) {
        FontMeasures m = measure(source, yardstick, fit, cell_size, failed);
        if (m.glyphs == 0 || static_cast<std::size_t>(failed) > allowed_failures) continue;
        double cost = fit_cost(m, report.reference);
        // Strict less keeps the earlier candidate on a tie, so smaller sizes and lighter weights
        // win ties.
        if (!found || cost < best_cost) {
            best_cost = cost;
            report.fit = fit;
            found = true;
        }
    }
    // With no usable candidate the unfitted start is kept and still gets the shift below.
    if (!found) report.fit = start;
    // What is left is a shift: the middle of the ink onto the reference's.
    FontMeasures m = measure(source, yardstick, report.fit, cell_size, failed);
    // The gap between the mean centres of the ink boxes, rounded to whole dots, goes into the
    // baseline and shift_x.
    report.fit.baseline += static_cast<int>(
        std::lround(((report.reference.top + report.reference.bottom) - (m.top + m.bottom)) / 2));
    report.fit.shift_x += static_cast<int>(
        std::lround(((report.reference.left + report.reference.right) - (m.left + m.right)) / 2));
    report.after = measure(source, yardstick, report.fit, cell_size, failed);
    return report;
}

}  // namespace fontmake

namespace fontmake {

namespace {

/// Rows above the baseline of the top of a raw glyph's ink; 0 when blank.
int ink_height_above_baseline(const RawGlyph& glyph) {
    // Scans from the top row down, so the first inked row gives the tallest point of the glyph.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.dot(y, x)) return glyph.top - y;
    return 0;
}

/// A raw letter of a bitmap source, enlarged when the fit says so.
bool raw_bitmap_letter(GlyphSource& source, char32_t c, bool enlarge, RawGlyph& glyph) {
    // A default Rendering is used: a bitmap is taken at its own size, with no emboldening.
    if (source.render_character(c, Rendering{}, glyph) != DrawResult::drawn) return false;
    if (enlarge) glyph = enlarge_bitmap(glyph);
    return true;
}

/// Mean height above the baseline of the source's letters (bitmap fonts).
double mean_raw_height(GlyphSource& source, const char* letters, bool enlarge) {
    // Letters that are missing or have no ink above the baseline are left out of the mean; 0 when
    // none count.
    double sum = 0;
    int n = 0;
    for (const char* p = letters; *p; ++p) {
        RawGlyph glyph;
        if (!raw_bitmap_letter(source, static_cast<unsigned char>(*p), enlarge, glyph)) continue;
        int height = ink_height_above_baseline(glyph);
        if (height <= 0) continue;
        sum += height;
        ++n;
    }
    return n > 0 ? sum / n : 0;
}

/// Moves a fit's letters onto the target's baseline where the font draws
/// them above or below its own.
void stand_on_baseline(GlyphSource& source, const LetterLines& want, int cell_size, int width, LetterFit& fit);

/// The letters whose tops give the x-height: no ascender, no accent.
constexpr char flat_top_letters[] = "mnruvwxz";

}  // namespace

namespace {

void stand_on_baseline(GlyphSource& source, const LetterLines& want, int cell_size, int width, LetterFit& fit) {
    LetterLines got = measure_letters(source, fit, cell_size, width);
    // One measurement and one rounded correction; no repeat is made to check the result.
    fit.baseline += static_cast<int>(std::lround(want.baseline - got.baseline));
}

}  // namespace

bool draw_letter(GlyphSource& source, char32_t character, const LetterFit& fit, int cell_size, int width,
                 GlyphCell& cell) {
    cell = GlyphCell{};
    cell.size = cell_size;
    RawGlyph glyph;
    Placement where;
    where.baseline = fit.baseline;
    where.width = width;
    // Outline letters go straight to place_glyph with the advance centred in the given width.
    if (source.scalable()) {
        Rendering how;
        how.pixels = fit.pixels;
        how.x_scale = fit.x_scale;
        how.bold_x = fit.bold;
        if (source.render_character(character, how, glyph) != DrawResult::drawn) return false;
        return place_glyph(glyph, where, cell);
    }
    if (!raw_bitmap_letter(source, character, fit.enlarge, glyph)) return false;
    // Each merge lowers the x-height by one, so the i-th works below x_band - i. A glyph with no
    // ink in the band is left unchanged.
    for (int i = 0; i < fit.merged_rows; ++i) merge_closest_rows(glyph, -1, fit.x_band - i);
    if (fit.bold > 0) {
        // Widening with a new column is tried first, then within the glyph's own columns, then
        // none.
        if (place_glyph(widen_bitmap(glyph, true), where, cell)) return true;
        if (place_glyph(widen_bitmap(glyph, false), where, cell)) return true;
    }
    return place_glyph(glyph, where, cell);
}

LetterLines measure_letters(GlyphSource& source, const LetterFit& fit, int cell_size, int width) {
    return letter_lines([&](char letter, GlyphCell& cell) {
        return draw_letter(source, static_cast<unsigned char>(letter), fit, cell_size, width, cell);
    });
}

LetterFit fit_letters(GlyphSource& source, const LetterTarget& target, int cell_size, int width, bool enlarge) {
    const LetterLines& want = target.lines;
    const double want_x = want.x_height();
    const double want_cap = want.baseline - want.cap_top + 1;
    LetterFit fit;
    // Only a starting point; stand_on_baseline corrects it from what the letters measure.
    fit.baseline = static_cast<int>(want.baseline + 0.5) + 1;
    fit.enlarge = enlarge;
    if (!source.scalable()) {
        double x_height = mean_raw_height(source, flat_top_letters, enlarge);
        double cap_height = mean_raw_height(source, cap_letters, enlarge);
        // Rounded to the nearest row; it bounds the merge band in draw_letter.
        fit.x_band = static_cast<int>(x_height + 0.5);
        double best = 0;
        for (int merged = 0; merged <= 4 && merged < fit.x_band - 2; ++merged) {
            // Example: x-height 9, cap 12, wanted 7 and 10: merged 0 costs 6, 1 costs 3.1, 2 costs
            // 0.2, 3 costs 3.3, so 2 rows are merged. At least three rows of x_band are always
            // left.
            double cost = 2 * std::abs(x_height - merged - want_x) + std::abs(cap_height - merged - want_cap) + 0.1 * merged;
            if (merged == 0 || cost < best) {
                best = cost;
                fit.merged_rows = merged;
            }
        }
        LetterLines plain = measure_letters(source, fit, cell_size, width);
        LetterFit wide = fit;
        wide.bold = 1;
        LetterLines widened = measure_letters(source, wide, cell_size, width);
        // Widening is kept only when it brings the stroke strictly closer; a tie stays plain.
        if (std::abs(widened.stroke - want.stroke) < std::abs(plain.stroke - want.stroke)) fit = wide;
        stand_on_baseline(source, want, cell_size, width, fit);
        return fit;
    }
    // The size: x-height first, the capitals' height as the tie-breaker.
    double best = 0;
    // For a 24-dot cell this tries 8 to 30 pixels. Width 0 lets a trial size be measured even when
    // its letters would not fit the narrower final width.
    for (int pixels = std::max(4, cell_size / 3); pixels <= cell_size + cell_size / 4; ++pixels) {
        LetterFit trial = fit;
        trial.pixels = pixels;
        LetterLines got = measure_letters(source, trial, cell_size, 0);
        // A dot of x-height error weighs four times one of cap height; pixels 0 marks that nothing
        // is chosen yet.
        double cost = 4 * std::abs(got.x_height() - want_x) + std::abs((got.baseline - got.cap_top + 1) - want_cap);
        if (fit.pixels == 0 || cost < best) {
            best = cost;
            fit.pixels = pixels;
        }
    }
    // The width: the target's letters, or exactly its fixed pitch.
    if (target.fixed_advance > 0) {
        long advance = source.advance_64(U'x', fit.pixels);
        // advance_64 is in 1/64 dot: fixed pitch 12 and an x advance of 896 (14 dots) give 12 * 64
        // / 896 = 0.857. Glyphs are only narrowed, never widened; no advance leaves the scale at
        // 1.
        if (advance > 0) fit.x_scale = std::min(1.0, target.fixed_advance * 64.0 / double(advance));
    } else {
        LetterLines got = measure_letters(source, fit, cell_size, 0);
        // The ratio of mean widths, held between 0.75 and 1.5 so a stray measurement cannot
        // distort the letters.
        if (got.width > 0 && want.width > 0) fit.x_scale = std::clamp(want.width / got.width, 0.75, 1.5);
    }
    // The weight.
    double best_stroke = 0;
    int chosen = 0;
    // Measured in the final width and scale, so the weight is chosen on the letters as they will
    // be drawn; ties keep the lighter weight.
    for (int bold = 0; bold <= 64; bold += 8) {
        LetterFit trial = fit;
        trial.bold = bold;
        LetterLines got = measure_letters(source, trial, cell_size, width);
        double miss = std::abs(got.stroke - want.stroke);
        if (bold == 0 || miss < best_stroke) {
            best_stroke = miss;
            chosen = bold;
        }
    }
    fit.bold = chosen;
    stand_on_baseline(source, want, cell_size, width, fit);
    return fit;
}

}  // namespace fontmake
