// The glyphs of the built font files as the programs print them: cells to
// measure, and lines of columns put together as the programs lay them out.
#pragma once

#include "font_records.h"
#include "glyph_cell.h"
#include "glyph_measures.h"

#include "ascii_font.h"
#include "ascii_width_table.h"
#include "gb2312.h"
#include "gb2312_unicode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontmake_testing {

using fontmake::GlyphCell;

/// The 24-dot glyph of a stored GB2312 pair from ziku24.1 and ziku24.2.
inline GlyphCell gb2312_cell24(const std::string& first, const std::string& second, int lead, int trail) {
    GlyphCell cell;
    cell.size = 24;
    int record = common::glyph_index(lead, trail);
    const std::string& file = record < 4418 ? first : second;
    if (record >= 4418) record -= 4418;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (ziku24_dot(file, record, r, c)) cell.set(r, c);
    return cell;
}

/// The 16-dot glyph of a stored GB2312 pair from ziku.
inline GlyphCell gb2312_cell16(const std::string& ziku, int lead, int trail) {
    GlyphCell cell;
    cell.size = 16;
    int record = common::glyph_index(lead, trail);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (ziku_dot(ziku, record, r, c)) cell.set(r, c);
    return cell;
}

/// The glyph of a character with a GB2312 record, from the file of its size.
inline std::optional<GlyphCell> gb2312_cell(int dots, const std::string& first, const std::string& second,
                                            char32_t c) {
    int code = common::unicode_to_gb2312(c);
    if (code == 0 || !common::has_record(code >> 8, code & 0xFF)) return std::nullopt;
    if (dots == 24) return gb2312_cell24(first, second, code >> 8, code & 0xFF);
    return gb2312_cell16(first, code >> 8, code & 0xFF);
}

/// Glyph columns of an extension file's records: 24-dot records are
/// columns of 3 bytes, 16-dot records rows of record_bytes / 16 bytes.
inline int glyph_columns(const ExtensionFile& ext) {
    if (ext.dots == 24) return static_cast<int>(ext.record_bytes / 3);
    return static_cast<int>(ext.record_bytes / 16 * 8);
}

/// The glyph of a character in an extension file (full- or half-width),
/// in a cell of the file's height; nothing when the file lacks it.
inline std::optional<GlyphCell> extension_cell(const ExtensionFile& ext, char32_t c) {
    auto at = std::lower_bound(ext.codes.begin(), ext.codes.end(), static_cast<std::uint32_t>(c));
    if (at == ext.codes.end() || *at != c) return std::nullopt;
    std::size_t record = static_cast<std::size_t>(at - ext.codes.begin()) * ext.record_bytes;
    GlyphCell cell;
    cell.size = static_cast<int>(ext.dots);
    int columns = glyph_columns(ext);
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(ext.records.at(record + i)); };
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < cell.size; ++r) {
            bool dot = ext.dots == 24 ? (byte(3u * c + r / 8u) & (0x80 >> (r % 8))) != 0
                                      : (byte(std::size_t(r) * (columns / 8) + c / 8u) & (0x80 >> (c % 8))) != 0;
            if (dot) cell.set(r, c);
        }
    }
    return cell;
}

/// The built-in ASCII glyph of a code on the 16 dot rows of a print line
/// (it stands on rows 1 to 14).
inline GlyphCell ascii_font_cell(int code) {
    GlyphCell cell;
    cell.size = 16;
    for (int r = 0; r < common::ascii_glyph_rows; ++r)
        for (int c = 0; c < 8; ++c)
            if (common::ascii_font[code - 0x20][r] & (0x80 >> c)) cell.set(r + 1, c);
    return cell;
}

/// The full-width ASCII glyph (GB2312 row 3) of a code in ziku24.1.
inline GlyphCell ascii_row_cell(const std::string& first, int code) {
    return gb2312_cell24(first, "", 0xA3, code + 0x80);
}

/// A print line as dot columns, bit r the dot of row r.
struct PrintedLine {
    std::vector<std::uint32_t> columns;

    /// The columns of a cell from first to last.
    void add(const GlyphCell& cell, int first, int last) {
        for (int c = first; c <= last; ++c) {
            std::uint32_t column = 0;
            for (int r = 0; r < cell.size; ++r)
                if (cell.dot(r, c)) column |= 1u << r;
            columns.push_back(column);
        }
    }
    /// An ASCII character as morvin24 prints it: its columns of the width table.
    void add_ascii24(const std::string& first, int code) {
        common::AsciiWidth span = common::ascii_width_table[code - 0x21];
        add(ascii_row_cell(first, code), common::first_column(span), span.last);
    }
    /// A one-column character as morvin24 prints it proportionally from a
    /// half-width glyph: its ink columns and a blank column each side.
    void add_half24(const GlyphCell& cell) {
        fontmake::InkBox box = fontmake::ink_box(cell);
        columns.push_back(0);
        if (!box.blank()) add(cell, box.left, box.right);
        columns.push_back(0);
    }
    void blank(int count) { columns.insert(columns.end(), static_cast<std::size_t>(count), 0u); }

    /// The widest run of blank columns between the first and last ink.
    int widest_gap() const {
        int widest = 0, run = 0;
        bool inked = false;
        for (std::uint32_t column : columns) {
            if (column != 0) {
                if (inked) widest = std::max(widest, run);
                inked = true;
                run = 0;
            } else {
                ++run;
            }
        }
        return widest;
    }
};

}  // namespace fontmake_testing
