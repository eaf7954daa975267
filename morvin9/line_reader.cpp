// Reading the text into print lines.
#include <cstring>
#include <string>

#include "job.h"

namespace morvin9 {

namespace {

constexpr int end_of_text = -1;
constexpr int line_end = 0x0A;
constexpr int backslash = 0x5C;
/// Bytes up to this are single-byte characters (0x7F and 0x80 included).
constexpr int last_single_byte = 0x80;
/// Bytes above 0x80 up to this begin a pair that is dropped whole.
constexpr int last_dropped_lead = 0xA0;
/// Longest command text that is judged; a longer one is printed as text.
constexpr std::size_t command_text_limit = 23;
/// Bytes collected before a command is given up as too long.
constexpr std::size_t command_collect_limit = 24;

/*
 * Collects the text after a backslash up to the closing backslash. Returns
 * true with the text when a closing backslash came within the limit; false
 * for a text too long or one that the end of the text cut off.
 */
bool collect_command(common::TextStream& input, std::string& text) {
    text.clear();
    for (;;) {
        int c = input.get();
        if (c == end_of_text) return false;
        if (c == backslash) return text.size() <= command_text_limit;
        if (text.size() == command_collect_limit) return false;
        common::append_unit(text, c);
    }
}

}  // namespace

/*
 * Takes characters while at least 18 dots are free; the byte that finds the
 * line full stays unread for the next line. There is no word wrap.
 *
 * A backslash begins an embedded command. A page break ends the call at
 * once: what was drawn on the line is dropped, and the rest of the text
 * begins the next page. A recognised command word takes no room. Anything
 * else (no closing backslash within 24 bytes, or not a command) is read
 * again from just after the backslash, which prints as a character.
 *
 * A byte 0x81 to 0xA0 is dropped with the byte after it, whatever that is,
 * even a line end, which then joins two lines. A lead byte that the end of
 * the text parts from its second byte takes a GB2312 cell, as does a wide
 * character of the stream.
 */
int read_line(Job& job) {
    JobState& state = job.state;
    common::TextStream& input = *state.input_file;
    std::memset(state.upper_band.get(), 0, state.band_size);
    std::memset(state.lower_band.get(), 0, state.band_size);

    int last = 0;
    std::string command;
    while (state.dot_column <= state.line_width_dots - gb2312_cell_width) {
        int a = last = input.get();
        if (a == end_of_text) break;
        if (a == backslash && job.settings.embedded_commands) {
            std::int64_t after_backslash = input.tell();
            if (collect_command(input, command)) {
                int result = run_embedded_command(command);
                if (result == page_break) {
                    state.dot_column = 0;
                    return page_break;
                }
                if (result == command_dropped) continue;
            }
            input.seek(after_backslash);
        }
        if (a == line_end) break;
        if (common::is_wide_character(a)) {
            draw_wide_character(job, a);
            continue;
        }
        if (a <= last_single_byte) {
            draw_character(job, a, 0);
            continue;
        }
        int s = last = input.get();
        if (a <= last_dropped_lead) continue;
        draw_character(job, a, s == end_of_text ? missing_second_byte : s);
    }
    if (last == end_of_text) state.more_text = false;
    return line_ended;
}

}  // namespace morvin9
