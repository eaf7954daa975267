// Reading the text into print lines.
#include <cstring>

#include "job.h"
#include "line_breaking.h"

namespace morvin9 {

namespace {

constexpr int end_of_text = -1;
constexpr int line_end = 0x0A;
constexpr int backslash = 0x5C;
/// Bytes up to this are single-byte characters (0x7F and 0x80 included).
constexpr int last_single_byte = 0x80;
/// Bytes above this lead a GB2312 pair. A byte from 0x81 to it never
/// reaches the reader: the text stream gives it (with its second byte) as
/// one wide character, the counted substitute.
constexpr int last_below_lead = 0xA0;

/// The last character drawn on the line: where it begins in the text and
/// on the line, and what it is.
struct DrawnCharacter {
    std::int64_t position = 0;
    int column = 0;
    char32_t character = 0;
};

/// The character at the reader's place, read and given back: its code
/// point (0 for none, at a line end or the end of the text) and the dot
/// columns it would take.
struct NextCharacter {
    char32_t character = 0;
    int width = 0;
};

NextCharacter peek_character(common::TextStream& input) {
    const std::int64_t at = input.tell();
    NextCharacter next;
    const int a = input.get();
    if (common::is_wide_character(a)) {
        next = {common::unit_code(a), gb2312_cell_width};
    } else if (common::is_character_unit(a)) {
        next = {common::unit_code(a), single_cell_width};
    } else if (a >= 0 && a != line_end && a <= last_single_byte) {
        next = {static_cast<char32_t>(a), single_cell_width};
    } else if (a > last_below_lead) {
        next = {common::character_of(a, input.get()), gb2312_cell_width};
    }
    input.seek(at);
    return next;
}

/*
 * The Chinese line-breaking rules ("/kin"), where a full line ends: a
 * closing mark that would start the next line hangs past the right edge
 * when it may (the bands hold one cell more than the line), or else takes
 * the last character of the line down with it; an opening mark that would
 * end the line goes down to the next. A line keeps at least one character.
 */
void keep_marks_together(Job& job, const DrawnCharacter& last, int drawn) {
    common::TextStream& input = *job.input_file;
    const NextCharacter next = peek_character(input);
    if (next.character == 0) return;
    bool move_last = false;
    if (common::may_not_start_line(next.character, last.character)) {
        if (common::may_hang(next.character) &&
            job.dot_column + next.width <= static_cast<int>(job.band_size)) {
            const int a = input.get();
            if (common::is_character_unit(a)) {
                draw_unit(job, a);
            } else if (a <= last_single_byte) {
                draw_character(job, a, 0);
            } else {
                draw_character(job, a, input.get());
            }
            return;
        }
        move_last = true;
    } else if (common::may_not_end_line(last.character, next.character)) {
        move_last = true;
    }
    if (!move_last || drawn < 2) return;
    input.seek(last.position);
    const auto from = static_cast<std::size_t>(last.column);
    if (from < job.band_size) {
        std::memset(job.upper_band.get() + from, 0, job.band_size - from);
        std::memset(job.lower_band.get() + from, 0, job.band_size - from);
    }
    job.dot_column = last.column;
}

}  // namespace

/*
 * Takes characters while at least 18 dots are free; the byte that finds the
 * line full stays unread for the next line. There is no word wrap. A
 * combining mark takes no room: one that follows a full line is still
 * drawn over its last character.
 *
 * A backslash begins an embedded command. A page break ends the call at
 * once: what was drawn on the line is dropped, and the rest of the text
 * begins the next page. A recognised command word takes no room. Anything
 * else (no closing backslash within 24 bytes, or not a command) is read
 * again from just after the backslash, which prints as a character.
 *
 * A lead byte takes the byte after it as its second byte. A lead byte that the end of
 * the text parts from its second byte takes a GB2312 cell, as does a wide
 * character of the stream; a narrow character takes a single-byte cell.
 */
common::LineRead read_line(Job& job) {
    common::TextStream& input = *job.input_file;
    std::memset(job.upper_band.get(), 0, job.band_size);
    std::memset(job.lower_band.get(), 0, job.band_size);
    job.cell_start = -1;

    const bool kin = job.settings.line_breaking;
    int last = 0;
    bool full = false;
    DrawnCharacter drawn_last;
    int drawn = 0;
    for (;;) {
        if (job.dot_column > job.line_width_dots - gb2312_cell_width) {
            full = true;
            break;
        }
        const std::int64_t position = kin ? input.tell() : 0;  // only the line-breaking rules go back
        const int column = job.dot_column;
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
        char32_t character = 0;
        if (common::is_character_unit(a)) {
            draw_unit(job, a);
            if (common::is_combining_mark(a) && job.cell_start < column) continue;  // drawn over the cell before
            character = common::unit_code(a);
        } else if (a <= last_single_byte) {
            draw_character(job, a, 0);
            character = static_cast<char32_t>(a);
        } else {
            int s = last = input.get();
            draw_character(job, a, s == end_of_text ? missing_second_byte : s);
            if (kin) character = common::character_of(a, s);
        }
        drawn_last = {position, column, character};
        ++drawn;
    }
    if (full) {
        // Marks after the last character belong to it.
        for (int a = input.get(); a != end_of_text; a = input.get()) {
            if (!common::is_combining_mark(a)) {
                input.unget(a);
                break;
            }
            draw_unit(job, a);
        }
        if (kin && drawn > 0) keep_marks_together(job, drawn_last, drawn);
    }
    if (last == end_of_text) job.more_text = false;
    return common::LineRead::line_ended;
}

}  // namespace morvin9
