// Full-width characters beyond the GB2312 records, and what could not be
// drawn.
//
// Every program draws a GB2312 pair from its own font records. Everything
// else that takes a full-width cell comes from here: GB2312 rows 8 and 9
// (which the record layout does not hold), characters without a GB2312 code
// (wide characters of the text stream), box drawing and block elements by
// rule, and the substitute for what no font holds.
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
};

/// morvin24: 24 x 24 glyphs filling their cell.
inline constexpr CellShape cell24{24, 24, 24};
/// morvin9 and hzout: 16 x 16 glyphs in a cell of 18 columns (two blank).
inline constexpr CellShape cell16{18, 16, 16};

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
};

class WideGlyphs {
public:
    explicit WideGlyphs(CellShape shape) : shape_(shape) {}

    /// Names the extension font: the first of paths that opens, in order.
    /// It is opened when the first character needs it, never before.
    void use_font(Platform& platform, std::vector<std::string> paths);

    /*
     * The glyph of a character: box drawing and block elements by rule,
     * everything else from the extension font, and the substitute for an
     * invalid sequence, a private-use or unassigned code, or a character
     * the font does not hold. Glyphs are made once and kept.
     */
    const WideGlyph& glyph(char32_t c);
    /// The glyph of a GB2312 pair without a record: rows 8 and 9 by their
    /// characters; a code GB2312 leaves unassigned gets the substitute.
    const WideGlyph& glyph_of_pair(int lead, int trail);

    /// Notes one substitute drawn on a line of the text (0: not known).
    void count_substitute(std::int64_t line);
    /// Substitutes counted so far.
    std::int64_t substitutes() const { return substitutes_; }
    /// The end-of-job line: how many characters were printed as the
    /// substitute, the first lines that hold them, and the font problem if
    /// there was one. Empty when every character was drawn.
    std::string summary() const;

private:
    WideGlyph make(char32_t c);

    CellShape shape_;
    std::unique_ptr<ExtensionFont> font_;
    std::unordered_map<char32_t, WideGlyph> made_;
    std::int64_t substitutes_ = 0;
    std::vector<std::int64_t> first_lines_;
};

}  // namespace common
