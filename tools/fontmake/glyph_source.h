// A source font as cells of dots. The one part of fontmake that talks to
// FreeType: any font it reads serves, bitmap (BDF, PCF, gzipped or not) or
// outline (rendered at a chosen pixel size).
#pragma once

#include "glyph_cell.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fontmake {

/// How a glyph came out of draw_gb2312(), draw_ascii() or draw_character().
enum class DrawResult {
    drawn,      ///< the cell holds the glyph (perhaps blank, like a space)
    missing,    ///< the font has no glyph for the code; the cell is blank
    too_large,  ///< the glyph's ink is larger than the cell; the cell is blank
};

/// The ink size of the last glyph drawn, for messages about it.
struct InkSize {
    int width = 0;   ///< dot columns from the leftmost to the rightmost dot
    int height = 0;  ///< dot rows from the top dot to the bottom dot
};

/// Largest font file taken, once unpacked: far above any real font (the
/// BDF form of a font covering all of Unicode's first plane is about 20 MB),
/// so that a file that unpacks without end is refused early.
inline constexpr std::size_t max_font_bytes = std::size_t{256} << 20;

/// A glyph as the font renders it, before it is put in a cell: its dots
/// with their place relative to the pen position on the baseline.
struct RawGlyph {
    int width = 0;    ///< dot columns
    int height = 0;   ///< dot rows
    int left = 0;     ///< columns from the pen position to column 0
    int top = 0;      ///< rows from the baseline up to the top of row 0
    int advance = 0;  ///< pen advance in dots
    std::vector<unsigned char> dots;  ///< row by row, 1 for ink

    bool dot(int row, int column) const {
        return row >= 0 && row < height && column >= 0 && column < width &&
               dots[std::size_t(row) * width + column] != 0;
    }
    void set(int row, int column) { dots[std::size_t(row) * width + column] = 1; }
    /// A blank glyph of the given size and the same place.
    RawGlyph blank_copy(int new_width, int new_height) const;
};

/// How render_character() and render_ascii() take a glyph from the font.
struct Rendering {
    int pixels = 0;        ///< an outline font's size; 0: the size chosen
    double x_scale = 1.0;  ///< an outline font's horizontal scale
    int bold_x = 0;        ///< an outline font's emboldening, 1/64 dot across
    int bold_y = 0;        ///< the same upward
};

/// True for the CJK ideographs: the unified blocks with their extensions and
/// the compatibility ideographs. A font holding none is not a Chinese font.
bool is_ideograph(char32_t character);

class GlyphSource {
public:
    /// Opens the font at path for cells of cell_size dots. pixels is the
    /// size to take, or 0 to let choose_size() find it. Returns null and
    /// sets error to one line when the file is missing, unreadable, larger
    /// than max_font_bytes once unpacked, or not a font.
    static std::unique_ptr<GlyphSource> open(const std::string& path, int cell_size, int pixels,
                                             std::string& error);
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    /// Chooses how GB2312 pairs are looked up: the font's own GB2312 codes
    /// (row and cell from 0x21, as 0x2121 or as 0xA1A1), or its Unicode
    /// characters. False, with error set, when none of the 7426 stored
    /// GB2312 cells has a glyph that way, or none of the hanzi does.
    bool use_gb2312_codes(std::string& error);
    /// Chooses ASCII lookup (Unicode or the font's own codes). False, with
    /// error set, when none of the codes 0x21 to 0x7E has a glyph.
    bool use_ascii_codes(std::string& error);
    /// Chooses lookup by Unicode character, for draw_character() and
    /// characters(): the font's Unicode charmap, else its GB2312 codes.
    /// False, with error set, when the font has neither or holds no CJK
    /// ideograph.
    bool use_unicode_characters(std::string& error);
    /// As use_unicode_characters(), for a font of letters and symbols: no
    /// ideograph needed. False, with error set, when the font has no
    /// Unicode charmap (nor GB2312 codes) or no character at all.
    bool use_unicode_letters(std::string& error);

    /// Sets the size the glyphs are taken at, after the lookup is chosen.
    /// With pixels given to open(), that size. Otherwise the largest size,
    /// up to the cell, at which the glyphs that matter fit the cell: every
    /// stored GB2312 cell with GB2312 lookup; with Unicode lookup the
    /// ideographs that have a GB2312 record, so that the others print at
    /// the size of the hanzi beside them (all ideographs when the font has
    /// none of those); the ASCII glyphs with ASCII lookup. A bitmap font offers its
    /// own sizes only (its smallest when none fits). False, with error set,
    /// when there is no such size.
    bool choose_size(std::string& error);
    /// The size chosen, in pixels: an outline font's rendering size, a
    /// bitmap font's height.
    int pixels() const;

    /// Every character with a glyph, by Unicode, ascending (with Unicode
    /// lookup chosen; empty otherwise).
    const std::vector<char32_t>& characters() const;

    /// Draws the glyph of a GB2312 pair (lead and trail bytes from 0xA1)
    /// into a blank cell, on the font's baseline.
    DrawResult draw_gb2312(int lead, int trail, GlyphCell& cell);
    /// Draws the glyph of an ASCII code into a blank cell, on the baseline.
    DrawResult draw_ascii(int code, GlyphCell& cell);
    /// Draws the glyph of a Unicode character into a blank cell, on the
    /// baseline, with Unicode lookup chosen.
    DrawResult draw_character(char32_t character, GlyphCell& cell);
    /// As draw_character(), but a glyph of an outline font that is too
    /// large at the chosen size is drawn at the largest smaller size at
    /// which it fits; shrunk tells whether it was.
    DrawResult draw_character_to_fit(char32_t character, GlyphCell& cell, bool& shrunk);

    /// Renders the glyph of a character (Unicode lookup chosen) or of an
    /// ASCII code (ASCII lookup chosen) as the font draws it, without a
    /// cell: missing or drawn (a blank glyph has no dots).
    DrawResult render_character(char32_t character, const Rendering& how, RawGlyph& glyph);
    DrawResult render_ascii(int code, const Rendering& how, RawGlyph& glyph);
    /// Rows of a cell above the baseline at the chosen size (see the cell
    /// placement of draw_character()).
    int baseline() const;
    /// The advance of a character at a size, in 1/64 dot, unhinted; 0 when
    /// the font lacks it.
    long advance_64(char32_t character, int pixels);

    /// Ink size of the glyph last drawn (also when it was too large).
    InkSize last_ink() const;
    /// True for an outline font, whose size --pixels can change.
    bool scalable() const;
    /// The font file's path as given to open().
    const std::string& path() const;

private:
    struct Impl;
    explicit GlyphSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace fontmake
