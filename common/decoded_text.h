// The forms in which a text reaches BufferedTextStream, and the units the
// stream makes of them.
//
// A text read as GB2312 comes as its own bytes. A text in any other encoding
// comes decoded (BinaryFile::decoded()) into a byte stream of its own, made
// by the decoder (text_decoding.cpp), so that a UTF-8 text prints exactly as
// its GB2312 form does:
//
//   0x00-0x7F           ASCII, as itself (one unit)
//   0xA1-0xFE + trail   a character with a GB2312 code, as its two bytes
//                       (two units: the line readers take pairs themselves)
//   0x80 + 3 bytes      wide_lead and the code point in three groups of seven
//                       bits, each with bit 7 set, so no byte of it is a line
//                       end: one unit, wide_character_base + the code point
//   0x81 + 3 bytes      narrow_lead and the code point, as above: a character
//                       of one column, narrow_character_base + the code point
//   0x82 + 3 bytes      mark_lead and the code point: a combining mark that
//                       takes no column, combining_mark_base + the code point
//   0x83-0xA0           never begin a unit of the decoded form
//
// Bytes 0x81 to 0xA0 are no GB2312 lead, and the decoder never writes one
// where a unit begins but as the leads named here: the others are free for
// further kinds of unit, each a lead byte of its own named here with its
// length, read in BufferedTextStream::get() beside the others. Only text
// read as UTF-8 has narrow characters and combining marks: in GB2312, GBK
// and GB18030 text every character beyond ASCII takes two columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gb2312_unicode.h"
#include "platform.h"

namespace common::decoded_text {

/// Begins a wide character: a character without a GB2312 code.
inline constexpr std::uint8_t wide_lead = 0x80;
/// Begins a character of one column.
inline constexpr std::uint8_t narrow_lead = 0x81;
/// Begins a combining mark.
inline constexpr std::uint8_t mark_lead = 0x82;
/// Bytes of a whole character of any kind: the lead and three bytes of
/// seven bits.
inline constexpr int wide_length = 4;
/// The lead bytes that no unit of the decoded form begins with (yet).
inline constexpr std::uint8_t first_free_lead = 0x83;
inline constexpr std::uint8_t last_free_lead = 0xA0;
/// The first lead byte of a GB2312 pair.
inline constexpr std::uint8_t first_pair_lead = 0xA1;

/// True for the lead byte of a whole character (wide, narrow or mark).
constexpr bool is_character_lead(int b) { return b >= wide_lead && b <= mark_lead; }

/// The get() value of a whole character of the lead's kind and code point.
constexpr int unit_of(int lead, char32_t code) {
    const int base = lead == narrow_lead ? narrow_character_base
                     : lead == mark_lead ? combining_mark_base
                                         : wide_character_base;
    return base + static_cast<int>(code);
}

/// The code point of a wide character from the three bytes after its lead.
constexpr char32_t wide_code_of(int b1, int b2, int b3) {
    return static_cast<char32_t>((b1 & 0x7F) << 14 | (b2 & 0x7F) << 7 | (b3 & 0x7F));
}

/// Writes a whole character of the lead's kind at w (room for wide_length
/// bytes); returns the place after it.
inline std::uint8_t* put_unit(std::uint8_t lead, char32_t c, std::uint8_t* w) {
    *w++ = lead;
    *w++ = static_cast<std::uint8_t>(0x80 | (c >> 14));
    *w++ = static_cast<std::uint8_t>(0x80 | ((c >> 7) & 0x7F));
    *w++ = static_cast<std::uint8_t>(0x80 | (c & 0x7F));
    return w;
}

/// Writes a wide character at w (room for wide_length bytes); returns the
/// place after it.
inline std::uint8_t* put_wide(char32_t c, std::uint8_t* w) { return put_unit(wide_lead, c, w); }

/// Characters that are never drawn in any text: zero-width spaces and
/// joiners, the word joiner, variation selectors and a byte-order mark
/// inside the text. They take no room, as on a screen.
constexpr bool is_invisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

inline constexpr char32_t no_break_space = 0xA0;

/// Writes a character (or invalid_sequence) in the decoded form at w (room
/// for wide_length bytes), taking two columns whatever it is, as GB2312,
/// GBK and GB18030 text does; returns the place after it. ASCII as itself,
/// a no-break space as a space, a character with a GB2312 code as its pair,
/// an invisible one as nothing, any other as a wide character.
inline std::uint8_t* put_character(char32_t c, std::uint8_t* w) {
    if (c < 0x80) {
        *w++ = static_cast<std::uint8_t>(c);
    } else if (c == no_break_space) {
        *w++ = ' ';
    } else if (int code = unicode_to_gb2312(c)) {
        *w++ = static_cast<std::uint8_t>(code >> 8);
        *w++ = static_cast<std::uint8_t>(code & 0xFF);
    } else if (!is_invisible(c)) {
        w = put_wide(c, w);
    }
    return w;
}

}  // namespace common::decoded_text

namespace common::gb2312_text {

// A text read as GB2312 is not decoded: the stream reads its bytes as they
// are, with the rules of DOS text mode and two of its own.

/// The DOS end-of-file mark: in GB2312 text it ends the text.
inline constexpr int end_of_text_mark = 0x1A;

/// A lead byte that only GBK defines (0x81 to 0xA0): in GB2312 text it is
/// one substitute character, together with the byte after it when that is
/// a GBK trail byte, so nothing of it vanishes and a line end after it stays
/// a line end.
constexpr bool is_gbk_only_lead(int b) { return b >= 0x81 && b <= 0xA0; }
/// The second bytes of a GBK pair: 0x40 to 0xFE but 0x7F.
constexpr bool is_gbk_trail(int b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
/// A byte from 0xA1 on leads a GB2312 pair; the line readers take the byte
/// after it as its second byte, whatever it is.
constexpr bool is_pair_lead(int b) { return b >= 0xA1 && b <= 0xFF; }

}  // namespace common::gb2312_text
