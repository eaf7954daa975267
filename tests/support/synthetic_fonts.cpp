#include "synthetic_fonts.h"

namespace testing_support {

std::uint8_t synthetic_byte(int record, int byte) {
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
    out.reserve(static_cast<std::size_t>(count * size));
    for (int g = first; g < first + count; ++g) out += record(g, size);
    return out;
}
}  // namespace

std::string synthetic_record24(int g) { return record(g, 72); }
std::string synthetic_record16(int g) { return record(g, 32); }
std::string synthetic_ziku24_1() { return records(0, 4418, 72); }
std::string synthetic_ziku24_2() { return records(4418, 3008, 72); }
std::string synthetic_ziku() { return records(0, 7426, 32); }

}  // namespace testing_support
