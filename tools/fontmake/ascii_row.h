// Fitting the full-width ASCII row (lead byte 0xA3) of the 24-dot font to
// the columns that morvin24 copies for proportional ASCII.
#pragma once

#include "glyph_cell.h"

#include "ascii_width_table.h"

namespace fontmake {

/// True when every dot of the glyph lies in the columns of its span
/// (first - 1 to last); a blank glyph always does.
bool inside_span(const GlyphCell& cell, common::AsciiWidth span);

/// Moves the glyph sideways so that its ink is centred in the span's
/// columns (a spare column goes to the right). Ink wider than the span is
/// first narrowed by merging neighbouring columns, so no dot is lost: every
/// ink column lands on the span column of its share of the width. Rows
/// stay. Returns true when the glyph had to be narrowed.
bool fit_to_span(GlyphCell& cell, common::AsciiWidth span);

}  // namespace fontmake
