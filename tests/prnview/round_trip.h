// The round trip: a short GB2312 text printed by one of the programs and
// drawn by the virtual printer must show, at each character's cell, exactly
// the dots of its glyph in the font (and of ascii_font for ASCII in the
// 16-dot programs), and no dot anywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream_interpreter.h"

namespace round_trip {

/// The text every program prints: two GB2312 characters from the first rows
/// of hanzi, an ASCII letter, a level-2 hanzi (ziku24.2 for morvin24) and a
/// second line of ASCII.
inline const std::string text = "\xB0\xA1\xB0\xA2" "A" "\xD8\xA1" "\nBg\n";

/// Where one printed line is on the page, and the column bytes it must read
/// back as.
struct Line {
    prnview::DotGrid grid;
    std::string columns;  ///< (dots + 7) / 8 bytes a column
    int count() const { return static_cast<int>(columns.size()) / ((grid.dots + 7) / 8); }
};

/// Draws a stream that must make one page for the model without warnings.
prnview::PageRaster render_one_page(const std::string& stream, prnview::PrinterModel model,
                                    prnview::CommandSet command_set = prnview::CommandSet::escp);

/// Checks that the lines read back exactly and that no ink lies outside them.
void expect_page(const prnview::PageRaster& page, const std::vector<Line>& lines);

/// The column bytes of a 16-dot line: an upper and a lower band byte for
/// each dot column.
class Columns16 {
public:
    /// A ziku16 record of the synthetic font (already by columns), then 2
    /// blank columns.
    Columns16& ziku16(int record);
    /// A ziku record of the synthetic font (by rows: dot (r, c) is bit
    /// 7 - c % 8 of byte 2r + c / 8) turned into columns, then 2 blank columns.
    Columns16& ziku(int record);
    /// An ascii_font glyph one dot row down (rows 1 to 14), then 1 blank column.
    Columns16& ascii(char code);
    Columns16& blank(int columns);

    std::string bytes;
};

/// A 16-dot line (two bands of 8 pins 1/72 inch apart, at a density) whose
/// first dot column begins `left` and whose top dot begins `top` 1/2160 inch
/// from the page's edges.
Line line16(std::int64_t left, std::int64_t top, int dots_per_inch, const Columns16& columns);

}  // namespace round_trip
