// The record layouts of the font files: ziku by rows, ziku24 by columns.
#pragma once

#include "gb2312.h"
#include "glyph_cell.h"

#include <cstdint>

namespace fontmake {

using common::ziku_record_bytes;
/// Bytes of a ziku24 record: 24 columns of 3 bytes.
inline constexpr int ziku24_record_bytes = 72;
/// Records in ziku24.1 (GB2312 rows 1 to 7 and 16 to 55); ziku24.2 holds
/// the rest, from lead byte 0xD8 on.
inline constexpr int ziku24_first_file_records = 4418;

/// Writes a 16-dot cell into a zeroed ziku record: row r in bytes 2r (columns 0 to 7)
/// and 2r + 1 (columns 8 to 15), bit 7 the leftmost column of its byte.
void put_row_record(const GlyphCell& cell, std::uint8_t* record);

/// Writes a 24-dot cell into a zeroed ziku24 record: byte 3k + i holds dots 8i to
/// 8i + 7 of column k counted from the top, bit 7 the upper dot (the column
/// bytes of a 24-pin bit image).
void put_column_record(const GlyphCell& cell, std::uint8_t* record);

}  // namespace fontmake
