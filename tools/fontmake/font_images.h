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
    std::string narrowed;              ///< ASCII characters narrowed to fit their columns
    int gb2312_cells = 0;              ///< stored GB2312 characters that got a glyph
    int extension_characters = 0;      ///< characters written to an extension font
    int gb2312_rows_8_9 = 0;           ///< of those, characters of GB2312 rows 8 and 9
    int marks = 0;                     ///< of those, combining marks (half-width files)
    std::vector<char32_t> shrunk;      ///< drawn at a smaller size to fit the cell
    std::vector<char32_t> left_out;    ///< too large for the cell even so; not written
    std::vector<std::string> measures; ///< lines on the fits made and the measures behind them
    std::vector<std::string> sources;  ///< "font count" for each source of a fitted font
};

/// Makes ziku from a source opened for 16-dot cells with GB2312 codes
/// chosen: record glyph_index(lead, trail) of every stored pair, blank where
/// the source has no glyph. False, with error set, when a glyph is larger
/// than the cell.
bool make_ziku(GlyphSource& source, std::vector<FontFile>& files, MakeNotes& notes, std::string& error);

/// Makes ziku24.1 and ziku24.2 from a source opened for 24-dot cells, split
/// at record 4418. The row of lead byte 0xA3 is fitted to
/// ascii_width_table; with a Latin font (opened for 24-dot cells with ASCII
/// codes chosen; may be null) that row takes the Latin font's ASCII glyphs,
/// and the source's own only where the Latin font lacks one. False, with
/// error set, when a glyph is larger than the cell.
bool make_ziku24(GlyphSource& source, GlyphSource* latin, std::vector<FontFile>& files, MakeNotes& notes,
                 std::string& error);

/// True for the characters an extension font holds: every character
/// except ASCII and the C0 and C1 controls, those with a GB2312 code that
/// has a record (rows 1 to 7 and 16 to 87), surrogates, private-use codes
/// and noncharacters.
bool is_extension_character(char32_t character);

/// Characters of the GB2312 cells that have records (7306 of 7426).
int stored_gb2312_characters();
/// Characters of GB2312 rows 8 and 9 (pinyin, bopomofo, box drawing).
int gb2312_rows_8_9_characters();

}  // namespace fontmake
