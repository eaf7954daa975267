// Telling the encoding of a text from its bytes (Encoding::automatic).
//
// One procedure decides for a file and for a pipe alike, on the same bytes:
//
// 1. The window. The text is judged where its first byte beyond ASCII, or
//    its first end-of-text byte 0x1A, stands (the anchor), on the
//    detection_window_bytes from there on (fewer where the text ends), with
//    the ASCII byte before the anchor as the first character's neighbour.
//    Everything before the anchor is ASCII, which reads the same in every
//    encoding. A text without an anchor is ASCII, read as GB2312.
// 2. A UTF-8 byte-order mark at the very start makes the text UTF-8.
// 3. The window is read both ways, as UTF-8 and as the GB family (GB2312
//    pairs, GBK pairs, GB18030 four-byte sequences), and each reading is
//    scored character by character:
//      +1  a likely character: one of GB2312's symbol rows or first level
//          of hanzi; in UTF-8 also the CJK ideographs, kana and hangul in
//          everyday use (three bytes of UTF-8 seldom form by chance), and a
//          character below U+0800 by a letter of its own script or, for
//          Latin and Greek letters and Latin-1 symbols, by printable ASCII
//          ("café", "25 °C", "10 μm");
//       0  a possible one: another hanzi, symbol or emoji, any GBK pair or
//          four-byte sequence, a combining diacritical mark right after a
//          Latin, Greek or Cyrillic letter ("e" and U+0301, as decomposed
//          text writes "é"), a Latin or Greek letter or Latin-1 symbol
//          alone;
//      -1  an unlikely one: a sequence that is no character (one cut by the
//          end of the text too), a cell GB2312 leaves unassigned, a
//          private-use or user-defined code, and in UTF-8 a letter of a
//          script written in words (Cyrillic, Armenian, Hebrew, Arabic)
//          alone, or a code below U+0800 that running text hardly holds
//          (C1 controls, IPA, combining marks, archaic Cyrillic, Syriac and
//          the like): what GB2312 hanzi make when read as UTF-8.
//    A sequence cut by the end of the window counts for neither reading.
// 4. UTF-8 needs at least one character of more than one byte. It wins
//    when its average score is higher, or equal and it holds no sequence
//    that is no character; the GB family wins otherwise. So UTF-8 with a
//    few broken sequences (a file cut inside its last character) is UTF-8,
//    and short GB2312 text that happens to be valid UTF-8 ("学习", D1 A7 CF
//    B0, reads "ѧϰ", an odd mix of scripts) stays GB2312.
// 5. The GB family is GB18030 when the window holds a four-byte sequence,
//    else GBK when it holds a pair only GBK defines (a lead byte 0x81 to
//    0xA0, or a second byte below 0xA1), else GB2312: text whose every
//    pair lies in GB2312's grid reads byte for byte as GB2312.
//
// GBK pairs, GB18030 sequences or UTF-8 met only after the window read as
// the encoding the window chose (as substitutes, where it has none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encodings.h"
#include "platform.h"

namespace common {

/// Bytes from the anchor on that decide the encoding.
inline constexpr std::size_t detection_window_bytes = 64 * 1024;

/// Where the window begins in p[0..n): the first byte beyond ASCII or 0x1A;
/// n when there is none.
std::size_t detection_anchor(const std::uint8_t* p, std::size_t n);

/// The encoding of a text whose window (from its anchor) is window[0..n);
/// text_ends says the text ends with it; byte_before is the ASCII byte just
/// before the anchor, a neighbour of the first character, or -1 when the
/// anchor begins the text.
Encoding judge_window(const std::uint8_t* window, std::size_t n, bool text_ends, int byte_before);

/// The procedure on a source whose anchor is known: reads its window there
/// and judges it. A read error leaves the text to GB2312: the stream meets
/// the same error and reports it.
Encoding detect_encoding_at(BinaryFile& raw, std::int64_t anchor);

/// The procedure on a whole source read from its start (a file).
Encoding detect_encoding(BinaryFile& raw);

/// The procedure on a text held in memory.
Encoding detect_encoding(std::string_view text);

}  // namespace common
