/*
 * Finds characters to print in place of non-ASCII code points. It tries Unicode's compatibility
 * decomposition first, then the base letter, then the C library's transliteration to ASCII. One
 * converter is opened lazily and reused, and each conversion handles exactly one UTF-32LE code
 * point.
 */
#include "close_equivalents.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "unicode_properties.h"

namespace common {

namespace {

/// The C library's converter from UTF-32 to ASCII with transliteration,
/// opened once for the run; null when it cannot be had.
iconv_t to_ascii() {
    static const iconv_t converter = iconv_open("ASCII//TRANSLIT", "UTF-32LE");
    return converter;
}

std::optional<char32_t> transliteration(char32_t c) {
    const iconv_t converter = to_ascii();
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[4];
    std::memcpy(in, &c, sizeof in);
    char out[8];
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = sizeof in, out_left = sizeof out;
    // Resets the converter's shift state, so a conversion that failed or stopped partway on an
    // earlier call does not affect this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // Only a single output byte counts. A transliteration of two or more characters is refused,
    // and so is a lone "?", which marks that no equivalent was found.
    if (out_at - out != 1 || out[0] == '?') return std::nullopt;
    return static_cast<char32_t>(static_cast<unsigned char>(out[0]));
}

}  // namespace

std::optional<char32_t> close_equivalent(char32_t c) {
    if (c < 0x80) return std::nullopt;
    if (std::optional<char32_t> e = compatibility_equivalent(c)) return e;
    return transliteration(c);
}

std::vector<char32_t> close_equivalents(char32_t c) {
    std::vector<char32_t> found;
    if (c < 0x80) return found;
    auto add = [&](std::optional<char32_t> e) {
        // Drops repeats while keeping the first-found order.
        if (e && std::find(found.begin(), found.end(), *e) == found.end()) found.push_back(*e);
    };
    add(compatibility_equivalent(c));
    add(base_character(c));
    add(transliteration(c));
    return found;
}

}  // namespace common
