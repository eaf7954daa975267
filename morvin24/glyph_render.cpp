#include "glyph_render.h"

#include <array>
#include <cstring>

#include "gb2312.h"

namespace morvin24 {

namespace {

constexpr int space = 0x20;
constexpr int tab = 0x09;
constexpr int first_drawn_ascii = 0x21;
constexpr int last_drawn_ascii = 0x7E;
constexpr int full_width_lead = 0xA3;    // GB2312 row 3: full-width ASCII
constexpr int full_width_offset = 0x80;  // trail byte = code + 0x80
constexpr int full_width_row = 2;        // row of lead 0xA3 in glyph_index
constexpr int tab_spaces = 4;            // a tab stop every 4 spaces

using GlyphRecord = std::array<std::uint8_t, glyph_record_bytes>;

/*
 * Record g of the fonts: ziku24.1 is in memory, ziku24.2 is read from disk
 * for each use. A record that either file does not wholly hold (a short or
 * truncated font file) comes back blank, so nothing outside the font data
 * is ever drawn.
 */
GlyphRecord fetch_record(Job& job, int g) {
    GlyphRecord record{};
    if (g < first_font_records) {
        std::size_t offset = static_cast<std::size_t>(g) * glyph_record_bytes;
        if (job.first_font.holds(offset, glyph_record_bytes))
            std::memcpy(record.data(), job.first_font.data() + offset, glyph_record_bytes);
    } else if (job.second_font_file) {
        std::int64_t offset = std::int64_t{g - first_font_records} * glyph_record_bytes;
        if (job.second_font_file->read_at(offset, record.data(), record.size()) != glyph_record_bytes)
            record.fill(0);
    }
    return record;
}

// The glyph columns a record is drawn with: the span of the ASCII row,
// all 24 columns (the span 1 to 23) elsewhere.
common::AsciiWidth columns_of(int row, int column) {
    if (row == full_width_row) return common::ascii_width_table[column];
    return {1, glyph_columns - 1};
}

/*
 * Copies glyph columns span.first - 1 to span.last of a record to
 * dot_column on, at the size given, overwriting what was there. The
 * dot_column always advances by the full width; columns that would lie past
 * the end of the bitmap are not stored (no caller draws there).
 */
void copy_columns(Job& job, const GlyphRecord& record, common::AsciiWidth span, CharSize size) {
    for (int k = common::first_column(span); k <= span.last; ++k, ++job.dot_column) {
        if (job.dot_column < 0 || job.dot_column >= bitmap_columns) continue;
        const std::uint8_t* source = record.data() + k * band_depth;
        if (size == CharSize::normal) {
            std::memcpy(job.line_bitmap.band(0) + job.dot_column * band_depth, source, band_depth);
        } else {
            for (int i = 0; i < band_depth; ++i) {
                StretchedByte s = stretch_byte(source[i]);
                job.line_bitmap.at(2 * i, job.dot_column) = s.upper;
                job.line_bitmap.at(2 * i + 1, job.dot_column) = s.lower;
            }
        }
    }
}

void draw_glyph(Job& job, int row, int column, CharSize size) {
    copy_columns(job, fetch_record(job, common::records_per_row * row + column), columns_of(row, column), size);
}

// A cell of 24 blank columns for a pair that has no glyph.
void draw_blank_cell(Job& job) {
    static const GlyphRecord blank{};
    copy_columns(job, blank, {1, glyph_columns - 1}, job.char_size);
}

}  // namespace

int character_width(const Job& job, int b) {
    if (b >= first_drawn_ascii && b <= last_drawn_ascii) {
        return common::column_count(common::ascii_width_table[b - first_drawn_ascii]);
    }
    return job.size().space_dots;
}

/*
 * A tab moves to the next multiple of four spaces counted from the start of
 * the text area, always by at least one column.
 *
 * Characters without a glyph never reach outside the fonts or the width
 * table: control bytes, 0x7F and 0x80 (which have no full-width form in the
 * table) take the room of a space; pairs with lead bytes 0xA8 to 0xAF (rows
 * the fonts do not store, whose index would fall on other rows' records) or
 * 0xF8 on, or with a trail byte outside 0xA1 to 0xFE (missing_trail
 * included), take a blank 24-dot cell.
 */
void draw_character(Job& job, int b1, int b2) {
    if (b2 == 0) {
        if (b1 == space) {
            job.dot_column += job.size().space_dots;
            return;
        }
        if (b1 == tab) {
            const int stop = tab_spaces * job.size().space_dots;
            job.dot_column += stop;
            job.dot_column -= job.dot_column % stop;
            return;
        }
        if (b1 < first_drawn_ascii || b1 > last_drawn_ascii) {
            job.dot_column += job.size().space_dots;
            return;
        }
        b2 = b1 + full_width_offset;
        b1 = full_width_lead;
    }
    if (!common::has_record(b1, b2)) {
        draw_blank_cell(job);
        return;
    }
    const int g = common::glyph_index(b1, b2);
    const int row = g / common::records_per_row;
    const int column = g % common::records_per_row;
    if (job.char_size == CharSize::normal)
        draw_glyph_normal(job, row, column);
    else
        draw_glyph_large(job, row, column);
}

void draw_glyph_normal(Job& job, int row, int column) { draw_glyph(job, row, column, CharSize::normal); }

void draw_glyph_large(Job& job, int row, int column) { draw_glyph(job, row, column, CharSize::large); }

StretchedByte stretch_byte(std::uint8_t byte) {
    auto spread = [](unsigned nibble) {
        unsigned out = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (nibble & (1u << bit)) out |= 3u << (2 * bit);
        return static_cast<std::uint8_t>(out);
    };
    return {spread(byte >> 4), spread(byte & 0x0Fu)};
}

}  // namespace morvin24
