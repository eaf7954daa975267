// Reading the text into print lines.
#include <cstring>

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
common::LineRead read_line(Job& job) {
    common::TextStream& input = *job.input_file;
    std::memset(job.upper_band.get(), 0, job.band_size);
    std::memset(job.lower_band.get(), 0, job.band_size);

    int last = 0;
    while (job.dot_column <= job.line_width_dots - gb2312_cell_width) {
        int a = last = input.get();
        if (a == end_of_text) break;
        if (a == backslash && job.settings.embedded_commands) {
            const common::CommandStep step = run_embedded_command_step(job);
            if (step == common::CommandStep::page_break) {
                job.dot_column = 0;
                return common::LineRead::page_break;
            }
            if (step == common::CommandStep::carried_out) continue;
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
    if (last == end_of_text) job.more_text = false;
    return common::LineRead::line_ended;
}

}  // namespace morvin9
