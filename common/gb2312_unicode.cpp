#include "gb2312_unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

int unicode_to_gb2312(char32_t character) {
    if (character > 0xFFFF) return 0;
    const auto* end = std::end(character_codes);
    const auto* at = std::lower_bound(std::begin(character_codes), end, character,
                                      [](const CharacterCode& e, char32_t c) { return e.character < c; });
    return at != end && at->character == character ? at->code : 0;
}

}  // namespace common
