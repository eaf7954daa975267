#include "gb2312_unicode.h"

#include <cstdint>
#include <vector>

namespace common {

namespace {

struct CharacterCode {
    std::uint16_t character;
    std::uint16_t code;
};

#include "gb2312_unicode_table.inc"

}  // namespace

char32_t gb2312_to_unicode(int lead, int trail) {
    if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return 0;
    return cell_characters[(lead - 0xA1) * 94 + (trail - 0xA1)];
}

/*
 * A decoded text asks this for nearly every character, so the sorted list
 * is spread once into a table over the Basic Multilingual Plane.
 */
int unicode_to_gb2312(char32_t character) {
    if (character > 0xFFFF) return 0;
    static const std::vector<std::uint16_t> by_code_point = [] {
        std::vector<std::uint16_t> table(0x10000, 0);
        for (const CharacterCode& e : character_codes) table[e.character] = e.code;
        return table;
    }();
    return by_code_point[character];
}

}  // namespace common
