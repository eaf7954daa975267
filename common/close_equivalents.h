// A character to print in place of one that no font draws.
#pragma once

#include <optional>
#include <vector>

namespace common {

/*
 * The one character that stands closest for c, from the tables libraries
 * keep for this: the compatibility decomposition of Unicode when it is a
 * single character (U+2011 NON-BREAKING HYPHEN gives U+2010), else the C
 * library's transliteration to ASCII when that gives one character
 * (U+2010 HYPHEN gives "-", U+2039 gives "<"). Nothing when neither has
 * one; a transliteration that only gives "?" is none.
 */
std::optional<char32_t> close_equivalent(char32_t c);

/// Every such character, in this order, each once: the compatibility
/// decomposition's; the letter it decomposes to when only combining marks
/// follow that letter (é gives e); the transliteration's (U+2011 gives
/// U+2010 and "-"). For a font that lacks the first.
std::vector<char32_t> close_equivalents(char32_t c);

}  // namespace common
