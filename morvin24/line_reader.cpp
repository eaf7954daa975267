// Turning the text into print lines, with whole-word wrapping.
#include <cstring>

#include "job.h"
#include "line_breaking.h"
#include "unicode_properties.h"

namespace morvin24 {

namespace {

constexpr int end_of_text = -1;
constexpr int backslash = 0x5C;
constexpr int line_feed_byte = 0x0A;
// A byte 0x81 to 0xA0 never reaches the reader: the text stream gives it
// (with its second byte) as one wide character, the counted substitute.
constexpr int first_lead = 0xA1;     // 0xA1 on: lead byte of a GB2312 pair
constexpr int first_measured = 0x21; // below: space and control bytes, never measured
constexpr int pair_width = glyph_columns;

// Word characters: ASCII letters and digits, and the letters and digits of
// one column of a Unicode text (no byte of 0x80 or more).
bool is_word_character(int b) {
    if (common::is_narrow_character(b)) return common::is_word_character(common::unit_code(b));
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

/// Dot columns a word character takes.
int word_character_width(Job& job, int b) {
    return common::is_character_unit(b) ? unit_width(job, b) : character_width(job, b);
}

/*
 * Whether width more columns fit on the line. On a line that holds nothing
 * yet, anything fits: it is drawn (the margins always leave room for one
 * character of either size, so this only guards the rule that every line
 * takes some text).
 */
bool fits(const Job& job, int width) {
    return job.dot_column == 0 || job.dot_column + width <= job.line_width_dots;
}

enum class WordFit { fits, next_line };

/*
 * Measures the word that begins with b (just read) and up to 50 more word
 * characters, then returns the stream to just after b. A word that does not
 * fit moves to the next line whole, with b pushed back. On a line that holds
 * nothing yet the word could never fit anywhere, so it is drawn and broken
 * where the line is full, by the width test of each character.
 */
WordFit measure_word(Job& job, int b, int& word_lookahead) {
    common::TextStream& in = *job.input_file;
    const std::int64_t saved = in.tell();
    word_lookahead = 0;
    int w = job.dot_column + word_character_width(job, b);
    if (w > job.line_width_dots && job.dot_column > 0) {
        in.unget(b);
        return WordFit::next_line;
    }
    for (int c = in.get(); is_word_character(c) && word_lookahead < longest_lookahead; c = in.get()) {
        ++word_lookahead;
        w += word_character_width(job, c);
    }
    in.seek(saved);
    if (w > job.line_width_dots && job.dot_column > 0) {
        in.unget(b);
        word_lookahead = 0;
        return WordFit::next_line;
    }
    return WordFit::fits;
}

/// The last character drawn on the line: where it begins in the text and
/// on the line, and what it is.
struct DrawnCharacter {
    std::int64_t position = 0;
    int column = 0;
    char32_t character = 0;
};

/// The character at the reader's place, read and given back, and the dot
/// columns it would take; 0 for none (a line end, a backslash, the end).
std::pair<char32_t, int> peek_character(Job& job) {
    common::TextStream& in = *job.input_file;
    const std::int64_t at = in.tell();
    std::pair<char32_t, int> next{0, 0};
    const int b = in.get();
    if (common::is_character_unit(b)) {
        next = {common::unit_code(b), unit_width(job, b)};
    } else if (b >= first_lead) {
        next = {common::character_of(b, in.get()), pair_width};
    } else if (b >= 0 && b != line_feed_byte && b != backslash) {
        next = {static_cast<char32_t>(b), character_width(job, b)};
    }
    in.seek(at);
    return next;
}

/// Draws the character b (just read) as the line reader does.
void take_character(Job& job, int b) {
    common::TextStream& in = *job.input_file;
    if (common::is_character_unit(b)) {
        draw_unit(job, b);
    } else if (b >= first_lead) {
        const int t = in.get();
        draw_character(job, b, t > 0 ? t : missing_trail);
    } else {
        draw_character(job, b, 0);
    }
}

/*
 * The Chinese line-breaking rules ("/kin"), where a full line ends: a
 * closing mark that would start the next line hangs past the right edge
 * when it may (the line's bitmap has room past the widest line), or else
 * takes the last character of the line down with it; an opening mark that
 * would end the line goes down to the next. A line keeps at least one
 * character.
 */
void keep_marks_together(Job& job, const DrawnCharacter& last, int drawn) {
    common::TextStream& in = *job.input_file;
    const auto [next, width] = peek_character(job);
    if (next == 0) return;
    bool move_last = false;
    if (common::may_not_start_line(next, last.character)) {
        if (common::may_hang(next) && job.dot_column + width <= bitmap_columns) {
            take_character(job, in.get());
            return;
        }
        move_last = true;
    } else if (common::may_not_end_line(last.character, next)) {
        move_last = true;
    }
    if (!move_last || drawn < 2) return;
    in.seek(last.position);
    LineBitmap& bitmap = job.line_bitmap;
    if (last.column < bitmap.drawn_columns) {
        for (int band = 0; band < bitmap_bands; ++band)
            std::memset(bitmap.band(band) + last.column * band_depth, 0,
                        static_cast<std::size_t>(bitmap.drawn_columns - last.column) * band_depth);
    }
    job.dot_column = last.column;
}

}  // namespace

/*
 * Bytes 0xA1 and above start a two-byte pair, the rest are single-byte
 * characters; a wide character of the stream
 * takes a pair's cell, a narrow one the width of its glyph, a combining
 * mark no room at all. A pair, or any character other than a space or
 * control byte, that does not fit ends the line and starts the next one.
 * Spaces and tabs are taken while the line is not full, so they may run
 * past its end. Where a full line ends, the marks after its last character
 * are still drawn over it, and the line-breaking rules are applied.
 */
common::LineRead read_line(Job& job) {
    common::TextStream& in = *job.input_file;
    job.line_bitmap.clear();
    job.dot_column = 0;
    job.cell_start = -1;
    const bool kin = job.settings.line_breaking;
    int word_lookahead = 0;
    int b = 0;
    bool full = false;
    DrawnCharacter last;
    int drawn = 0;
    for (;;) {
        if (job.dot_column >= job.line_width_dots) {
            full = true;
            break;
        }
        const std::int64_t position = kin ? in.tell() : 0;  // only the line-breaking rules go back
        const int column = job.dot_column;
        b = in.get();
        if (b == end_of_text) break;
        if (b == backslash && job.settings.embedded_commands) {
            const common::CommandStep step = run_embedded_command_step(job);
            if (step == common::CommandStep::page_break) {
                job.dot_column = 0;
                return common::LineRead::page_break;
            }
            if (step == common::CommandStep::carried_out) continue;
        }
        if (b == line_feed_byte) break;
        char32_t character = 0;
        if (common::is_combining_mark(b)) {
            draw_combining_mark(job, b);
            if (job.dot_column == column) continue;  // drawn over the character before
            character = common::unit_code(b);
        } else if (common::is_wide_character(b)) {
            if (!fits(job, pair_width)) {
                in.unget(b);
                full = true;
                break;
            }
            draw_wide_character(job, b);
            character = common::unit_code(b);
        } else {
            if (is_word_character(b)) {
                if (word_lookahead > 0) {
                    --word_lookahead;
                } else if (measure_word(job, b, word_lookahead) == WordFit::next_line) {
                    full = true;
                    break;
                }
            }
            if (common::is_narrow_character(b)) {
                if (!fits(job, unit_width(job, b))) {
                    in.unget(b);
                    full = true;
                    break;
                }
                draw_narrow_character(job, b);
                character = common::unit_code(b);
            } else if (b >= first_lead) {
                if (!fits(job, pair_width)) {
                    in.unget(b);
                    full = true;
                    break;
                }
                int t = in.get();
                draw_character(job, b, t > 0 ? t : missing_trail);
                if (kin) character = common::character_of(b, t);
            } else if (b < first_measured) {
                draw_character(job, b, 0);
                character = static_cast<char32_t>(b);
            } else {
                if (!fits(job, character_width(job, b))) {
                    in.unget(b);
                    full = true;
                    break;
                }
                draw_character(job, b, 0);
                character = static_cast<char32_t>(b);
            }
        }
        last = {position, column, character};
        ++drawn;
    }
    if (full) {
        // Marks after the last character belong to it.
        for (int unit = in.get(); unit != end_of_text; unit = in.get()) {
            if (!common::is_combining_mark(unit)) {
                in.unget(unit);
                break;
            }
            draw_combining_mark(job, unit);
        }
        if (kin && drawn > 0) keep_marks_together(job, last, drawn);
    }
    if (b == end_of_text) job.more_text = false;
    return common::LineRead::line_ended;
}

}  // namespace morvin24
