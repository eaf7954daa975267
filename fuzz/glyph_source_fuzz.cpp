// fontmake's glyph loading on any font file: opening it (gzipped or not),
// choosing the lookup and the size, and drawing glyphs into cells. The
// first input byte chooses the cell, the size and the lookup; the rest is
// the font file. A glyph must never reach outside its cell.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "glyph_cell.h"
#include "glyph_source.h"
#include "temp_dir.h"

namespace {

/// No dot beyond the cell's own size.
void check_cell(const fontmake::GlyphCell& cell) {
    for (int row = 0; row < fontmake::cell24; ++row)
        for (int column = 0; column < fontmake::cell24; ++column)
            if ((row >= cell.size || column >= cell.size) && cell.dot(row, column)) std::abort();
}

/// How the harness looks glyphs up in the font.
enum class Lookup { gb2312, unicode, ascii };

void draw_some(fontmake::GlyphSource& font, int cell_size, Lookup lookup) {
    auto fresh = [cell_size] {
        fontmake::GlyphCell cell;
        cell.size = cell_size;
        return cell;
    };
    if (lookup == Lookup::gb2312) {
        for (int lead = 0xA1; lead <= 0xF7; lead += 5)
            for (int trail = 0xA1; trail <= 0xFE; trail += 13) {
                fontmake::GlyphCell cell = fresh();
                font.draw_gb2312(lead, trail, cell);
                check_cell(cell);
            }
    } else if (lookup == Lookup::unicode) {
        int drawn = 0;
        for (char32_t c : font.characters()) {
            if (++drawn > 200) break;
            fontmake::GlyphCell cell = fresh();
            bool shrunk = false;
            font.draw_character_to_fit(c, cell, shrunk);
            check_cell(cell);
            cell = fresh();
            font.draw_character(c, cell);
            check_cell(cell);
        }
    } else {
        for (int code = 0x20; code < 0x7F; ++code) {
            fontmake::GlyphCell cell = fresh();
            font.draw_ascii(code, cell);
            check_cell(cell);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const testing_support::TempDir folder;
    static const std::string path = folder.file("font");
    const int choice = data[0];
    const int cell_size = (choice & 1) ? fontmake::cell24 : fontmake::cell16;
    const auto lookup = static_cast<Lookup>((choice >> 1) % 3);
    const int pixels = (choice & 0x80) ? 0 : (choice >> 3) % 16 + 8;
    testing_support::write_bytes(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    std::string error;
    std::unique_ptr<fontmake::GlyphSource> font = fontmake::GlyphSource::open(path, cell_size, pixels, error);
    if (!font) return 0;
    const bool chosen = lookup == Lookup::gb2312    ? font->use_gb2312_codes(error)
                        : lookup == Lookup::unicode ? font->use_unicode_characters(error)
                                                    : font->use_ascii_codes(error);
    if (!chosen || !font->choose_size(error)) return 0;
    draw_some(*font, cell_size, lookup);
    return 0;
}
