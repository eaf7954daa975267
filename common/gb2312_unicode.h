// GB2312 codes and Unicode characters, both ways.
//
// The tables are made at build time from the C library's converters, so
// every program, fontmake and the tests agree on them.
#pragma once

namespace common {

/// The character of a GB2312 cell (lead and trail bytes 0xA1 to 0xFE), as
/// the GB2312 converter gives it; 0 for a cell GB2312 leaves unassigned and
/// for bytes outside the grid.
char32_t gb2312_to_unicode(int lead, int trail);

/// The GB2312 code of a character, lead << 8 | trail, or 0 when GB2312 has
/// none. Besides the converter's own characters it takes the two that
/// GB18030 (and most UTF-8 text) writes otherwise: U+00B7 for the middle
/// dot A1A4 and U+2014 for the dash A1AA.
int unicode_to_gb2312(char32_t character);

}  // namespace common
