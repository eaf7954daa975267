// Stepping through UTF-8, one character at a time.
//
// The decoder and the encoding detection both read UTF-8 through next(),
// which takes the two common cases at once (ASCII, and the three-byte
// sequences of every hanzi) and leaves the rest to step().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform.h"

namespace common::utf8 {

/// One step: a character, or an ill-formed sequence (code invalid_sequence:
/// its longest start that could have begun a character, at least one
/// byte), or, when the bytes end inside a sequence that more bytes could
/// complete and more may follow, nothing (length 0).
struct Step {
    char32_t code;
    std::size_t length;
};

/// Any step, well-formed or not, by the rules of Unicode: no overlong
/// forms, no surrogates, nothing past U+10FFFF. n is at least 1; at_end
/// says that no byte follows the n given.
inline Step step(const std::uint8_t* p, std::size_t n, bool at_end) {
    const std::uint8_t b = p[0];
    if (b < 0x80) return {b, 1};
    std::size_t more;
    char32_t code;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        code = b & 0x0F;
        if (b == 0xE0) low = 0xA0;   // no overlong forms
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        code = b & 0x07;
        if (b == 0xF0) low = 0x90;   // no overlong forms
        if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {invalid_sequence, 1};
    }
    for (std::size_t i = 1; i <= more; ++i) {
        if (i >= n) return at_end ? Step{invalid_sequence, i} : Step{0, 0};
        const std::uint8_t c = p[i];
        if (c < low || c > high) return {invalid_sequence, i};
        low = 0x80;
        high = 0xBF;
        code = code << 6 | (c & 0x3F);
    }
    return {code, more + 1};
}

/// The next step, as step() gives it, with ASCII and the three-byte
/// sequences of U+1000 to U+CFFF (every hanzi) taken without its checks.
inline Step next(const std::uint8_t* p, std::size_t n, bool at_end) {
    const std::uint8_t b = p[0];
    if (b < 0x80) return {b, 1};
    if (b >= 0xE1 && b <= 0xEC && n >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
        return {static_cast<char32_t>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
    return step(p, n, at_end);
}

/// How many bytes from p on, of the n there, are ASCII; eight at a time.
inline std::size_t ascii_run(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t eight;
        std::memcpy(&eight, p + i, sizeof eight);
        if (eight & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

/// The byte-order mark, skipped at the start of a UTF-8 text.
inline constexpr char32_t byte_order_mark = 0xFEFF;

}  // namespace common::utf8
