// One glyph as a square of dots, the form between the source font and the
// record layouts of the font files.
#pragma once

#include <array>

namespace fontmake {

/// Dots per side of the cells of ziku.
inline constexpr int cell16 = 16;
/// Dots per side of the cells of ziku24.1 and ziku24.2.
inline constexpr int cell24 = 24;

/// A glyph in its cell: dots[row][column], row 0 at the top, column 0 at the
/// left. Only rows and columns below `size` are used.
struct GlyphCell {
    int size = cell16;  ///< dots per side: cell16 or cell24
    std::array<std::array<bool, cell24>, cell24> dots{};

    /// True when the dot at (row, column) is set.
    bool dot(int row, int column) const { return dots[row][column]; }
    /// Sets the dot at (row, column).
    void set(int row, int column) { dots[row][column] = true; }
};

/// The columns that hold ink: first to last, or first > last for a blank cell.
struct InkColumns {
    int first;
    int last;
};

/// Leftmost and rightmost columns with a dot; {size, -1} for a blank cell.
InkColumns ink_columns(const GlyphCell& cell);

}  // namespace fontmake
