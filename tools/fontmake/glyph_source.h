// A source font as cells of dots. The one part of fontmake that talks to
// FreeType: any font it reads serves, bitmap (BDF, PCF, gzipped or not) or
// outline (rendered at a chosen pixel size).
#pragma once

#include "glyph_cell.h"

#include <memory>
#include <string>

namespace fontmake {

/// How a glyph came out of draw_gb2312() or draw_ascii().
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

class GlyphSource {
public:
    /// Opens the font at path for cells of cell_size dots. pixels is the
    /// size to take: 0 takes the cell size (or, from a bitmap font without
    /// that size, its largest size below it). Returns null and sets error to
    /// one line when the file is missing, unreadable, not a font, or has no
    /// size that serves.
    static std::unique_ptr<GlyphSource> open(const std::string& path, int cell_size, int pixels,
                                             std::string& error);
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    /// Chooses how GB2312 pairs are looked up: the font's own GB2312 codes
    /// (row and cell from 0x21, as 0x2121 or as 0xA1A1), or its Unicode
    /// characters. False, with error set, when none of the 7426 stored
    /// GB2312 cells has a glyph that way.
    bool use_gb2312_codes(std::string& error);
    /// Chooses ASCII lookup (Unicode or the font's own codes). False, with
    /// error set, when none of the codes 0x21 to 0x7E has a glyph.
    bool use_ascii_codes(std::string& error);

    /// Draws the glyph of a GB2312 pair (lead and trail bytes from 0xA1)
    /// into a blank cell, on the font's baseline.
    DrawResult draw_gb2312(int lead, int trail, GlyphCell& cell);
    /// Draws the glyph of an ASCII code into a blank cell, on the baseline.
    DrawResult draw_ascii(int code, GlyphCell& cell);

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
