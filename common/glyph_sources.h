// Which glyph source serves which character, for every kind of cell.
//
// Every program draws a GB2312 pair that has a record from its own font
// records, and ASCII its own way. Everything else comes from here, in this
// order, the first source that has the character serving it:
//
// A full-width cell (a wide character of the text stream):
//   1. box drawing and block elements, by rule (box_drawing.h);
//   2. the em dash and its kin, as one rule across the whole cell, and the
//      ellipses, as three dots spread evenly across it (two cells give six
//      even dots), so "——" and "……" print unbroken;
//   3. the program's extension font (ziku24.ext, ziku.ext);
//   4. a close equivalent (close_equivalents.h): an ASCII one as its
//      full-width form, which the program draws from its own GB2312 font;
//      another through steps 1 to 3, or its GB2312 record;
//   5. the substitute, a hollow box, which is counted.
// A GB2312 pair without a record (rows 8 and 9, unassigned codes) takes
// every step but the equivalents (rows 8 and 9 hold no dash or ellipsis),
// so GB2312 text prints as it always has, whatever fonts are installed.
//
// A half-width cell (a narrow character of a UTF-8 text):
//   1. box drawing and block elements, by rule at half width, so lines
//      join across cells and, with no gap between print lines, across
//      lines;
//   2. the dashes (figure, en, em and their kin) as one rule across the
//      cell, the ellipses as three even dots;
//   3. the program's half-width font (ziku.half, ziku24.half, ziku24.mono);
//   4. a close equivalent: an ASCII one drawn as the program draws its own
//      ASCII; another through steps 1 to 3;
//   5. a half-width substitute, counted.
//
// A combining mark (no column): its glyph in the half-width font, drawn
// over the cell before it; without one, a half-width substitute in a cell
// of its own, counted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "extension_font.h"
#include "platform.h"

namespace common {

/// The cell a program prints a full-width character in.
struct CellShape {
    int width;       ///< dot columns of the cell
    int height;      ///< dot rows
    int glyph_dots;  ///< a font glyph's columns and rows, from the cell's top left
    int dash_row;    ///< the row of a dash drawn by rule (one dot thick), as the GB2312 dash
    int dot_top;     ///< the top row of an ellipsis's round dots, as the GB2312 ellipsis
    int dot_size;    ///< their width and height
};

/// morvin24: 24 x 24 glyphs filling their cell.
inline constexpr CellShape cell24{24, 24, 24, 11, 10, 4};
/// morvin9 and hzout: 16 x 16 glyphs in a cell of 18 columns (two blank).
inline constexpr CellShape cell16{18, 16, 16, 7, 6, 4};

/// The cell a program prints a one-column character in.
struct NarrowShape {
    /// Dot columns of the cell; 0 for proportional cells, as wide as the
    /// glyph's ink and a blank column each side.
    int width;
    int height;        ///< dot rows: 16 or 24
    int font_columns;  ///< columns of a record of the half-width font: 8, 12 or 24
    int space;         ///< a proportional cell without ink (a space of another width): this wide
    int dash_top;      ///< the rows of a dash drawn by rule, as the program's ASCII hyphen
    int dash_bottom;
    int dot_top;       ///< the rows of an ellipsis's dots, as the program's ASCII full stop
    int dot_size;      ///< their width and height
};

/// morvin9 and hzout: the 9-dot ASCII cell, glyphs of ziku.half in its
/// first 8 columns on dot rows 0 to 15.
inline constexpr NarrowShape narrow16{9, 16, 8, 9, 7, 7, 10, 2};
/// morvin24: proportional cells from the 24 columns of ziku24.half.
inline constexpr NarrowShape proportional24{0, 24, 24, 12, 13, 14, 17, 2};
/// morvin24 "/mono": 12 columns from ziku24.mono.
inline constexpr NarrowShape mono24{12, 24, 12, 12, 12, 12, 17, 2};

/// The dots of one full-width character.
struct WideGlyph {
    /// Column x of the cell (x below the cell's width): bit 31 the top dot.
    std::array<std::uint32_t, 24> columns{};
    /// The same dots as the programs' bands take them, made once: for a
    /// 24-dot cell 3 bytes per column (top byte first, as a ziku24 record);
    /// for a 16-dot cell the upper band's bytes from 0 and the lower band's
    /// from 24. Bit 7 is the upper dot.
    std::array<std::uint8_t, 72> bytes{};
    /// True when nothing could draw the character and this is the
    /// substitute: a hollow box.
    bool substitute = false;
    /// Not 0: the character is drawn as this GB2312 code (lead << 8 |
    /// trail, a pair with a record) from the program's own font, in place
    /// of these dots: a close equivalent.
    int gb2312 = 0;
};

/// The widest half-width cell: the ink of a 24-column glyph and a blank
/// column each side.
inline constexpr int widest_narrow_cell = 26;

/// The dots of one half-width character, or of a combining mark.
struct NarrowGlyph {
    /// Column x of the cell: bit 31 the top dot.
    std::array<std::uint32_t, widest_narrow_cell> columns{};
    /// The same dots as the bands take them: for 24 dots 3 bytes per
    /// column, top byte first; for 16 dots the upper band's bytes from 0
    /// and the lower band's from narrow_lower_band.
    std::array<std::uint8_t, 3 * widest_narrow_cell> bytes{};
    /// Dot columns the cell takes (a mark: the columns of its record).
    int width = 0;
    /// Not 0: the character is drawn as this ASCII character, the way the
    /// program draws its own ASCII: a close equivalent.
    char32_t ascii = 0;
    /// True for the substitute, which is counted when drawn.
    bool substitute = false;
    /// True for a combining mark drawn over the cell before it; its ink
    /// lies in columns ink_first to ink_last (none when ink_last < ink_first).
    bool mark = false;
    int ink_first = 0;
    int ink_last = -1;
};

/// Where the lower band's bytes of a 16-dot NarrowGlyph begin.
inline constexpr int narrow_lower_band = widest_narrow_cell;

class GlyphSources {
public:
    explicit GlyphSources(CellShape shape, NarrowShape narrow = narrow16) : shape_(shape), narrow_(narrow) {}

    /// Names the extension font: the first of paths that opens, in order.
    /// It is opened when the first character needs it, never before.
    void use_font(Platform& platform, std::vector<std::string> paths);
    /// Names the half-width font of the narrow cells, and their shape.
    void use_half_font(Platform& platform, std::vector<std::string> paths, NarrowShape shape);

    /// The glyph of a wide character of the text (the order above). Glyphs
    /// are made once and kept.
    const WideGlyph& glyph(char32_t c);
    /// The glyph of a GB2312 pair without a record: rows 8 and 9 by their
    /// characters; a code GB2312 leaves unassigned gets the substitute.
    const WideGlyph& glyph_of_pair(int lead, int trail);
    /// The glyph of a narrow character (the order above).
    const NarrowGlyph& narrow(char32_t c);
    /// The glyph of a combining mark: a mark, or a substitute of its own cell.
    const NarrowGlyph& mark(char32_t c);
    /// The shape of the narrow cells.
    const NarrowShape& narrow_shape() const { return narrow_; }

    /// Notes one substitute drawn on a line of the text (0: not known).
    void count_substitute(std::int64_t line);
    /// Substitutes counted so far.
    std::int64_t substitutes() const { return substitutes_; }
    /// The end-of-job line: how many characters were printed as the
    /// substitute, the first lines that hold them, and the font problem if
    /// there was one; or, without substitutes, that the half-width font was
    /// missing or damaged when it was needed. Empty when every character was
    /// drawn from its own glyph.
    std::string summary() const;

private:
    WideGlyph make(char32_t c, bool equivalents);
    NarrowGlyph make_narrow(char32_t c, bool equivalents);
    NarrowGlyph make_mark(char32_t c);
    bool from_half_font(char32_t c, NarrowGlyph& g);

    CellShape shape_;
    NarrowShape narrow_;
    std::unique_ptr<ExtensionFont> font_;
    std::unique_ptr<ExtensionFont> half_font_;
    std::unordered_map<char32_t, WideGlyph> made_;
    std::unordered_map<char32_t, WideGlyph> pairs_made_;
    std::unordered_map<char32_t, NarrowGlyph> narrow_made_;
    std::unordered_map<char32_t, NarrowGlyph> marks_made_;
    // The glyph asked for last of each kind: runs of one character (a line
    // of box drawing) find it without a look-up.
    char32_t last_wide_code_ = 0;
    const WideGlyph* last_wide_ = nullptr;
    char32_t last_narrow_code_ = 0;
    const NarrowGlyph* last_narrow_ = nullptr;
    std::int64_t substitutes_ = 0;
    std::vector<std::int64_t> first_lines_;
};

}  // namespace common
