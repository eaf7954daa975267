#include "character_classes.h"

#include <locale.h>
#include <wchar.h>

#include <cstddef>

namespace fontmake {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

constexpr Range combining_blocks[] = {
    {0x0300, 0x036F},  // Combining Diacritical Marks
    {0x1AB0, 0x1AFF},  // Combining Diacritical Marks Extended
    {0x1DC0, 0x1DFF},  // Combining Diacritical Marks Supplement
    {0x20D0, 0x20FF},  // Combining Diacritical Marks for Symbols
    {0xFE20, 0xFE2F},  // Combining Half Marks
};

constexpr Range letter_like_blocks[] = {
    {0x00A0, 0x02AF},  // Latin-1 Supplement, Latin Extended-A and -B, IPA
    {0x0370, 0x052F},  // Greek and Coptic, Cyrillic and its Supplement
    {0x1C80, 0x1C8F},  // Cyrillic Extended-C
    {0x1D00, 0x1DBF},  // Phonetic Extensions
    {0x1E00, 0x1FFF},  // Latin Extended Additional, Greek Extended
    {0x2000, 0x206F},  // General Punctuation
    {0x20A0, 0x20CF},  // Currency Symbols
    {0x2100, 0x218F},  // Letterlike Symbols, Number Forms
    {0x2C60, 0x2C7F},  // Latin Extended-C
    {0x2DE0, 0x2DFF},  // Cyrillic Extended-A
    {0xA640, 0xA69F},  // Cyrillic Extended-B
    {0xA720, 0xA7FF},  // Latin Extended-D
    {0xAB30, 0xAB6F},  // Latin Extended-E
};

}  // namespace

/*
 * The C.UTF-8 locale of the C library is always there and its width table
 * follows Unicode's East Asian Width; it is used for this thread only, so
 * the program's own locale stays as it is.
 */
int terminal_columns(char32_t character) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) return -1;
    locale_t previous = uselocale(utf8);
    int columns = wcwidth(static_cast<wchar_t>(character));
    uselocale(previous);
    return columns;
}

bool is_printable_code(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
    return true;
}

bool is_half_width_character(char32_t c) {
    if (c < 0xA0 || !is_printable_code(c)) return false;
    if (c >= 0x2500 && c <= 0x259F) return false;
    return terminal_columns(c) == 1;
}

bool is_overlay_mark(char32_t c) { return in_ranges(combining_blocks, c) && terminal_columns(c) == 0; }

bool is_letter_like(char32_t c) { return in_ranges(letter_like_blocks, c) && !in_ranges(combining_blocks, c); }

}  // namespace fontmake
