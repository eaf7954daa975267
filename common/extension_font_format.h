// The extension font files: glyphs beyond the GB2312 records, by Unicode.
//
// ziku, ziku16 and ziku24.* hold the 7426 stored GB2312 cells and nothing
// else. Every other character that a text may hold (GB2312 rows 8 and 9,
// the rest of GBK and GB18030, Traditional Chinese, full-width forms) is
// drawn from an extension file, written by fontmake:
//
//   ziku24.ext  24x24 dots, records as in ziku24.1 (24 columns of 3 bytes,
//               bit 7 of the first byte the top dot), for morvin24;
//   ziku.ext    16x16 dots, records as in ziku (16 rows of 2 bytes, bit 7 of
//               the first byte the leftmost dot), for morvin9 and hzout.
//
// The half-width glyphs of the characters that take one column (Latin,
// Greek, Cyrillic, Western punctuation and the like) are in files of the
// same layout with narrower records, with the combining marks that take no
// column (their ink where the source puts it up and down, centred across
// the record's columns; the programs centre it over the character before
// them):
//
//   ziku.half    16 dots high, 16-byte records: 16 rows of 1 byte (8 columns,
//                bit 7 the leftmost dot), for the 9-dot ASCII cell of
//                morvin9 and hzout (drawn on dot rows 0 to 15);
//   ziku24.half  24 dots high, 72-byte records as in ziku24.1: the glyph's
//                ink lies somewhere in the 24 columns, and morvin24 prints
//                it proportionally, its ink columns with a blank column
//                each side, as it prints the ASCII row;
//   ziku24.mono  24 dots high, 36-byte records: 12 columns of 3 bytes, every
//                glyph (ASCII 0x21 to 0x7E too) inside its 12 columns, for
//                morvin24's fixed pitch.
//
// Layout, all numbers little-endian:
//   bytes 0-7     the magic "ZIKUEXT1"
//   bytes 8-9     glyph height in dots (24 or 16)
//   bytes 10-11   bytes per record (72 or 36 for 24 dots, 32 or 16 for 16)
//   bytes 12-15   N, the number of glyphs
//   then N code points of 4 bytes, strictly ascending
//   then N records, record i being the glyph of code point i.
// The file is exactly header + 4 N + N x record bytes long.
//
// The programs read the header and the code points once, when a text first
// needs a glyph beyond the GB2312 records, and each record on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

/// File name of the 24-dot extension font, next to ziku24.1.
inline constexpr const char* extension_font24_name = "ziku24.ext";
/// File name of the 16-dot extension font, next to ziku.
inline constexpr const char* extension_font16_name = "ziku.ext";
/// File names of the half-width glyphs: 16 dots for morvin9 and hzout, 24
/// dots for morvin24's proportional ASCII, 24 dots fixed pitch for /mono.
inline constexpr const char* half_font16_name = "ziku.half";
inline constexpr const char* half_font24_name = "ziku24.half";
inline constexpr const char* mono_font24_name = "ziku24.mono";

/// The first 8 bytes of every extension font.
inline constexpr std::string_view extension_font_magic = "ZIKUEXT1";
/// Bytes before the code points.
inline constexpr std::size_t extension_header_bytes = 16;
/// Bytes of one code point in the index.
inline constexpr std::size_t extension_index_entry_bytes = 4;
/// The most glyphs a file may hold: one for every Unicode code point.
inline constexpr std::uint32_t extension_most_glyphs = 0x110000;

/// Glyph size and record length of the two kinds.
inline constexpr int extension24_dots = 24;
inline constexpr int extension24_record_bytes = 72;
inline constexpr int extension16_dots = 16;
inline constexpr int extension16_record_bytes = 32;
/// Record lengths of the narrower glyphs: 12 columns at 24 dots (ziku24.mono),
/// 8 columns at 16 dots (ziku.half).
inline constexpr int mono24_record_bytes = 36;
inline constexpr int half16_record_bytes = 16;

/// Bytes of a record of `columns` dot columns at a glyph height of `dots`:
/// columns of 3 bytes at 24 dots, rows of columns / 8 bytes at 16 dots; 0
/// for a shape no file has (24 dots: 24 or 12 columns; 16 dots: 16 or 8).
constexpr int extension_record_bytes(int dots, int columns) {
    if (dots == extension24_dots && (columns == 24 || columns == 12)) return 3 * columns;
    if (dots == extension16_dots && (columns == 16 || columns == 8)) return 16 * columns / 8;
    return 0;
}

/// The glyph columns of a record length at a glyph height, 0 for none.
constexpr int extension_glyph_columns(int dots, int record_bytes) {
    if (record_bytes == 0) return 0;
    if (extension_record_bytes(dots, dots) == record_bytes) return dots;
    if (extension_record_bytes(dots, dots / 2) == record_bytes) return dots / 2;
    return 0;
}

/// Length of a well-formed file of n glyphs with records of record_bytes.
constexpr std::uint64_t extension_file_bytes(std::uint64_t n, std::uint64_t record_bytes) {
    return extension_header_bytes + n * extension_index_entry_bytes + n * record_bytes;
}

}  // namespace common
