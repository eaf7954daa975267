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
// Layout, all numbers little-endian:
//   bytes 0-7     the magic "ZIKUEXT1"
//   bytes 8-9     glyph size in dots (24 or 16)
//   bytes 10-11   bytes per record (72 or 32)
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

/// Length of a well-formed file of n glyphs with records of record_bytes.
constexpr std::uint64_t extension_file_bytes(std::uint64_t n, std::uint64_t record_bytes) {
    return extension_header_bytes + n * extension_index_entry_bytes + n * record_bytes;
}

}  // namespace common
