/*
 * Writes BDF text for the small fonts the fontmake tests describe as BdfFont values, and saves it
 * in the test's own temporary folder. bdf_text builds the header and properties from pixel_size
 * and ascent, then one character entry per glyph, turning each picture row of '#' and '.' into hex
 * bitmap bytes. FontFolder::font_file writes that text to a named file, and out_dir makes a folder
 * for fontmake's output.
 */
#include "bdf_fixture.h"

#include <sys/stat.h>

#include <cstdio>

namespace fontmake_testing {

std::vector<std::string> blank_picture(int width, int height) {
    return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
}

std::string bdf_text(const BdfFont& font) {
    // With the default 16 and 14 this gives a descent of 2.
    int descent = font.pixel_size - font.ascent;
    std::string text;
    auto line = [&](const std::string& s) { text += s + "\n"; };
    line("STARTFONT 2.1");
    // For pixel size 16 the name ends "-16-160-75-75-c-160-GB2312.1980-0".
    line("FONT -fixture-test-medium-r-normal--" + std::to_string(font.pixel_size) + "-" +
         std::to_string(font.pixel_size * 10) + "-75-75-c-" + std::to_string(font.pixel_size * 10) + "-" +
         font.registry + "-" + font.encoding);
    line("SIZE " + std::to_string(font.pixel_size) + " 75 75");
    // The box is a pixel_size square lowered by the descent, such as "16 16 0 -2".
    line("FONTBOUNDINGBOX " + std::to_string(font.pixel_size) + " " + std::to_string(font.pixel_size) + " 0 -" +
         std::to_string(descent));
    // The count 5 matches the five property lines that follow.
    line("STARTPROPERTIES 5");
    line("PIXEL_SIZE " + std::to_string(font.pixel_size));
    line("FONT_ASCENT " + std::to_string(font.ascent));
    line("FONT_DESCENT " + std::to_string(descent));
    line("CHARSET_REGISTRY \"" + font.registry + "\"");
    line("CHARSET_ENCODING \"" + font.encoding + "\"");
    line("ENDPROPERTIES");
    line("CHARS " + std::to_string(font.glyphs.size()));
    for (const BdfGlyph& glyph : font.glyphs) {
        int height = static_cast<int>(glyph.picture.size());
        // The width comes from the first row; an empty picture gives a 0 by 0 box and no bitmap
        // lines.
        int width = height == 0 ? 0 : static_cast<int>(glyph.picture[0].size());
        // An advance of 0 falls back to the pixel size.
        int advance = glyph.advance != 0 ? glyph.advance : font.pixel_size;
        line("STARTCHAR c" + std::to_string(glyph.code));
        line("ENCODING " + std::to_string(glyph.code));
        line("SWIDTH 1000 0");
        line("DWIDTH " + std::to_string(advance) + " 0");
        line("BBX " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(glyph.left) +
             " " + std::to_string(glyph.bottom));
        line("BITMAP");
        for (const std::string& row : glyph.picture) {
            std::string hex;
            // Each row is padded to whole bytes, and the leftmost dot is the high bit: "#..#"
            // becomes the single byte 90.
            for (int byte = 0; byte < (width + 7) / 8; ++byte) {
                unsigned value = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = byte * 8 + bit;
                    // The x < width check leaves the padding bits of the last byte clear.
                    if (x < width && row[static_cast<std::size_t>(x)] == '#') value |= 0x80u >> bit;
                }
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02X", value);
                hex += pair;
            }
            line(hex);
        }
        line("ENDCHAR");
    }
    line("ENDFONT");
    return text;
}

std::string FontFolder::font_file(const std::string& name, const BdfFont& font) {
    std::string path = dir.file(name);
    testing_support::write_bytes(path, bdf_text(font));
    return path;
}

std::string FontFolder::out_dir(const std::string& name) {
    std::string path = dir.file(name);
    mkdir(path.c_str(), 0755);
    return path;
}

}  // namespace fontmake_testing
