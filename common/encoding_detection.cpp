#include "encoding_detection.h"

#include <algorithm>
#include <vector>

#include "decoded_text.h"
#include "gb2312_unicode.h"
#include "utf8.h"

namespace common {

namespace {

/// A reading's tally: characters beyond ASCII (and sequences that are no
/// character), and the sum of their scores.
struct Reading {
    std::int64_t units = 0;
    std::int64_t score = 0;
    std::int64_t broken = 0;  // sequences that are no character

    void add(int s) {
        ++units;
        score += s;
    }
    void add_broken() {
        add(-1);
        ++broken;
    }
};

constexpr int likely = 1, possible = 0, unlikely = -1;

/// The score of a character that has a GB2312 code: its symbol rows and
/// its first level of hanzi are likely, its second level possible.
int gb2312_score(int lead) {
    if (lead >= 0xA1 && lead <= 0xA9) return likely;
    if (lead >= 0xB0 && lead <= 0xD7) return likely;
    return possible;
}

/// The scripts whose letters UTF-8 writes in two bytes, as the judgement
/// tells them apart.
enum class Script { none, latin, greek, cyrillic, armenian, hebrew, arabic, odd };

/*
 * What a code point below U+0800 is in running text: a letter of an
 * alphabetic script, a symbol (none), or a code running text hardly holds
 * (odd): C1 controls, the rarer Latin letters (but pinyin's, Vietnamese's,
 * Romanian's), IPA and modifier letters, combining marks, Greek and Coptic
 * symbols, Cyrillic beyond Russian's and Ukrainian's, Hebrew points,
 * Syriac, Thaana, NKo. These are most of the codes GB2312 pairs make when
 * read as UTF-8.
 */
Script script_of(char32_t c) {
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::latin : Script::none;
    if (c < 0xA0) return Script::odd;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return Script::none;
    if (c < 0x180 || (c >= 0x1A0 && c <= 0x1B0) || (c >= 0x1C4 && c <= 0x1DC) || (c >= 0x218 && c <= 0x21B))
        return Script::latin;
    if (c < 0x386) return Script::odd;
    if (c <= 0x3CE) return Script::greek;
    if ((c >= 0x400 && c < 0x460) || c == 0x490 || c == 0x491) return Script::cyrillic;
    if (c >= 0x531 && c <= 0x587) return Script::armenian;
    if (c >= 0x5D0 && c <= 0x5EA) return Script::hebrew;
    if ((c >= 0x620 && c <= 0x64A) || (c >= 0x660 && c <= 0x669) || (c >= 0x671 && c <= 0x6D3))
        return Script::arabic;
    return Script::odd;
}

/// True for the scripts that can stand beside ASCII in running text: Latin
/// letters and symbols ("café", "25 °C") and Greek ("10 μm"). Letters of the
/// other scripts stand in words of their own.
bool mixes_with_ascii(Script s) { return s == Script::none || s == Script::latin || s == Script::greek; }

/// True for the characters of East Asian writing in everyday use: the
/// unified CJK ideographs, kana, hangul, full-width forms and CJK
/// punctuation (not the rare extensions).
bool is_east_asian(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

/*
 * The score of a character from U+0800 on. Three bytes of UTF-8 seldom
 * form by chance, so East Asian writing counts as likely, rare hanzi too.
 */
int wide_score(char32_t c) {
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return unlikely;  // private use
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return unlikely;  // noncharacters
    if (is_east_asian(c)) return likely;
    if (int code = unicode_to_gb2312(c)) return gb2312_score(code >> 8);
    return possible;
}

/// The combining diacritical marks, which decomposed text writes after
/// the letter they belong to.
bool is_combining_diacritic(char32_t c) { return c >= 0x300 && c <= 0x36F; }

/// True for the scripts whose letters such marks are written on.
bool is_alphabetic(Script s) { return s == Script::latin || s == Script::greek || s == Script::cyrillic; }

/// What the judgement of a character below U+0800 asks of its neighbours.
struct Neighbour {
    bool ascii = false;            // a printable ASCII character, space included
    Script script = Script::none;  // the script of a letter
};

Neighbour ascii_neighbour(int b) { return {b >= 0x20 && b <= 0x7E, script_of(static_cast<char32_t>(b))}; }

/// True when a neighbour makes a character of script s below U+0800 likely.
bool touches(Neighbour n, Script s) { return (n.ascii && mixes_with_ascii(s)) || (s != Script::none && n.script == s); }

/*
 * The UTF-8 reading. A character below U+0800 is likely when it stands by a
 * letter of its own script, or, for Latin and Greek letters and Latin-1
 * symbols, by printable ASCII ("café", "25 °C", "10 μm"). Alone it is
 * possible, or for a letter of a script written in words of its own
 * (Cyrillic, Armenian, Hebrew, Arabic) unlikely. GB2312 hanzi read as
 * UTF-8 give such characters side by side, of any script. characters
 * counts the characters of more than one byte.
 */
Reading read_as_utf8(const std::uint8_t* p, std::size_t n, bool text_ends, int byte_before,
                     std::int64_t& characters) {
    Reading r;
    Neighbour before = byte_before >= 0 ? ascii_neighbour(byte_before) : Neighbour{};
    int alone = 0;                       // the character before is below U+0800 and scored alone: what it gains by a neighbour
    Script alone_script = Script::none;  // its script
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            const std::size_t run = utf8::ascii_run(p + i, n - i);
            if (alone > 0 && touches(ascii_neighbour(p[i]), alone_script)) r.score += alone;
            alone = 0;
            before = ascii_neighbour(p[i + run - 1]);
            i += run;
            continue;
        }
        const utf8::Step step = utf8::next(p + i, n - i, text_ends);
        if (step.length == 0) break;  // cut by the end of the window: counts for neither reading
        i += step.length;
        const Script script = step.code == invalid_sequence ? Script::odd : script_of(step.code);
        if (step.code == invalid_sequence) {
            r.add_broken();
        } else if (++characters; step.code >= 0x800) {
            r.add(wide_score(step.code));
        } else if (is_combining_diacritic(step.code) && is_alphabetic(before.script)) {
            // A letter written with its accent apart ("e" and U+0301): possible,
            // as GB2312 hanzi make such marks after ASCII letters too ("a同").
            r.add(possible);
            continue;
        } else if (script == Script::odd) {
            r.add(unlikely);
        } else {
            const Neighbour self{false, script};
            if (alone > 0 && touches(self, alone_script)) r.score += alone;
            if (touches(before, script)) {
                r.add(likely);
                alone = 0;
            } else {
                const int score_alone = mixes_with_ascii(script) ? possible : unlikely;
                r.add(score_alone);
                alone = likely - score_alone;
                alone_script = script;
            }
            before = self;
            continue;
        }
        before = Neighbour{};
        alone = 0;
    }
    return r;
}

/// The GB family's reading: GB2312 pairs, GBK pairs, GB18030 four-byte
/// sequences. gbk_pairs and four_byte count the pairs only GBK defines and
/// the four-byte sequences.
Reading read_as_gb(const std::uint8_t* p, std::size_t n, bool text_ends, std::int64_t& gbk_pairs,
                   std::int64_t& four_byte) {
    Reading r;
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            i += utf8::ascii_run(p + i, n - i);
            continue;
        }
        if (b == 0x80 || b == 0xFF) {
            r.add_broken();
            ++i;
            continue;
        }
        if (i + 1 >= n) {  // cut by the end: of the text, broken; of the window, not judged
            if (text_ends) r.add_broken();
            break;
        }
        const std::uint8_t t = p[i + 1];
        if (b >= 0xA1 && t >= 0xA1 && t <= 0xFE) {
            r.add(gb2312_to_unicode(b, t) != 0 ? gb2312_score(b) : unlikely);
            i += 2;
            continue;
        }
        if (gb2312_text::is_gbk_trail(t)) {
            const bool user_defined = b >= 0xA1 && b <= 0xA7;  // A140 to A7A0
            r.add(user_defined ? unlikely : possible);
            ++gbk_pairs;
            i += 2;
            continue;
        }
        if (t >= 0x30 && t <= 0x39) {
            if (i + 3 >= n) {
                if (text_ends) r.add_broken();
                break;
            }
            if (p[i + 2] >= 0x81 && p[i + 2] <= 0xFE && p[i + 3] >= 0x30 && p[i + 3] <= 0x39) {
                const bool in_unicode = b <= 0x84 || (b >= 0x90 && b <= 0xE3);
                if (in_unicode) {
                    r.add(possible);
                    ++four_byte;
                } else {
                    r.add_broken();
                }
                i += 4;
                continue;
            }
        }
        r.add_broken();
        ++i;
    }
    return r;
}

/// Reads the window from at: the byte before the anchor when at is just
/// before it, and one byte past the window, which tells whether the text
/// ends within it.
std::int64_t read_window(BinaryFile& raw, std::int64_t at, std::vector<std::uint8_t>& window) {
    window.resize(detection_window_bytes + 2);
    const std::int64_t got = raw.read_at(at, window.data(), window.size());
    window.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return got;
}

}  // namespace

std::size_t detection_anchor(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] >= 0x80 || p[i] == gb2312_text::end_of_text_mark) return i;
    return n;
}

Encoding judge_window(const std::uint8_t* window, std::size_t n, bool text_ends, int byte_before) {
    const bool text_starts = byte_before < 0;
    if (text_starts && n >= 3 && window[0] == 0xEF && window[1] == 0xBB && window[2] == 0xBF) return Encoding::utf8;
    std::int64_t characters = 0, gbk_pairs = 0, four_byte = 0;
    const Reading utf = read_as_utf8(window, n, text_ends, byte_before, characters);
    const Reading gb = read_as_gb(window, n, text_ends, gbk_pairs, four_byte);
    if (characters > 0) {
        // The average scores, compared without division.
        const std::int64_t as_utf8 = utf.score * gb.units, as_gb = gb.score * utf.units;
        if (as_utf8 > as_gb || (as_utf8 == as_gb && utf.broken == 0)) return Encoding::utf8;
    }
    if (four_byte > 0) return Encoding::gb18030;
    if (gbk_pairs > 0) return Encoding::gbk;
    return Encoding::gb2312;
}

Encoding detect_encoding_at(BinaryFile& raw, std::int64_t anchor) {
    std::vector<std::uint8_t> window;
    const std::int64_t from = anchor > 0 ? anchor - 1 : 0;
    if (read_window(raw, from, window) < 0 || window.size() < static_cast<std::size_t>(anchor - from))
        return Encoding::gb2312;
    const std::size_t n = std::min(window.size() - static_cast<std::size_t>(anchor - from), detection_window_bytes);
    const bool text_ends = window.size() - static_cast<std::size_t>(anchor - from) <= detection_window_bytes;
    return judge_window(window.data() + (anchor - from), n, text_ends, anchor > 0 ? window[0] : -1);
}

Encoding detect_encoding(BinaryFile& raw) {
    std::vector<std::uint8_t> block(detection_window_bytes);
    for (std::int64_t offset = 0;;) {
        const std::int64_t got = raw.read_at(offset, block.data(), block.size());
        if (got <= 0) return Encoding::gb2312;
        const std::size_t at = detection_anchor(block.data(), static_cast<std::size_t>(got));
        if (at < static_cast<std::size_t>(got)) return detect_encoding_at(raw, offset + static_cast<std::int64_t>(at));
        offset += got;
    }
}

Encoding detect_encoding(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t at = detection_anchor(p, text.size());
    const std::size_t rest = text.size() - at;
    return judge_window(p + at, std::min(rest, detection_window_bytes), rest <= detection_window_bytes,
                        at > 0 ? p[at - 1] : -1);
}

}  // namespace common
