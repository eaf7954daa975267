// Drawing characters into the two band buffers.
#include <algorithm>
#include <bit>
#include <cstring>

#include "ascii_columns.h"
#include "gb2312.h"
#include "job.h"

namespace hzout {

namespace {

constexpr int tab = 0x09;
constexpr int first_ascii_glyph = 0x21;
constexpr int last_ascii_glyph = 0x7E;
constexpr int glyph_dots = 16;  // rows and columns of a ziku glyph

/// Turns an 8x8 block of dots around its diagonal. In: byte 7 - r (the most
/// significant first) is row r, bit 7 of a byte the leftmost column. Out:
/// byte 7 - k is column k, bit 7 of a byte the top row: a printer column.
std::uint64_t turn_block(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

/// Turns one ziku record (16 rows of 2 bytes, bit 7 the leftmost column)
/// into printer columns at x: row y sets bit 0x80 >> (y mod 8) of column
/// byte x + k in the upper band for rows 0-7, the lower band for rows 8-15.
/// Dots are ORed into what the bands hold, as for every glyph hzout draws.
/// Columns at or past `columns` are left out. The record is turned as four
/// 8x8 blocks, each in a few word operations rather than dot by dot.
void draw_ziku_record(Job& job, const std::uint8_t* record, int x, int columns) {
    if (columns <= 0) return;  // wholly past the bands: not even a pointer there
    for (int band_index = 0; band_index < 2; ++band_index) {
        std::uint8_t* band = (band_index == 0 ? job.upper_band.get() : job.lower_band.get()) + x;
        const std::uint8_t* rows = record + 16 * band_index;
        for (int half = 0; half < 2; ++half) {
            std::uint64_t block = 0;
            for (int r = 0; r < 8; ++r) block = (block << 8) | rows[2 * r + half];
            if (block == 0) continue;
            block = turn_block(block);
            std::uint8_t* target = band + 8 * half;
            const int count = std::clamp(columns - 8 * half, 0, 8);
            if (count == 8) {
                // All eight columns at once: byte k in memory is column k.
                std::uint64_t turned = std::endian::native == std::endian::little ? __builtin_bswap64(block) : block;
                std::uint64_t current;
                std::memcpy(&current, target, sizeof current);
                current |= turned;
                std::memcpy(target, &current, sizeof current);
            } else {
                for (int k = 0; k < count; ++k) target[k] |= static_cast<std::uint8_t>(block >> (56 - 8 * k));
            }
        }
    }
}

/// The columns of the bands drawn into: the line, and a mark hanging past it.
int drawing_width(const Job& job) { return job.bitmap_width + job.hang_width; }

/// Draws one ascii_font glyph (14 rows, bit 7 the leftmost column) at x.
/// Rows 0-6 go to print rows 1-7 of the upper band, rows 7-13 to print rows
/// 8-14 of the lower band: the glyph sits one dot below the top of the line.
/// Columns at or past `columns` are left out.
void draw_ascii_glyph(Job& job, int code, int x, int columns) {
    if (columns <= 0) return;  // wholly past the bands: not even a pointer there
    const common::AsciiColumns& glyph = common::ascii_columns(code);
    std::uint8_t* upper = job.upper_band.get() + x;
    std::uint8_t* lower = job.lower_band.get() + x;
    for (int k = 0; k < columns; ++k) {
        upper[k] |= glyph.upper[k];
        lower[k] |= glyph.lower[k];
    }
}

/// A full-width glyph from outside ziku over the 18-dot cell at x (box
/// drawing reaches into its two blank columns), ORed into the bands; only
/// what lies inside them. A substitute is counted against the text line.
void draw_wide_glyph(Job& job, const common::WideGlyph& glyph, int x) {
    const int columns = std::min(std::max(drawing_width(job) - x, 0), common::cell16.width);
    std::uint8_t* upper = job.upper_band.get() + x;
    std::uint8_t* lower = job.lower_band.get() + x;
    for (int k = 0; k < columns; ++k) {
        upper[k] |= glyph.bytes[static_cast<std::size_t>(k)];
        lower[k] |= glyph.bytes[static_cast<std::size_t>(24 + k)];
    }
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

/// ORs columns from to to - 1 of a narrow glyph into the bands at x + from
/// on; only what lies inside them.
void or_narrow_columns(Job& job, const common::NarrowGlyph& glyph, int x, int from, int to) {
    for (int j = from; j < to; ++j) {
        const int column = x + j;
        if (column < 0) continue;
        if (column >= drawing_width(job)) break;
        job.upper_band[static_cast<std::size_t>(column)] |= glyph.bytes[static_cast<std::size_t>(j)];
        job.lower_band[static_cast<std::size_t>(column)] |= glyph.bytes[static_cast<std::size_t>(common::narrow_lower_band + j)];
    }
}

}  // namespace

/*
 * A pair (second byte not 0) takes an 18-dot cell and a single byte a 9-dot
 * cell, whether or not there is a glyph to draw. Pairs without a ziku
 * record (lead bytes 0xA8-0xAF and from 0xF8, second bytes outside
 * 0xA1-0xFE, a lead byte at the end of the text) take their glyph from
 * outside ziku: rows 8 and 9 from ziku.ext or by rule, other codes the
 * substitute. The single bytes 0x7F to 0xFF, which ascii_font does not
 * hold, are blank cells. Spaces and
 * control codes are blank cells too; a form feed starts no page.
 *
 * A tab moves to the next multiple of 72 dots counted from the buffers'
 * left edge (margin included), at least 10 dots on. It can carry dot_column
 * past the bands; send_line copes with that.
 *
 * Only the part of a glyph that lies inside the bands is drawn. The line
 * reader always leaves room for a whole cell; the page-number line may not.
 */
void draw_character(Job& job, int code, int second) {
    int x = job.dot_column;
    int room = std::max(drawing_width(job) - x, 0);
    job.cell_start = x;
    job.cell_width = second != single_byte ? cell_dots : half_cell_dots;
    if (second != single_byte) {
        job.dot_column += cell_dots;
        if (!common::has_record(code, second)) {
            draw_wide_glyph(job, job.glyphs.glyph_of_pair(code, second), x);
            return;
        }
        std::size_t offset = static_cast<std::size_t>(common::glyph_index(code, second)) * common::ziku_record_bytes;
        if (!job.font.holds(offset, common::ziku_record_bytes)) return;
        draw_ziku_record(job, job.font.data() + offset, x, std::min(room, glyph_dots));
        return;
    }
    job.dot_column += half_cell_dots;
    if (code == tab) {
        job.dot_column += tab_stop_dots;
        job.dot_column -= job.dot_column % tab_stop_dots;
    } else if (code >= first_ascii_glyph && code <= last_ascii_glyph) {
        draw_ascii_glyph(job, code, x, std::min(room, half_cell_dots - 1));
    }
}

/*
 * A close equivalent with a GB2312 code is drawn from ziku as that pair.
 */
void draw_wide_character(Job& job, int unit) {
    const common::WideGlyph& glyph = job.glyphs.glyph(common::wide_code(unit));
    if (glyph.gb2312 != 0) {
        draw_character(job, glyph.gb2312 >> 8, glyph.gb2312 & 0xFF);
        return;
    }
    const int x = job.dot_column;
    job.cell_start = x;
    job.cell_width = cell_dots;
    job.dot_column += cell_dots;
    draw_wide_glyph(job, glyph, x);
}

/*
 * The glyph fills the 9-dot cell (box drawing reaches across its blank
 * column), ORed in as every glyph is. A close ASCII equivalent is drawn as
 * that ASCII character.
 */
void draw_narrow_character(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.narrow(common::unit_code(unit));
    if (glyph.ascii != 0) {
        draw_character(job, static_cast<int>(glyph.ascii), single_byte);
        return;
    }
    const int x = job.dot_column;
    job.cell_start = x;
    job.cell_width = half_cell_dots;
    job.dot_column += half_cell_dots;
    or_narrow_columns(job, glyph, x, 0, half_cell_dots);
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

/*
 * The mark's ink is centred over the cell before it on the line, ORed in.
 * A mark with no cell before it takes a cell of its own, as if drawn over
 * a space; one without a glyph is a substitute of its own.
 */
void draw_combining_mark(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.mark(common::unit_code(unit));
    if (!glyph.mark) {
        draw_narrow_character(job, unit);
        return;
    }
    if (job.cell_start < 0) {
        job.cell_start = job.dot_column;
        job.cell_width = half_cell_dots;
        job.dot_column += half_cell_dots;
    }
    if (glyph.ink_last < glyph.ink_first) return;
    const int ink = glyph.ink_last - glyph.ink_first + 1;
    const int x = job.cell_start + (job.cell_width - 1 - ink) / 2 - glyph.ink_first;
    or_narrow_columns(job, glyph, x, glyph.ink_first, glyph.ink_last + 1);
}

void draw_unit(Job& job, int unit) {
    if (common::is_wide_character(unit))
        draw_wide_character(job, unit);
    else if (common::is_narrow_character(unit))
        draw_narrow_character(job, unit);
    else
        draw_combining_mark(job, unit);
}

}  // namespace hzout
