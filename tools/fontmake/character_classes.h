// Which characters go into which font file: the column widths of Unicode
// characters as a UTF-8 terminal gives them, and the kinds of character
// that are drawn alike.
#pragma once

namespace fontmake {

/// Columns a character takes in a UTF-8 terminal: 2 for East Asian Wide
/// and Fullwidth, 0 for combining marks and format characters, 1 for the
/// rest, -1 for a code that is not a printable character. The C library's
/// own table, as its wcwidth() gives it in the C.UTF-8 locale.
int terminal_columns(char32_t character);

/// True for a code a font file may hold at all: not a control, surrogate,
/// private-use code or noncharacter.
bool is_printable_code(char32_t character);

/// True for the characters of the half-width files: every printable
/// character of one column from U+00A0 on (the East Asian Width classes
/// Narrow, Neutral, Halfwidth and Ambiguous), except box drawing and block
/// elements (U+2500 to U+259F), which the programs draw by rule.
bool is_half_width_character(char32_t character);

/// True for the combining marks that are drawn over the character before
/// them: those of the blocks of combining diacritical marks that take no
/// column.
bool is_overlay_mark(char32_t character);

/// True for the letters and the Western punctuation and symbols that print
/// beside ASCII: Latin, Greek, Cyrillic and IPA letters, the Latin-1 symbols,
/// general punctuation, currency signs, letterlike symbols and number forms.
/// Their glyphs take the baseline, x-height and weight of the ASCII glyphs.
bool is_letter_like(char32_t character);

}  // namespace fontmake
