// Chinese line-breaking rules ("/kin"): which characters may not begin a
// printed line, which may not end one, and which may hang past its end.
//
// The classes are those of Chinese typesetting: closing brackets and
// quotes and the marks that end a phrase or a sentence never start a line;
// opening brackets and quotes never end one; a two-cell dash or ellipsis is
// one mark and is never parted. A line reader that finds the next
// character may not start the line lets one such mark hang past the right
// edge when it can, and otherwise moves the last character on the line down
// with it. The classes live here, once; each line reader applies them at
// the one place where it breaks a line.
#pragma once

#include <string_view>

namespace common {

/// The option that turns the rules on; letter case ignored.
inline constexpr std::string_view line_breaking_option = "/kin";

/*
 * True when c may not be the first character of a line, given the
 * character before it (0 at the start of the text): closing brackets and
 * quotes, the full stop, comma, enumeration comma, colon, semicolon and the
 * question and exclamation marks; their ASCII forms ". , : ; ? ! ) ] }"
 * only after a wide (Chinese) character; and a dash or ellipsis right after
 * another, as the two make one mark.
 */
bool may_not_start_line(char32_t c, char32_t before);

/// True when c may not be the last character of a line: opening brackets
/// and quotes, and their ASCII forms "( [ {" before a wide character.
bool may_not_end_line(char32_t c, char32_t after);

/// True when c may hang past the right edge of a full line instead of
/// starting the next: the full stop, the comma and the enumeration comma.
bool may_hang(char32_t c);

/// The character a line reader's unit stands for, for these rules: ASCII
/// as itself, a whole character of a decoded text (TextStream::get()) by
/// its code point, a GB2312 pair (lead and trail) by gb2312_to_unicode();
/// 0 for anything else (a byte that leads no pair, the end of the text).
char32_t character_of(int unit, int trail = -1);

}  // namespace common
