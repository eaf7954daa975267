// Small BDF fonts written by the tests, with glyphs drawn as pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace fontmake_testing {

/// One glyph: rows of '#' (dot) and '.' (no dot), top row first, all of the
/// same length, placed with its bottom-left corner at (left, bottom) from
/// the pen position on the baseline (BDF's BBX offsets).
struct BdfGlyph {
    unsigned code = 0;                 ///< ENCODING: the font's own code
    std::vector<std::string> picture;  ///< may be empty for a blank glyph
    int left = 0;                      ///< dots right of the pen position
    int bottom = 0;                    ///< dots above the baseline (negative: below)
    int advance = 0;                   ///< DWIDTH; 0 takes the font's pixel size
};

/// A bitmap font of one size.
struct BdfFont {
    int pixel_size = 16;                  ///< ascent + descent
    int ascent = 14;                      ///< dot rows above the baseline
    std::string registry = "GB2312.1980"; ///< CHARSET_REGISTRY
    std::string encoding = "0";           ///< CHARSET_ENCODING
    std::vector<BdfGlyph> glyphs;
};

/// The font as BDF text.
std::string bdf_text(const BdfFont& font);

/// The GB2312 code of a pair as GB2312.1980-0 fonts number it: 0x2121 for
/// 0xA1 0xA1.
constexpr unsigned gl_code(int lead, int trail) {
    return static_cast<unsigned>(((lead - 0x80) << 8) | (trail - 0x80));
}

/// A picture of width x height dots, all '.'.
std::vector<std::string> blank_picture(int width, int height);

/// A test with a folder of its own for the fonts it writes and the files
/// fontmake makes.
class FontFolder : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    /// Writes font as a BDF file named name; returns its path.
    std::string font_file(const std::string& name, const BdfFont& font);
    /// Makes an empty folder named name; returns its path.
    std::string out_dir(const std::string& name);
};

}  // namespace fontmake_testing
