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
    if (glyph.substitute) job.wide_glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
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
        draw_wide_glyph(job, x, job.wide_glyphs.glyph_of_pair(lead, trail));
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

}  // namespace

/*
 * A tab moves to the next multiple of 72 dots beyond x + 9, so it always
 * advances at least 10 dots (63 goes to 144). Space, control codes, 0x7F,
 * 0x80 and codes above it without a second byte are blank 9-dot cells.
 * Nothing is written past the band buffers, whatever dot_column has become.
 */
void draw_character(Job& job, int code, int second_byte) {
    const int x = job.dot_column;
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

void draw_wide_character(Job& job, int unit) {
    const int x = job.dot_column;
    job.dot_column += gb2312_cell_width;
    draw_wide_glyph(job, x, job.wide_glyphs.glyph(common::wide_code(unit)));
}

}  // namespace morvin9
