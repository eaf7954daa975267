#include "unicode_properties.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace common {

namespace {

const UNormalizer2* nfc() {
    static const UNormalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFCInstance(&status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

const UNormalizer2* nfkc() {
    static const UNormalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFKCInstance(&status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

/*
 * Combining marks (general category Mn and Me) take no column, as on a
 * terminal; every other character takes the columns of its East Asian
 * Width. Hangul medial vowels and final consonants, which a terminal also
 * gives no column, never reach here apart: NFC has joined them to their
 * syllable.
 */
ColumnClass column_class_from_database(char32_t c) {
    const auto code = static_cast<UChar32>(c);
    const std::int8_t category = u_charType(code);
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) return ColumnClass::zero;
    switch (u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_WIDE:
    case U_EA_FULLWIDTH:
        return ColumnClass::wide;
    case U_EA_AMBIGUOUS:
        return ColumnClass::ambiguous;
    default:
        return ColumnClass::narrow;
    }
}

bool is_letter_from_database(char32_t c) {
    return u_isalpha(static_cast<UChar32>(c)) && u_charType(static_cast<UChar32>(c)) <= U_OTHER_LETTER;
}

bool is_boundary_from_database(char32_t c) {
    if (c < 0x300) return true;  // no character below U+0300 composes with what precedes it
    const UNormalizer2* n = nfc();
    return !n || unorm2_hasBoundaryBefore(n, static_cast<UChar32>(c));
}

// What the layout asks of a character, packed in a byte.
constexpr std::uint8_t known = 0x80;
constexpr std::uint8_t column_bits = 0x03;
constexpr std::uint8_t letter_bit = 0x04;
constexpr std::uint8_t word_bit = 0x08;
constexpr std::uint8_t boundary_bit = 0x10;

std::uint8_t traits_from_database(char32_t c) {
    std::uint8_t t = known | static_cast<std::uint8_t>(column_class_from_database(c));
    if (is_letter_from_database(c)) t |= letter_bit | word_bit;
    else if (u_isdigit(static_cast<UChar32>(c))) t |= word_bit;
    if (is_boundary_from_database(c)) t |= boundary_bit;
    return t;
}

/*
 * The decoder asks for every character of a Unicode text beyond ASCII and
 * the hanzi, so the answers for the Basic Multilingual Plane are kept once
 * asked: each entry is its own atomic byte, computed alike by whoever asks
 * first.
 */
std::uint8_t traits(char32_t c) {
    if (c > 0xFFFF) return traits_from_database(c);
    static std::atomic<std::uint8_t> kept[0x10000];
    std::uint8_t t = kept[c].load(std::memory_order_relaxed);
    if (t == 0) {
        t = traits_from_database(c);
        kept[c].store(t, std::memory_order_relaxed);
    }
    return t;
}

}  // namespace

ColumnClass column_class(char32_t c) { return static_cast<ColumnClass>(traits(c) & column_bits); }

bool is_letter(char32_t c) { return (traits(c) & letter_bit) != 0; }

bool is_word_character(char32_t c) { return (traits(c) & word_bit) != 0; }

bool is_composition_boundary(char32_t c) { return c < 0x300 || (traits(c) & boundary_bit) != 0; }

void normalize_to_nfc(std::u32string& text) {
    const UNormalizer2* n = nfc();
    if (!n || text.size() < 2) return;
    std::vector<UChar> utf16(text.size() * 2 + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF32(utf16.data(), static_cast<int32_t>(utf16.size()), &length,
                   reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return;
    std::vector<UChar> out(static_cast<std::size_t>(length) * 3 + 1);
    const int32_t out_length =
        unorm2_normalize(n, utf16.data(), length, out.data(), static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) return;
    std::u32string result(static_cast<std::size_t>(out_length), U'\0');
    int32_t result_length = 0;
    u_strToUTF32(reinterpret_cast<UChar32*>(result.data()), static_cast<int32_t>(result.size()), &result_length,
                 out.data(), out_length, &status);
    if (U_FAILURE(status)) return;
    result.resize(static_cast<std::size_t>(result_length));
    text = std::move(result);
}

std::optional<char32_t> base_character(char32_t c) {
    const UNormalizer2* n = nfkc();
    if (!n) return std::nullopt;
    UChar buffer[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unorm2_getDecomposition(n, static_cast<UChar32>(c), buffer, 32, &status);
    if (U_FAILURE(status) || length <= 0) return std::nullopt;
    int32_t at = 0;
    UChar32 base = 0;
    U16_NEXT(buffer, at, length, base);
    if (at == length || column_class(static_cast<char32_t>(base)) == ColumnClass::zero) return std::nullopt;
    while (at < length) {
        UChar32 mark = 0;
        U16_NEXT(buffer, at, length, mark);
        if (column_class(static_cast<char32_t>(mark)) != ColumnClass::zero) return std::nullopt;
    }
    return static_cast<char32_t>(base);
}

std::optional<char32_t> compatibility_equivalent(char32_t c) {
    const UNormalizer2* n = nfkc();
    if (!n) return std::nullopt;
    UChar buffer[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unorm2_getDecomposition(n, static_cast<UChar32>(c), buffer, 8, &status);
    if (U_FAILURE(status) || length <= 0) return std::nullopt;
    UChar32 first = 0;
    int32_t at = 0;
    U16_NEXT(buffer, at, length, first);
    if (at != length || static_cast<char32_t>(first) == c) return std::nullopt;
    return static_cast<char32_t>(first);
}

}  // namespace common
