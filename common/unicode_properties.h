// What the layout needs to know of a Unicode character: its columns on a
// terminal, whether it is a letter, how it composes, its line-breaking
// class. The Unicode character database comes from ICU, which this file
// alone talks to.
#pragma once

#include <optional>
#include <string>

namespace common {

/// The columns a UTF-8 terminal gives a character (Unicode's East Asian
/// Width, as wcwidth applies it), before any convention for the ambiguous
/// class is chosen.
enum class ColumnClass {
    zero,       ///< a combining mark: drawn over the character before it
    narrow,     ///< one column: East Asian Width N, Na or H
    ambiguous,  ///< East Asian Width A: one column on Linux, two in CJK settings
    wide,       ///< two columns: East Asian Width W or F
};

/// The column class of a character.
ColumnClass column_class(char32_t c);

/// True for a letter (general category L): Latin, Greek, Cyrillic, pinyin.
bool is_letter(char32_t c);

/// True for a decimal digit or a letter, the characters of a word.
bool is_word_character(char32_t c);

/// True when no character before c can compose with it or with anything
/// after it: text may be cut before c without changing its NFC form.
bool is_composition_boundary(char32_t c);

/// Puts a piece of text that begins at a composition boundary and ends
/// before one into its NFC form, in place: "e" and U+0301 become "é".
void normalize_to_nfc(std::u32string& text);

/// The single character a character's compatibility decomposition gives
/// (U+2011 NON-BREAKING HYPHEN gives U+2010), or nothing when it has none
/// or it is longer than one character.
std::optional<char32_t> compatibility_equivalent(char32_t c);

/// The character a character's compatibility decomposition begins with
/// when only combining marks follow it there (é gives e, ǜ gives u), or
/// nothing.
std::optional<char32_t> base_character(char32_t c);

}  // namespace common
