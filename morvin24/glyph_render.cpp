// Drawing characters into line_bitmap from the 24-dot font files.
#include <algorithm>
#include <array>
#include <cstring>

#include "ascii_width_table.h"
#include "gb2312.h"
#include "job.h"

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
constexpr int mono_cell = 12;            // "/mono": dot columns of ASCII and narrow characters

using GlyphRecord = std::array<std::uint8_t, glyph_record_bytes>;

void draw_character_cell(Job& job, int b1, int b2);

/*
 * The records of ziku24.2 that the file wholly holds, at most the 3008 of
 * the level-2 rows. The file is read the first time a character needs it;
 * a text without level-2 hanzi never reads it.
 */
const std::vector<std::uint8_t>& second_font_records(Job& job) {
    if (!job.second_font_read && job.second_font_file) {
        constexpr std::int64_t largest = std::int64_t{common::glyph_records - first_font_records} * glyph_record_bytes;
        std::int64_t size = std::clamp<std::int64_t>(job.second_font_file->size(), 0, largest);
        size -= size % glyph_record_bytes;
        job.second_font_records.resize(static_cast<std::size_t>(size));
        std::int64_t got = job.second_font_file->read_at(0, job.second_font_records.data(), job.second_font_records.size());
        job.second_font_records.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)) / glyph_record_bytes *
                                       glyph_record_bytes);
    }
    job.second_font_read = true;
    return job.second_font_records;
}

/*
 * Record g of the fonts: ziku24.1 is in memory, ziku24.2 is read into
 * memory when first needed. A record that either file does not wholly hold
 * (a short or truncated font file) comes back blank, so nothing outside the
 * font data is ever drawn.
 */
GlyphRecord fetch_record(Job& job, int g) {
    GlyphRecord record{};
    if (g < first_font_records) {
        std::size_t offset = static_cast<std::size_t>(g) * glyph_record_bytes;
        if (job.first_font.holds(offset, glyph_record_bytes))
            std::memcpy(record.data(), job.first_font.data() + offset, glyph_record_bytes);
    } else {
        const std::vector<std::uint8_t>& records = second_font_records(job);
        std::size_t offset = static_cast<std::size_t>(g - first_font_records) * glyph_record_bytes;
        if (offset + glyph_record_bytes <= records.size())
            std::memcpy(record.data(), records.data() + offset, glyph_record_bytes);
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
 * the end of the bitmap are not stored (no caller draws there). At the
 * normal size the record's columns are already the band's bytes, so the
 * run is copied whole.
 */
void copy_columns(Job& job, const std::uint8_t* record, common::AsciiWidth span, CharSize size) {
    const int first = common::first_column(span);
    const int count = span.last - first + 1;
    const int start = job.dot_column;
    job.dot_column += count;
    int from = std::max(start, 0);
    int to = std::min(start + count, bitmap_columns);
    if (from >= to) return;
    LineBitmap& bitmap = job.line_bitmap;
    bitmap.drawn_columns = std::max(bitmap.drawn_columns, to);
    const std::uint8_t* source = record + (first + from - start) * band_depth;
    if (size == CharSize::normal) {
        std::memcpy(bitmap.band(0) + from * band_depth, source, static_cast<std::size_t>(to - from) * band_depth);
        return;
    }
    for (int column = from; column < to; ++column, source += band_depth) {
        for (int i = 0; i < band_depth; ++i) {
            StretchedByte s = stretch_byte(source[i]);
            bitmap.at(2 * i, column) = s.upper;
            bitmap.at(2 * i + 1, column) = s.lower;
        }
    }
}

/*
 * ORs glyph columns from to to - 1 of a record (3 bytes a column) into the
 * line at x + from on, at the size given, without moving dot_column: a
 * combining mark over the character before it.
 */
void or_columns(Job& job, const std::uint8_t* record, int x, int from, int to, CharSize size) {
    LineBitmap& bitmap = job.line_bitmap;
    for (int j = from; j < to; ++j) {
        const int column = x + j;
        if (column < 0) continue;
        if (column >= bitmap_columns) break;
        bitmap.drawn_columns = std::max(bitmap.drawn_columns, column + 1);
        for (int i = 0; i < band_depth; ++i) {
            const std::uint8_t byte = record[j * band_depth + i];
            if (size == CharSize::normal) {
                bitmap.at(i, column) |= byte;
            } else {
                StretchedByte s = stretch_byte(byte);
                bitmap.at(2 * i, column) |= s.upper;
                bitmap.at(2 * i + 1, column) |= s.lower;
            }
        }
    }
}

void note_cell(Job& job, int x) {
    job.cell_start = x;
    job.cell_width = job.dot_column - x;
}

void draw_glyph(Job& job, int row, int column, CharSize size) {
    GlyphRecord record = fetch_record(job, common::records_per_row * row + column);
    copy_columns(job, record.data(), columns_of(row, column), size);
}

/*
 * An ASCII character at fixed pitch: its glyph of ziku24.mono in 12
 * columns. Without that file, the middle 12 columns of its proportional
 * glyph of ziku24.1 stand in for it.
 */
void draw_mono_ascii(Job& job, int code) {
    const common::NarrowGlyph& glyph = job.glyphs.narrow(static_cast<char32_t>(code));
    if (!glyph.substitute && glyph.ascii == 0) {
        copy_columns(job, glyph.bytes.data(), {1, mono_cell - 1}, job.char_size);
        return;
    }
    const common::AsciiWidth span = common::ascii_width_table[code - first_drawn_ascii];
    const int middle = (common::first_column(span) + span.last) / 2;
    const int start = std::clamp(middle - mono_cell / 2 + 1, 0, glyph_columns - mono_cell);
    GlyphRecord record = fetch_record(job, common::glyph_index(full_width_lead, code + full_width_offset));
    copy_columns(job, record.data(), {static_cast<std::int16_t>(start + 1), static_cast<std::int16_t>(start + mono_cell - 1)},
                 job.char_size);
}

/// A full-width glyph from outside the font files, in a cell of 24 columns
/// at the current size. A substitute is counted against the text line.
void draw_wide_glyph(Job& job, const common::WideGlyph& glyph) {
    copy_columns(job, glyph.bytes.data(), {1, glyph_columns - 1}, job.char_size);
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

}  // namespace

int character_width(const Job& job, int b) {
    if (b >= first_drawn_ascii && b <= last_drawn_ascii) {
        if (job.settings.mono) return mono_cell;
        return common::column_count(common::ascii_width_table[b - first_drawn_ascii]);
    }
    return job.size().space_dots;
}

int unit_width(Job& job, int unit) {
    if (common::is_wide_character(unit)) return glyph_columns;
    const common::NarrowGlyph& glyph = common::is_narrow_character(unit)
                                           ? job.glyphs.narrow(common::unit_code(unit))
                                           : job.glyphs.mark(common::unit_code(unit));
    if (glyph.mark) return 0;
    if (glyph.ascii != 0) return character_width(job, static_cast<int>(glyph.ascii));
    return job.settings.mono ? mono_cell : glyph.width;
}

/*
 * A tab moves to the next multiple of four spaces counted from the start of
 * the text area, always by at least one column.
 *
 * Characters without a glyph never reach outside the fonts or the width
 * table: control bytes, 0x7F and 0x80 (which have no full-width form in the
 * table) take the room of a space. Pairs with lead bytes 0xA8 to 0xAF (rows
 * the fonts do not store, whose index would fall on other rows' records) or
 * 0xF8 on, or with a trail byte outside 0xA1 to 0xFE (missing_trail
 * included), take a 24-dot cell: rows 8 and 9 drawn from ziku24.ext or by
 * rule, every other such code as the substitute.
 */
void draw_character(Job& job, int b1, int b2) {
    const int x = job.dot_column;
    draw_character_cell(job, b1, b2);
    note_cell(job, x);
}

namespace {

/*
 * In fixed pitch ASCII comes from ziku24.mono, 12 columns, and a pair of
 * the full-width row takes its whole 24 columns, as every pair does.
 */
void draw_character_cell(Job& job, int b1, int b2) {
    if (b2 == 0 && job.settings.mono && b1 >= first_drawn_ascii && b1 <= last_drawn_ascii) {
        draw_mono_ascii(job, b1);
        return;
    }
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
        draw_wide_glyph(job, job.glyphs.glyph_of_pair(b1, b2));
        return;
    }
    const int g = common::glyph_index(b1, b2);
    if (job.settings.mono && g / common::records_per_row == full_width_row) {
        GlyphRecord record = fetch_record(job, g);
        copy_columns(job, record.data(), {1, glyph_columns - 1}, job.char_size);
        return;
    }
    draw_glyph(job, g / common::records_per_row, g % common::records_per_row, job.char_size);
}

}  // namespace

/*
 * A close equivalent with a GB2312 code is drawn as that pair.
 */
void draw_wide_character(Job& job, int unit) {
    const common::WideGlyph& glyph = job.glyphs.glyph(common::wide_code(unit));
    if (glyph.gb2312 != 0) {
        draw_character(job, glyph.gb2312 >> 8, glyph.gb2312 & 0xFF);
        return;
    }
    const int x = job.dot_column;
    draw_wide_glyph(job, glyph);
    note_cell(job, x);
}

/*
 * The glyph's columns are copied over what the line holds, as ASCII's
 * are, at the current size: proportionally from ziku24.half, or 12 columns
 * from ziku24.mono at fixed pitch. A close ASCII equivalent is drawn as
 * that ASCII character.
 */
void draw_narrow_character(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.narrow(common::unit_code(unit));
    if (glyph.ascii != 0) {
        draw_character(job, static_cast<int>(glyph.ascii), 0);
        return;
    }
    const int x = job.dot_column;
    const int width = job.settings.mono ? mono_cell : glyph.width;
    copy_columns(job, glyph.bytes.data(), {1, static_cast<std::int16_t>(width - 1)}, job.char_size);
    note_cell(job, x);
    if (glyph.substitute) job.glyphs.count_substitute(job.input_file ? job.input_file->line_number() : 0);
}

/*
 * The mark's ink is centred over the character before it on the line and
 * added to its dots. A mark with no character before it takes the room of
 * a space, as if drawn over one; one without a glyph is a substitute of
 * its own.
 */
void draw_combining_mark(Job& job, int unit) {
    const common::NarrowGlyph& glyph = job.glyphs.mark(common::unit_code(unit));
    if (!glyph.mark) {
        draw_narrow_character(job, unit);
        return;
    }
    if (job.cell_start < 0) {
        const int x = job.dot_column;
        job.dot_column += job.settings.mono ? mono_cell : job.size().space_dots;
        note_cell(job, x);
    }
    if (glyph.ink_last < glyph.ink_first) return;
    const int ink = glyph.ink_last - glyph.ink_first + 1;
    const int x = job.cell_start + (job.cell_width - ink) / 2 - glyph.ink_first;
    or_columns(job, glyph.bytes.data(), x, glyph.ink_first, glyph.ink_last + 1, job.char_size);
}

void draw_unit(Job& job, int unit) {
    if (common::is_wide_character(unit))
        draw_wide_character(job, unit);
    else if (common::is_narrow_character(unit))
        draw_narrow_character(job, unit);
    else
        draw_combining_mark(job, unit);
}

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
