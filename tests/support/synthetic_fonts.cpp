/*
 * Builds font images in memory whose bytes come from a fixed hash of record number and byte index,
 * so a test can tell which record a program read. The plain ziku images are records laid end to
 * end. The extension and half-width images begin with a 16-byte "ZIKUEXT1" header: dots, record
 * size and count, all little-endian. A table of 4-byte code points follows, then the records in
 * that same order. from_dots turns a dot test into the two 8-row bands of an 18-column cell.
 */
#include "synthetic_fonts.h"

#include <algorithm>

namespace testing_support {

std::uint8_t synthetic_byte(int record, int byte) {
    // Unsigned arithmetic wraps modulo 2^32; the xor-shifts and multiply spread both inputs over
    // the low byte that is kept.
    std::uint32_t x = static_cast<std::uint32_t>(record) * 2654435761u + static_cast<std::uint32_t>(byte) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<std::uint8_t>(x);
}

namespace {
std::string record(int g, int size) {
    std::string r(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(synthetic_byte(g, i));
    return r;
}
std::string records(int first, int count, int size) {
    std::string out;
    // Fits in int for every caller here: the largest is 7426 * 72 = 534672.
    out.reserve(static_cast<std::size_t>(count * size));
    // Record g lands at offset (g - first) * size, so ziku24.2 starts with record 4418 at offset
    // 0.
    for (int g = first; g < first + count; ++g) out += record(g, size);
    return out;
}
}  // namespace

std::string synthetic_record24(int g) { return record(g, 72); }
std::string synthetic_record16(int g) { return record(g, 32); }
std::string synthetic_ziku24_1() { return records(0, 4418, 72); }
// Continues where ziku24.1 stops: 4418 + 3008 = 7426 records in all, the same count as ziku.
std::string synthetic_ziku24_2() { return records(4418, 3008, 72); }
std::string synthetic_ziku() { return records(0, 7426, 32); }

std::string synthetic_extension_record(char32_t c, int dots) {
    // Adding 1000000 keeps extension record numbers clear of the ziku numbers 0 to 7425. Any dots
    // other than 24 gives a 32-byte record.
    return record(1000000 + static_cast<int>(c), dots == 24 ? 72 : 32);
}

std::string synthetic_extension_font(int dots, const std::vector<char32_t>& characters) {
    auto little_endian = [](std::uint32_t v, int bytes) {
        std::string out;
        // Byte i holds bits 8i to 8i+7 of v.
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
        return out;
    };
    std::string font = "ZIKUEXT1" + little_endian(static_cast<std::uint32_t>(dots), 2) +
                       little_endian(dots == 24 ? 72 : 32, 2) +
                       little_endian(static_cast<std::uint32_t>(characters.size()), 4);
    // Code points are written in the order given, so the table ascends only when characters does.
    for (char32_t c : characters) font += little_endian(c, 4);
    for (char32_t c : characters) font += synthetic_extension_record(c, dots);
    return font;
}

namespace {
BandColumns from_dots(bool (*dot)(int x, int y, const std::string& record), const std::string& record) {
    // first holds rows 0 to 7 and second rows 8 to 15, row 0 of each band at bit 0x80.
    BandColumns cell{std::string(18, '\0'), std::string(18, '\0')};
    for (int x = 0; x < 18; ++x)
        for (int y = 0; y < 16; ++y)
            if (dot(x, y, record)) (y < 8 ? cell.first : cell.second)[static_cast<std::size_t>(x)] |= static_cast<char>(0x80 >> (y % 8));
    return cell;
}
}  // namespace
std::string synthetic_half_record(char32_t c, int dots, int columns) {
    const bool mark = c == 0x0301;
    const int code = static_cast<int>(c);
    if (dots == 16) {
        std::string r(16, '\0');
        // A 16-dot record is one byte a row: the combining acute fills rows 0 and 1, every other
        // character rows 2 to 13.
        for (int y = mark ? 0 : 2; y < (mark ? 2 : 14); ++y)
            r[static_cast<std::size_t>(y)] = static_cast<char>((synthetic_byte(code, y) | 0x40) & 0x7E);
        return r;
    }
    std::string r(static_cast<std::size_t>(3 * columns), '\0');
    const int first = columns == 24 ? 4 : 1;
    // Any column count other than 24 takes the 10-column branch. For é (0xE9 = 233), 233 % 8 = 1,
    // so ink spans 7 columns, 4 to 10.
    const int count = columns == 24 ? 6 + code % 8 : 10;
    for (int x = first; x < first + count; ++x) {
        const auto at = static_cast<std::size_t>(3 * x);
        // OR-ing in 0x10 leaves no inked column blank; the acute gets only 0x03 in its first byte.
        r[at] = static_cast<char>(mark ? 0x03 : synthetic_byte(code, x) | 0x10);
        if (!mark) r[at + 1] = static_cast<char>(synthetic_byte(code, 100 + x));
        if (!mark) r[at + 2] = static_cast<char>(synthetic_byte(code, 200 + x) & 0xF0);
    }
    return r;
}

std::string synthetic_half_font(int dots, int columns) {
    std::vector<char32_t> characters;
    if (columns == 12)
        for (char32_t c = 0x21; c <= 0x7E; ++c) characters.push_back(c);
    for (char32_t c : synthetic_half_characters) characters.push_back(c);
    // Sorted so the code-point table ascends, as the header table lists them.
    std::sort(characters.begin(), characters.end());
    auto little_endian = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
        return out;
    };
    // Three bytes a column: 72 for 24 columns and 36 for 12.
    const int record_bytes = dots == 16 ? 16 : 3 * columns;
    std::string font = "ZIKUEXT1" + little_endian(static_cast<std::uint32_t>(dots), 2) +
                       little_endian(static_cast<std::uint32_t>(record_bytes), 2) +
                       little_endian(static_cast<std::uint32_t>(characters.size()), 4);
    for (char32_t c : characters) font += little_endian(c, 4);
    for (char32_t c : characters) font += synthetic_half_record(c, dots, columns);
    return font;
}

BandColumns synthetic_extension_columns16(char32_t c) {
    return from_dots(
        [](int x, int y, const std::string& r) {
            // Reads the 32-byte record as 16 rows of two bytes, bit 0x80 leftmost. x of 16 and 17
            // is never set, leaving the two blank columns.
            return x < 16 && (static_cast<unsigned char>(r[static_cast<std::size_t>(2 * y + x / 8)]) & (0x80 >> (x % 8))) != 0;
        },
        synthetic_extension_record(c, 16));
}

BandColumns substitute_columns16() {
    return from_dots(
        [](int x, int y, const std::string&) {
            // Columns 2 and 13 form the sides and rows 1 and 14 the ends; the record argument is
            // not read, hence the empty string.
            bool side = (x == 2 || x == 13) && y >= 1 && y <= 14;
            bool end = (y == 1 || y == 14) && x >= 2 && x <= 13;
            return side || end;
        },
        "");
}

}  // namespace testing_support
