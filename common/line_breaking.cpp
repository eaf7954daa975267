/*
 * Looks each character up in small tables of marks, and for the ASCII brackets and punctuation
 * also at the width of the character next to it, to tell the line readers where a line may not
 * break. character_of turns a reader's unit into the code point these tests take.
 */
#include "line_breaking.h"

#include <algorithm>
#include <iterator>

#include "gb2312_unicode.h"
#include "platform.h"
#include "unicode_properties.h"

namespace common {

namespace {

// Sorted, for binary search.
constexpr char32_t closing_marks[] = {
    0x2019,  // ’
    0x201D,  // ”
    0x203C,  // ‼
    0x2047, 0x2048, 0x2049,  // ⁇ ⁈ ⁉
    0x3001, 0x3002,  // 、 。
    0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,  // 〉 》 」 』 】 〕 〗 〙 〛
    0x301E, 0x301F,  // 〞 〟
    0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57,  // small forms of , 、 . ; : ? !
    0xFF01,  // ！
    0xFF09,  // ）
    0xFF0C,  // ，
    0xFF0E,  // ．
    0xFF1A, 0xFF1B,  // ： ；
    0xFF1F,  // ？
    0xFF3D,  // ］
    0xFF5D,  // ｝
    0xFF60,  // ｠
    0xFF61, 0xFF64,  // ｡ ､
};

// Sorted too, as in() searches it by halves; hanging_marks must stay sorted for the same reason.
constexpr char32_t opening_marks[] = {
    0x2018,  // ‘
    0x201C,  // “
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,  // 〈 《 「 『 【 〔 〖 〘 〚
    0x301D,  // 〝
    0xFF08,  // （
    0xFF3B,  // ［
    0xFF5B,  // ｛
    0xFF5F,  // ｟
};

/// Marks that two cells of make one: the dash and the ellipsis.
constexpr char32_t doubled_marks[] = {0x2014, 0x2015, 0x2026, 0x22EF, 0x2E3A, 0x2E3B};

constexpr std::u32string_view ascii_closing = U".,:;?!)]}";
constexpr std::u32string_view ascii_opening = U"([{";
constexpr char32_t hanging_marks[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF61, 0xFF64};  // 、 。 ， ． ｡ ､

template <std::size_t N>
bool in(const char32_t (&sorted)[N], char32_t c) {
    return std::binary_search(std::begin(sorted), std::end(sorted), c);
}

// ASCII is never wide here, so the 0 given at the start of the text never counts as wide.
bool is_wide(char32_t c) { return c >= 0x80 && column_class(c) == ColumnClass::wide; }

}  // namespace

bool may_not_start_line(char32_t c, char32_t before) {
    if (in(closing_marks, c)) return true;
    // An ASCII mark blocks the break only after a wide character: a "." after 字 may not start a
    // line, but after a Latin letter it may.
    if (c < 0x80) return ascii_closing.find(c) != std::u32string_view::npos && is_wide(before);
    // Two equal dashes or ellipses in a row make one mark, so the second may not start a line;
    // doubled_marks is searched in order, not by halves.
    if (c == before) return std::find(std::begin(doubled_marks), std::end(doubled_marks), c) != std::end(doubled_marks);
    return false;
}

bool may_not_end_line(char32_t c, char32_t after) {
    if (in(opening_marks, c)) return true;
    return c < 0x80 && ascii_opening.find(c) != std::u32string_view::npos && is_wide(after);
}

bool may_hang(char32_t c) { return in(hanging_marks, c); }

char32_t character_of(int unit, int trail) {
    if (unit < 0) return 0;
    if (unit < 0x80) return static_cast<char32_t>(unit);
    if (is_character_unit(unit)) return unit_code(unit);
    // A byte above 0x7F is a GB2312 lead and needs its trail; without one (trail -1) it yields 0,
    // as does -1 at the end of the text.
    return trail >= 0 ? gb2312_to_unicode(unit, trail) : 0;
}

}  // namespace common
