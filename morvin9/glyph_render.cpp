// Drawing characters into the two band buffers of the print line.
#include "ascii_columns.h"
#include "gb2312.h"
#include "job.h"

namespace morvin9 {

namespace {

constexpr int tab = 0x09;
constexpr int first_ascii_glyph = 0x21;
constexpr int last_ascii_glyph = 0x7E;
constexpr int glyph_columns = 16;
/// Font-block paragraphs per ziku16 record.
constexpr std::size_t paragraphs_per_record = 2;

/// A full-width glyph from outside ziku16, over the whole 18-dot cell (box
/// drawing reaches into the two columns that are blank between glyphs).
/// A substitute is counted against the text line.
void draw_wide_glyph(Job& job, int x, const common::WideGlyph& glyph) {
    for (int j = 0; j < common::cell16.width; ++j) {
        auto column = static_cast<std::size_t>(x + j);
        if (column >= job.band_size) break;
        job.upper_band[column] = glyph.bytes[static_cast<std::size_t>(j)];
        job.lower_band[column] = glyph.bytes[static_cast<std::size_t>(24 + j)];
    }
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

/*
 * ziku16 records are already band column bytes: byte 2j goes to the upper
 * band and byte 2j + 1 to the lower band of glyph column j, overwriting
 * what was there (ASCII glyphs, below, are added instead). Columns x + 16
 * and x + 17 stay blank. Pairs without a record (rows that are not stored,
 * second bytes outside 0xA1 to 0xFE, a lead byte at the end of the text)
 * are drawn from outside ziku16: the font block is never read outside its
 * records.
 */
void draw_gb2312(Job& job, int x, int lead, int trail) {
    if (!common::has_record(lead, trail)) {
        draw_wide_glyph(job, x, job.glyphs.glyph_of_pair(lead, trail));
        return;
    }
    const std::uint8_t* record =
        job.font.at(paragraphs_per_record * static_cast<std::size_t>(common::glyph_index(lead, trail)));
    for (int j = 0; j < glyph_columns; ++j) {
        auto column = static_cast<std::size_t>(x + j);
        if (column >= job.band_size) break;
        job.upper_band[column] = record[2 * j];
        job.lower_band[column] = record[2 * j + 1];
    }
}

/*
 * ascii_font rows 0 to 6 become bits 6 to 0 of the upper band and rows 7 to
 * 13 bits 7 to 1 of the lower band, so the glyph stands on dot rows 1 to 14
 * and the top and bottom dot rows of the line stay blank. Bits are added,
 * never cleared.
 */
void draw_ascii(Job& job, int x, int code) {
    const common::AsciiColumns& glyph = common::ascii_columns(code);
    for (int k = 0; k < 8; ++k) {
        auto column = static_cast<std::size_t>(x + k);
        if (column >= job.band_size) break;
        job.upper_band[column] |= glyph.upper[k];
        job.lower_band[column] |= glyph.lower[k];
    }
}

/// Adds the dots of a narrow glyph's columns to the bands, columns from to
/// to - 1 of the glyph at x + from on.
void or_narrow_glyph(Job& job, int x, const common::NarrowGlyph& glyph, int from, int to) {
    for (int j = from; j < to; ++j) {
        auto column = static_cast<std::size_t>(x + j);
        if (x + j < 0) continue;
        if (column >= job.band_size) break;
        job.upper_band[column] |= glyph.bytes[static_cast<std::size_t>(j)];
        job.lower_band[column] |= glyph.bytes[static_cast<std::size_t>(common::narrow_lower_band + j)];
    }
}

void note_cell(Job& job, int x, int width) {
    job.cell_start = x;
    job.cell_width = width;
}

}  // namespace

/*
 * A tab moves to the next multiple of 72 dots beyond x + 9, so it always
 * advances at least 10 dots (63 goes to 144). Space, control codes, 0x7F,
 * 0x80 and codes above it without a second byte are blank 9-dot cells.
 * Nothing is written past the band buffers, whatever dot_column has become.
 */
void draw_character(Job& job, int code, int second_byte) {
    const int x = job.dot_column;
    note_cell(job, x, second_byte != 0 ? gb2312_cell_width : single_cell_width);
    if (second_byte != 0) {
        job.dot_column += gb2312_cell_width;
        draw_gb2312(job, x, code, second_byte);
        return;
    }
    job.dot_column += single_cell_width;
    if (code == tab) {
        int after = x + single_cell_width + tab_stop_spacing;
        job.dot_column = after - after % tab_stop_spacing;
    } else if (code >= first_ascii_glyph && code <= last_ascii_glyph) {
        draw_ascii(job, x, code);
    }
}

/*
 * A close equivalent with a GB2312 code is drawn from ziku16 as that pair.
 */
void draw_wide_character(Job& job, int unit) {
    const common::WideGlyph& glyph = job.glyphs.glyph(common::wide_code(unit));
    if (glyph.gb2312 != 0) {
        draw_character(job, glyph.gb2312 >> 8, glyph.gb2312 & 0xFF);
        return;
    }
    const int x = job.dot_column;
    note_cell(job, x, gb2312_cell_width);
    job.dot_column += gb2312_cell_width;
    draw_wide_glyph(job, x, glyph);
}

/*
 * The glyph fills the 9-dot cell (box drawing reaches across its blank
 * column); its dots are added to what the bands hold, as ASCII's are. A
 * close ASCII equivalent is drawn as that ASCII character.
 */
void draw_narrow_character(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.narrow(common::unit_code(unit));
    if (glyph.ascii != 0) {
        draw_character(job, static_cast<int>(glyph.ascii), 0);
        return;
    }
    const int x = job.dot_column;
    note_cell(job, x, single_cell_width);
    job.dot_column += single_cell_width;
    or_narrow_glyph(job, x, glyph, 0, single_cell_width);
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

/*
 * The mark's ink is centred over the cell before it on the line, and added
 * to its dots. A mark with no cell before it takes a cell of its own, as
 * if drawn over a space; one without a glyph is a substitute of its own.
 */
void draw_combining_mark(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.mark(common::unit_code(unit));
    if (!glyph.mark) {
        draw_narrow_character(job, unit);
        return;
    }
    if (job.cell_start < 0) {
        note_cell(job, job.dot_column, single_cell_width);
        job.dot_column += single_cell_width;
    }
    if (glyph.ink_last < glyph.ink_first) return;
    const int ink = glyph.ink_last - glyph.ink_first + 1;
    const int x = job.cell_start + (job.cell_width - 1 - ink) / 2 - glyph.ink_first;
    or_narrow_glyph(job, x, glyph, glyph.ink_first, glyph.ink_last + 1);
}

void draw_unit(Job& job, int unit) {
    if (common::is_wide_character(unit))
        draw_wide_character(job, unit);
    else if (common::is_narrow_character(unit))
        draw_narrow_character(job, unit);
    else
        draw_combining_mark(job, unit);
}

}  // namespace morvin9
