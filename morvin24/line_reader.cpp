// Turning the text into print lines, with whole-word wrapping.
#include "job.h"

namespace morvin24 {

namespace {

constexpr int end_of_text = -1;
constexpr int backslash = 0x5C;
constexpr int line_feed_byte = 0x0A;
constexpr int first_dropped = 0x81;  // 0x81 to 0xA0: not printed, no room
constexpr int first_lead = 0xA1;     // 0xA1 on: lead byte of a GB2312 pair
constexpr int first_measured = 0x21; // below: space and control bytes, never measured
constexpr int pair_width = glyph_columns;

// Word characters: ASCII letters and digits (no byte of 0x80 or more).
bool is_word_character(int b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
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
    int w = job.dot_column + character_width(job, b);
    if (w > job.line_width_dots && job.dot_column > 0) {
        in.unget(b);
        return WordFit::next_line;
    }
    for (int c = in.get(); is_word_character(c) && word_lookahead < longest_lookahead; c = in.get()) {
        ++word_lookahead;
        w += character_width(job, c);
    }
    in.seek(saved);
    if (w > job.line_width_dots && job.dot_column > 0) {
        in.unget(b);
        word_lookahead = 0;
        return WordFit::next_line;
    }
    return WordFit::fits;
}

}  // namespace

/*
 * Bytes 0xA1 and above start a two-byte pair, 0x81 to 0xA0 are dropped,
 * the rest are single-byte characters; a wide character of the stream
 * takes a pair's cell. A pair, or any character other than
 * a space or control byte, that does not fit ends the line and starts the
 * next one. Spaces and tabs are taken while the line is not full, so they
 * may run past its end.
 */
common::LineRead read_line(Job& job) {
    common::TextStream& in = *job.input_file;
    job.line_bitmap.clear();
    job.dot_column = 0;
    int word_lookahead = 0;
    int b = 0;
    while (job.dot_column < job.line_width_dots) {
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
        if (common::is_wide_character(b)) {
            if (!fits(job, pair_width)) {
                in.unget(b);
                break;
            }
            draw_wide_character(job, b);
            continue;
        }
        if (is_word_character(b)) {
            if (word_lookahead > 0) {
                --word_lookahead;
            } else if (measure_word(job, b, word_lookahead) == WordFit::next_line) {
                break;
            }
        }
        if (b >= first_dropped && b < first_lead) continue;
        if (b >= first_lead) {
            if (!fits(job, pair_width)) {
                in.unget(b);
                break;
            }
            int t = in.get();
            draw_character(job, b, t > 0 ? t : missing_trail);
        } else if (b < first_measured) {
            draw_character(job, b, 0);
        } else {
            if (!fits(job, character_width(job, b))) {
                in.unget(b);
                break;
            }
            draw_character(job, b, 0);
        }
    }
    if (b == end_of_text) job.more_text = false;
    return common::LineRead::line_ended;
}

}  // namespace morvin24
