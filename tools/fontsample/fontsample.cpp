// fontsample: draws a line of UTF-8 text from the font files of a folder
// as the programs print it, one strip per way of printing, into a PNG, and
// says where each character's ink lies.
//
//   fontsample FONT_DIR OUT.png [TEXT]
//
// The strips, from the top:
//   1. morvin24: ASCII from the ASCII row of ziku24.1 in the columns of the
//      width table, one-column characters from ziku24.half (their ink and a
//      blank column each side), the others from ziku24.1/.2 or ziku24.ext;
//   2. morvin24 at fixed pitch: one-column characters and ASCII from
//      ziku24.mono, twelve columns each;
//   3. morvin24 with every character beyond ASCII full-width, as in GB2312
//      text;
//   4. morvin9 and hzout: ASCII from the built-in font on rows 1 to 14 of a
//      nine-dot cell, one-column characters from ziku.half in a nine-dot
//      cell, the others from ziku or ziku.ext in an eighteen-dot cell;
//   5. morvin9 and hzout with every character beyond ASCII full-width.
// Box drawing is left blank: the programs draw it by rule.
#include "character_classes.h"

#include "ascii_font.h"
#include "ascii_width_table.h"
#include "extension_font_format.h"
#include "gb2312.h"
#include "gb2312_unicode.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened or read gives an empty string, which the size checks in main and
// GlyphFile::load then reject.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Assembles the value from the highest address down, so bytes 34 12 at `at` with bytes = 2 give
// 0x1234.
std::uint32_t little_endian(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

/// An extension-format file: code point -> glyph columns (bit r = row r).
struct GlyphFile {
    int dots = 0;
    int columns = 0;
    std::map<char32_t, std::vector<std::uint32_t>> glyphs;

    // The header is the magic ZIKUEXT1, the dot height at offset 8, the record size at 10 and the
    // glyph count at 12. Then come count four-byte code points from offset 16, and the records in
    // the same order. The file size must match exactly or no glyph is read.
    bool load(const std::string& path) {
        std::string s = read_file(path);
        if (s.size() < common::extension_header_bytes || s.compare(0, 8, "ZIKUEXT1") != 0) return false;
        dots = static_cast<int>(little_endian(s, 8, 2));
        int record_bytes = static_cast<int>(little_endian(s, 10, 2));
        std::size_t count = little_endian(s, 12, 4);
        if (s.size() != common::extension_file_bytes(count, record_bytes)) return false;
        // 24-dot records hold three bytes a column and others sixteen rows of bytes, so a 36-byte
        // 24-dot record has 12 columns and a 16-byte 16-dot record has 8.
        columns = dots == 24 ? record_bytes / 3 : record_bytes / 16 * 8;
        std::size_t records = 16 + 4 * count;
        for (std::size_t i = 0; i < count; ++i) {
            char32_t c = little_endian(s, 16 + 4 * i, 4);
            const std::size_t at = records + i * record_bytes;
            std::vector<std::uint32_t> glyph(static_cast<std::size_t>(columns), 0);
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < dots; ++y) {
                    // 24-dot records run column by column like ziku24, the row's bit in byte y/8
                    // of the column; others run row by row like ziku, columns/8 bytes a row, the
                    // column's bit in byte x/8.
                    unsigned char byte = dots == 24 ? s[at + 3 * x + y / 8] : s[at + y * (columns / 8) + x / 8];
                    int bit = dots == 24 ? y % 8 : x % 8;
                    if (byte & (0x80 >> bit)) glyph[static_cast<std::size_t>(x)] |= 1u << y;
                }
            // A code point listed twice keeps its later record.
            glyphs[c] = glyph;
        }
        return true;
    }
    // The pointer stays valid until the map changes; null means this file has no glyph for c,
    // which is also the case when the file failed to load.
    const std::vector<std::uint32_t>* find(char32_t c) const {
        auto at = glyphs.find(c);
        return at == glyphs.end() ? nullptr : &at->second;
    }
};

// The lead byte alone decides how many continuation bytes follow, and their top bits are not
// checked. A stray continuation byte becomes a code point of its own, and a sequence cut off at
// the end keeps the bits read so far. Example: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The three GB2312 files are kept as raw bytes whose sizes main checks. The extension files are
// optional and stay empty when absent, so their find() returns null.
struct Fonts {
    std::string ziku, ziku24_1, ziku24_2;
    GlyphFile ext16, ext24, half16, half24, mono24;
};

/// The dots of a GB2312 record as columns.
std::vector<std::uint32_t> gb2312_columns(const Fonts& f, int dots, int code) {
    // code packs the two bytes as lead << 8 | trail.
    int lead = code >> 8, trail = code & 0xFF;
    int record = common::glyph_index(lead, trail);
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(dots), 0);
    // ziku records are 32 bytes, two a row, bit y of column x set where the dot is inked.
    if (dots == 16) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (static_cast<unsigned char>(f.ziku[32u * record + 2u * y + x / 8u]) & (0x80 >> (x % 8)))
                    columns[static_cast<std::size_t>(x)] |= 1u << y;
        return columns;
    }
    // ziku24.1 holds the first 4418 records, and later ones are rebased into ziku24.2, so record
    // 5000 is record 582 there, at byte 41904.
    const std::string& file = record < 4418 ? f.ziku24_1 : f.ziku24_2;
    if (record >= 4418) record -= 4418;
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 24; ++y)
            if (static_cast<unsigned char>(file[72u * record + 3u * x + y / 8u]) & (0x80 >> (y % 8)))
                columns[static_cast<std::size_t>(x)] |= 1u << y;
    return columns;
}

/// A strip being drawn, and what it says about each character.
struct Strip {
    int rows = 24;
    std::vector<std::uint32_t> columns;
    std::string notes;

    // Columns first to last are appended, with empty columns past the glyph's end. A note is
    // written only for a character above space that has some ink. Example: ink in bits 4 to 11 of
    // the OR of its columns gives rows 4-11. bottom starts at 31 because columns are 32-bit.
    void add(const std::vector<std::uint32_t>& glyph, int first, int last, char32_t c, const char* from) {
        std::uint32_t all = 0;
        for (int x = first; x <= last; ++x) all |= x < static_cast<int>(glyph.size()) ? glyph[static_cast<std::size_t>(x)] : 0;
        for (int x = first; x <= last; ++x)
            columns.push_back(x < static_cast<int>(glyph.size()) ? glyph[static_cast<std::size_t>(x)] : 0);
        if (all != 0 && c > 0x20) {
            int top = 0, bottom = 31;
            while (!(all & (1u << top))) ++top;
            while (!(all & (1u << bottom))) --bottom;
            char line[96];
            std::snprintf(line, sizeof line, "  U+%04X %-6s rows %2d-%2d, %2d columns\n", static_cast<unsigned>(c), from,
                          top, bottom, last - first + 1);
            notes += line;
        }
    }
    void blank(int count) { columns.insert(columns.end(), static_cast<std::size_t>(count), 0u); }
};

/// The substitute box for a character no file holds.
std::vector<std::uint32_t> hollow_box(int width, int rows) {
    std::vector<std::uint32_t> box(static_cast<std::size_t>(width), 0);
    std::uint32_t side = ((1u << (rows - 2)) - 1) << 1, ends = 1u << 1 | 1u << (rows - 2);
    for (int x = 1; x < width - 1; ++x) box[static_cast<std::size_t>(x)] = x == 1 || x == width - 2 ? side : ends;
    return box;
}

// proportional, mono and full_width draw strips 1, 2 and 3.
enum class Pitch { proportional, mono, full_width };

// The tests run in order, and the first that matches draws the character: space, box drawing, the
// mono font, ASCII, the half-width font, then GB2312, the extension font and a hollow box.
// Full-width pitch skips the one-column tests, so those characters get 24 columns.
Strip morvin24_strip(const Fonts& f, const std::u32string& text, Pitch pitch) {
    Strip s;
    for (char32_t c : text) {
        if (c == U' ') {
            s.blank(12);
            continue;
        }
        // Box drawing takes 12 blank columns when it occupies one terminal column outside
        // full-width pitch, otherwise 24.
        if (c >= 0x2500 && c <= 0x259F) {
            s.blank(fontmake::terminal_columns(c) == 1 && pitch != Pitch::full_width ? 12 : 24);
            continue;
        }
        bool ascii = c > 0x20 && c < 0x7F;
        // Because this comes before the ASCII test, the mono strip draws ASCII from ziku24.mono
        // rather than from GB2312 row 3.
        if (pitch == Pitch::mono && (ascii || fontmake::terminal_columns(c) == 1)) {
            const auto* g = f.mono24.find(c);
            s.add(g ? *g : hollow_box(12, 24), 0, 11, c, "mono");
            continue;
        }
        if (ascii) {
            common::AsciiWidth span = common::ascii_width_table[c - 0x21];
            // The row 3 code is 0xA3 followed by c + 0x80, so 'A' (0x41) is 0xA3C1; the width
            // table entry for c picks which of its 24 columns are kept.
            s.add(gb2312_columns(f, 24, 0xA300 | (c + 0x80)), common::first_column(span), span.last, c, "row 3");
            continue;
        }
        if (pitch == Pitch::proportional && fontmake::terminal_columns(c) == 1) {
            const auto* g = f.half24.find(c);
            if (g == nullptr) {
                s.add(hollow_box(12, 24), 0, 11, c, "none");
                continue;
            }
            // The half-width glyph is trimmed to its inked columns and framed by one blank column
            // each side; a glyph with no ink becomes 12 blank columns.
            int first = 0, last = 23;
            while (first < 24 && (*g)[static_cast<std::size_t>(first)] == 0) ++first;
            while (last >= 0 && (*g)[static_cast<std::size_t>(last)] == 0) --last;
            if (first > last) {
                s.blank(12);
                continue;
            }
            s.blank(1);
            s.add(*g, first, last, c, "half");
            s.blank(1);
            continue;
        }
        int code = common::unicode_to_gb2312(c);
        // A code of 0, or one with no record in the files, falls through to the extension font.
        if (code != 0 && common::has_record(code >> 8, code & 0xFF)) {
            s.add(gb2312_columns(f, 24, code), 0, 23, c, "gb2312");
        } else if (const auto* g = f.ext24.find(c)) {
            s.add(*g, 0, 23, c, "ext");
        } else {
            s.add(hollow_box(24, 24), 0, 23, c, "none");
        }
    }
    return s;
}

// Every character at or below space takes 9 blank columns. ASCII and one-column characters take 8
// columns plus one gap, and the rest 16 plus two, matching nine- and eighteen-dot cells.
Strip morvin9_strip(const Fonts& f, const std::u32string& text, bool full_width) {
    Strip s;
    s.rows = 16;
    for (char32_t c : text) {
        if (c <= 0x20) {
            s.blank(9);
            continue;
        }
        if (c < 0x7F) {
            std::vector<std::uint32_t> glyph(8, 0);
            for (int r = 0; r < common::ascii_glyph_rows; ++r)
                for (int x = 0; x < 8; ++x)
                    if (common::ascii_font[c - 0x20][r] & (0x80 >> x)) glyph[static_cast<std::size_t>(x)] |= 1u << (r + 1);
            s.add(glyph, 0, 7, c, "ascii");
            s.blank(1);
            continue;
        }
        if (c >= 0x2500 && c <= 0x259F) {
            s.blank(!full_width && fontmake::terminal_columns(c) == 1 ? 9 : 18);
            continue;
        }
        if (!full_width && fontmake::terminal_columns(c) == 1) {
            const auto* g = f.half16.find(c);
            s.add(g ? *g : hollow_box(8, 16), 0, 7, c, g ? "half" : "none");
            s.blank(1);
            continue;
        }
        int code = common::unicode_to_gb2312(c);
        if (code != 0 && common::has_record(code >> 8, code & 0xFF)) {
            s.add(gb2312_columns(f, 16, code), 0, 15, c, "gb2312");
        } else if (const auto* g = f.ext16.find(c)) {
            s.add(*g, 0, 15, c, "ext");
        } else {
            s.add(hollow_box(16, 16), 0, 15, c, "none");
        }
        s.blank(2);
    }
    return s;
}

/// Writes a grey image, a byte a pixel, as a PNG.
bool write_grey_png(const std::string& path, const std::vector<std::uint8_t>& image, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, image.data() + static_cast<std::size_t>(y) * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

/*
 * Each dot is drawn as a round-ish blot of `scale` pixels, as a print head
 * wire leaves it, on a white strip; strips are divided by a grey band.
 */
bool write_png(const std::string& path, const std::vector<Strip>& strips, int scale) {
    const int gap = 6;
    int width = 0, height = gap;
    for (const Strip& s : strips) {
        width = std::max(width, static_cast<int>(s.columns.size()) + 2 * gap);
        height += s.rows + gap;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width * scale) * static_cast<std::size_t>(height * scale), 255);
    // Rows of the image are width × scale pixels long.
    auto pixel = [&](int x, int y) -> std::uint8_t& { return image[static_cast<std::size_t>(y) * width * scale + x]; };
    int top = gap;
    for (const Strip& s : strips) {
        // A one-pixel grey line runs halfway through the gap above the strip, at pixel row 9 for
        // the first strip at scale 3.
        for (int y = (top - gap / 2) * scale; y < (top - gap / 2) * scale + 1; ++y)
            for (int x = 0; x < width * scale; ++x) pixel(x, y) = 200;
        for (std::size_t column = 0; column < s.columns.size(); ++column)
            for (int row = 0; row < s.rows; ++row) {
                if (!(s.columns[column] & (1u << row))) continue;
                int x0 = (gap + static_cast<int>(column)) * scale, y0 = (top + row) * scale;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        // At scale 3, leaving the four corners white turns each dot into a
                        // five-pixel cross; below 3 the full square is drawn.
                        bool corner = (dx == 0 || dx == scale - 1) && (dy == 0 || dy == scale - 1);
                        if (!corner || scale < 3) pixel(x0 + dx, y0 + dy) = 0;
                    }
            }
        top += s.rows + gap;
    }
    return write_grey_png(path, image, width * scale, height * scale);
}

}  // namespace

// Exits with 2 on bad arguments, and with 1 when a GB2312 file is missing or the PNG cannot be
// written; missing extension files only bring a warning.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: fontsample FONT_DIR OUT.png [TEXT]\n";
        return 2;
    }
    std::string dir = argv[1];
    std::string text = argc > 3 ? argv[3]
                                : "Zhongguo Zhōngguó café ΑΒΓ Привет WWW MMM @@@ ____ 家西 傢 樓 한국어";
    Fonts f;
    f.ziku = read_file(dir + "/ziku");
    f.ziku24_1 = read_file(dir + "/ziku24.1");
    f.ziku24_2 = read_file(dir + "/ziku24.2");
    // 318096 and 216576 bytes are 4418 and 3008 records of 72 bytes.
    if (f.ziku.size() != common::ziku_file_bytes || f.ziku24_1.size() != 318096 || f.ziku24_2.size() != 216576) {
        std::cerr << "fontsample: " << dir << " lacks ziku, ziku24.1 or ziku24.2\n";
        return 1;
    }
    struct Optional {
        GlyphFile* file;
        const char* name;
    };
    for (Optional o : {Optional{&f.ext16, "ziku.ext"}, Optional{&f.ext24, "ziku24.ext"}, Optional{&f.half16, "ziku.half"},
                       Optional{&f.half24, "ziku24.half"}, Optional{&f.mono24, "ziku24.mono"}}) {
        // A file that fails to load leaves its characters to the other sources or to hollow boxes.
        if (!o.file->load(dir + "/" + o.name)) std::cerr << "fontsample: no " << o.name << " in " << dir << "\n";
    }
    std::u32string chars = decode_utf8(text);
    // The strip order matches names below and the strips of the image from the top.
    std::vector<Strip> strips = {morvin24_strip(f, chars, Pitch::proportional), morvin24_strip(f, chars, Pitch::mono),
                                 morvin24_strip(f, chars, Pitch::full_width), morvin9_strip(f, chars, false),
                                 morvin9_strip(f, chars, true)};
    const char* names[] = {"morvin24", "morvin24 /mono", "morvin24, full-width", "morvin9 and hzout",
                           "morvin9 and hzout, full-width"};
    for (std::size_t i = 0; i < strips.size(); ++i)
        std::cout << names[i] << " (" << strips[i].columns.size() << " columns):\n" << strips[i].notes;
    // Each dot becomes a three-pixel square.
    if (!write_png(argv[2], strips, 3)) {
        std::cerr << "fontsample: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
