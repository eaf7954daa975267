// Font files whose every record is recognisable, so a wrong record shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Byte i of synthetic glyph record g: differs between any two records and
/// is never the same for all bytes of one record.
std::uint8_t synthetic_byte(int record, int byte);

/// The 72-byte record g of a synthetic 24-dot font.
std::string synthetic_record24(int record);
/// The 32-byte record g of a synthetic 16-dot font.
std::string synthetic_record16(int record);

/// A synthetic ziku24.1: records 0 to 4417 (318096 bytes).
std::string synthetic_ziku24_1();
/// A synthetic ziku24.2: records 4418 to 7425 (216576 bytes).
std::string synthetic_ziku24_2();
/// A synthetic ziku: records 0 to 7425 of 32 bytes (237632 bytes).
std::string synthetic_ziku();

/// Characters the synthetic extension fonts hold: U+0101 (a with macron,
/// GB2312 row 8), U+4E02 (a GBK addition) and U+9AD4 (a Traditional form).
inline const std::vector<char32_t> synthetic_extension_characters = {0x0101, 0x4E02, 0x9AD4};

/// The record of character c in a synthetic extension font with glyphs of
/// dots x dots (24: 72 bytes, 16: 32 bytes), unlike any ziku record.
std::string synthetic_extension_record(char32_t c, int dots);
/// A whole synthetic extension font (ziku24.ext for 24, ziku.ext for 16)
/// holding the given characters, in ascending order.
std::string synthetic_extension_font(int dots, const std::vector<char32_t>& characters = synthetic_extension_characters);

/// Characters the synthetic half-width fonts hold: é, ō, α, “ and the
/// combining acute accent; the fixed-pitch one ASCII 0x21 to 0x7E too.
inline const std::vector<char32_t> synthetic_half_characters = {0x00E9, 0x014D, 0x03B1, 0x0301, 0x201C};

/// The record of character c in a synthetic half-width font of glyphs dots
/// high and columns wide (16 x 8: 16 bytes a row each; 24 x 24 and 24 x 12:
/// 3 bytes a column). Its ink lies in columns 1 to 6 of a 16-dot record;
/// in a 24-column one in columns 4 on, 6 + c % 8 of them; in a 12-column
/// one in columns 1 to 10. The combining acute has ink in the top rows only.
std::string synthetic_half_record(char32_t c, int dots, int columns);
/// A whole synthetic half-width font: ziku.half (16, 8), ziku24.half
/// (24, 24) or ziku24.mono (24, 12), holding synthetic_half_characters (and
/// ASCII 0x21 to 0x7E for ziku24.mono).
std::string synthetic_half_font(int dots, int columns);

/// Band bytes (upper, lower) of an 18-column cell of a 16-dot program.
using BandColumns = std::pair<std::string, std::string>;
/// The cell a 16-dot program draws for character c of the synthetic
/// ziku.ext: its rows turned into columns, and two blank columns.
BandColumns synthetic_extension_columns16(char32_t c);
/// The cell of the 16-dot substitute: a hollow box, one dot thick, over
/// columns 2 to 13 and rows 1 to 14.
BandColumns substitute_columns16();

}  // namespace testing_support
