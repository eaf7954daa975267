// Reading dots back from font files, written out here from the file
// formats so the tests do not lean on the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fontmake_testing {

/// Dot (row, column) of record `record` of a ziku image: 32 bytes a record,
/// row r in bytes 2r and 2r + 1, bit 7 the leftmost column.
inline bool ziku_dot(const std::string& file, int record, int row, int column) {
    unsigned char byte = static_cast<unsigned char>(file.at(32u * record + 2u * row + column / 8u));
    return (byte & (0x80 >> (column % 8))) != 0;
}

/// Dot (row, column) of record `record` of a ziku24.1 or ziku24.2 image:
/// 72 bytes a record, byte 3k + i holding dots 8i to 8i + 7 of column k,
/// bit 7 the upper dot.
inline bool ziku24_dot(const std::string& file, int record, int row, int column) {
    unsigned char byte = static_cast<unsigned char>(file.at(72u * record + 3u * column + row / 8u));
    return (byte & (0x80 >> (row % 8))) != 0;
}

/// A record of a ziku image as 16 rows of '#' and '.'.
inline std::vector<std::string> ziku_picture(const std::string& file, int record) {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (ziku_dot(file, record, r, c)) rows[r][c] = '#';
    return rows;
}

/// A record of a ziku24 image as 24 rows of '#' and '.'.
inline std::vector<std::string> ziku24_picture(const std::string& file, int record) {
    std::vector<std::string> rows(24, std::string(24, '.'));
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (ziku24_dot(file, record, r, c)) rows[r][c] = '#';
    return rows;
}

/// True when every byte of the record is zero.
inline bool blank_record(const std::string& file, int record, int record_bytes) {
    return file.compare(std::size_t(record_bytes) * record, record_bytes, std::string(record_bytes, '\0')) == 0;
}

/// An extension font (ziku.ext, ziku24.ext) taken apart: a 16-byte header
/// (magic "ZIKUEXT1", glyph size and record length as 16-bit numbers, the
/// glyph count N as a 32-bit one, all little-endian), N code points of 4
/// bytes, then N records.
struct ExtensionFile {
    std::string magic;
    unsigned dots = 0;
    unsigned record_bytes = 0;
    std::vector<std::uint32_t> codes;
    std::string records;        ///< record i at record_bytes x i, in the layout of ziku or ziku24
    bool exact_length = false;  ///< the file holds nothing more and nothing less
};

inline std::uint32_t little_endian(const std::string& file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(file.at(at + i));
    return value;
}

/// The parts of an extension font; a short file gives what it holds.
inline ExtensionFile read_extension_file(const std::string& file) {
    ExtensionFile ext;
    if (file.size() < 16) return ext;
    ext.magic = file.substr(0, 8);
    ext.dots = little_endian(file, 8, 2);
    ext.record_bytes = little_endian(file, 10, 2);
    std::size_t count = little_endian(file, 12, 4);
    std::size_t records_at = 16 + 4 * count;
    ext.exact_length = file.size() == records_at + count * ext.record_bytes;
    for (std::size_t i = 0; i < count && 16 + 4 * i + 4 <= file.size(); ++i) {
        ext.codes.push_back(little_endian(file, 16 + 4 * i, 4));
    }
    if (records_at <= file.size()) ext.records = file.substr(records_at);
    return ext;
}

}  // namespace fontmake_testing
