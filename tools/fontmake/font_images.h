// The font files as bytes in memory: every record drawn before anything is
// written, so a bad source never leaves a part of a font behind.
#pragma once

#include "glyph_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fontmake {

/// Bytes of ziku24.1: records 0 to 4417 of 72 bytes.
inline constexpr std::size_t ziku24_1_bytes = 318096;
/// Bytes of ziku24.2: records 4418 to 7425 of 72 bytes.
inline constexpr std::size_t ziku24_2_bytes = 216576;

/// One font file to be written: its name in the output folder and bytes.
struct FontFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

/// What the making of a font noticed without failing.
struct MakeNotes {
    std::string narrowed;  ///< ASCII characters narrowed to fit their columns
};

/// Makes ziku from a source opened for 16-dot cells with GB2312 codes
/// chosen: record glyph_index(lead, trail) of every stored pair, blank where
/// the source has no glyph. False, with error set, when a glyph is larger
/// than the cell.
bool make_ziku(GlyphSource& source, std::vector<FontFile>& files, std::string& error);

/// Makes ziku24.1 and ziku24.2 from a source opened for 24-dot cells, split
/// at record 4418. The row of lead byte 0xA3 is fitted to
/// ascii_width_table; with a Latin font (opened for 24-dot cells with ASCII
/// codes chosen; may be null) that row takes the Latin font's ASCII glyphs,
/// and the source's own only where the Latin font lacks one. False, with
/// error set, when a glyph is larger than the cell.
bool make_ziku24(GlyphSource& source, GlyphSource* latin, std::vector<FontFile>& files, MakeNotes& notes,
                 std::string& error);

}  // namespace fontmake
