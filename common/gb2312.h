// Where a GB2312 character's glyph is in every font file of the system.
#pragma once

#include <cstddef>

namespace common {

/// Records in a full font file: GB2312 rows 1 to 7 and 16 to 87, 94 each.
inline constexpr int glyph_records = 7426;
/// Records per GB2312 row, one for each second byte 0xA1 to 0xFE.
inline constexpr int records_per_row = 94;

/// Bytes of one 16x16-dot record of ziku or ziku16 (16 rows or columns of
/// 2 bytes).
inline constexpr int ziku_record_bytes = 32;
/// Length of a whole ziku or ziku16: every record, no header (237632 bytes).
inline constexpr std::size_t ziku_file_bytes = std::size_t{glyph_records} * ziku_record_bytes;

/// Record number of a GB2312 pair: 94 x row + (second byte - 0xA1), where
/// row = lead - 0xA1 below 0xB0 and lead - 0xA9 from 0xB0 on, so rows 8 to 15
/// (lead bytes 0xA8 to 0xAF) are not stored. Meaningful only for pairs that
/// has_record() accepts.
constexpr int glyph_index(int lead, int trail) {
    int row = lead < 0xB0 ? lead - 0xA1 : lead - 0xA9;
    return records_per_row * row + (trail - 0xA1);
}

/// True for the pairs that have a record in a full font file: lead bytes
/// 0xA1 to 0xA7 or 0xB0 to 0xF7, second bytes 0xA1 to 0xFE. The index rule
/// would give every other pair a neighbour's record or none at all.
constexpr bool has_record(int lead, int trail) {
    bool lead_stored = (lead >= 0xA1 && lead <= 0xA7) || (lead >= 0xB0 && lead <= 0xF7);
    return lead_stored && trail >= 0xA1 && trail <= 0xFE;
}

}  // namespace common
