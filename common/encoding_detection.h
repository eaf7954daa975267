// Telling the encoding of a text from its bytes (Encoding::automatic).
//
// One procedure decides for a file and for a pipe alike, on the same bytes:
//
// 1. The window. The text is judged where its first byte beyond ASCII, or
//    its first end-of-text byte 0x1A, stands (the anchor), on the
//    detection_window_bytes from there on (fewer where the text ends).
//    Everything before the anchor is ASCII, which reads the same in every
//    encoding. A text without an anchor is ASCII, read as GB2312.
// 2. A UTF-8 byte-order mark at the very start makes the text UTF-8.
// 3. The window is read both ways, as UTF-8 and as the GB family (GB2312
//    pairs, GBK pairs, GB18030 four-byte sequences), and each reading is
//    scored character by character:
//      +1  a likely character: a character of GB2312's symbol rows or its
//          first level of hanzi; in UTF-8 also a letter of an alphabetic
//          script (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic) next
//          to a letter of the same script, ASCII letters being Latin;
//       0  a possible one: another hanzi, kana, hangul, symbol or emoji, a
//          lone letter of an alphabetic script, any GBK pair, any
//          four-byte sequence;
//      -1  an unlikely one: a sequence that is no character, a cell
//          GB2312 leaves unassigned, a private-use or user-defined code,
//          and in UTF-8 the codes below U+0800 that running text hardly
//          holds (C1 controls, IPA, combining marks, archaic Cyrillic,
//          Syriac and the like).
//    A sequence cut by the end of the window, or of the text, counts for
//    neither reading: a file cut inside its last character stays UTF-8.
// 4. UTF-8 needs at least one character of more than one byte. It wins
//    when its average score is higher, or equal and it holds no sequence
//    that is no character; the GB family wins otherwise. So valid UTF-8
//    with a few broken sequences is UTF-8, and short GB2312 text that
//    happens to be valid UTF-8 ("学习", D1 A7 CF B0, reads "ѧϰ", an odd
//    mix of scripts) stays GB2312.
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
/// byte_before is the ASCII byte just before the anchor, whose script
/// counts as a neighbour's, or -1 when the anchor begins the text.
Encoding judge_window(const std::uint8_t* window, std::size_t n, int byte_before);

/// The procedure on a source whose anchor is known: reads its window there
/// and judges it. A read error leaves the text to GB2312: the stream meets
/// the same error and reports it.
Encoding detect_encoding_at(BinaryFile& raw, std::int64_t anchor);

/// The procedure on a whole source read from its start (a file).
Encoding detect_encoding(BinaryFile& raw);

/// The procedure on a text held in memory.
Encoding detect_encoding(std::string_view text);

}  // namespace common
