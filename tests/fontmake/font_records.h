// Reading dots back from font files, written out here from the file
// formats so the tests do not lean on the code under test.
#pragma once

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

}  // namespace fontmake_testing
