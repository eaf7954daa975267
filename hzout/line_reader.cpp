// Reading the text one printed line at a time.
#include <algorithm>

#include "job.h"
#include "line_breaking.h"

namespace hzout {

namespace {

constexpr int line_end = 0x0A;
/// The page-break marker: a GB2312 code left unassigned, 0xA2 0xA1, as the
/// first two bytes of a printed line. Up to two characters after it are
/// dropped (drop_after_marker).
constexpr int marker_lead = 0xA2;
constexpr int marker_trail = 0xA1;
/// The same marker in a text read as UTF-8, GBK or GB18030: GB2312 leaves
/// A2A1 unassigned, GBK and GB18030 give it the small Roman numeral one,
/// so a GB2312 text converted through them keeps its page breaks. It comes
/// as a wide character, or in UTF-8 text as a narrow one, whichever column
/// rule the text is read under.
constexpr char32_t marker_character = 0x2170;
/// Bytes from 0xA1 on lead a GB2312 pair. A byte 0x81 to 0xA0 never
/// reaches the reader: the text stream gives it (with its second byte) as
/// one wide character, the counted substitute.
constexpr int first_lead = 0xA1;

bool is_marker_character(int unit) {
    return (common::is_wide_character(unit) || common::is_narrow_character(unit)) &&
           common::unit_code(unit) == marker_character;
}

/*
 * Drops what follows a page-break marker: two characters, the room of the
 * CR LF that ends the marker's line in a DOS text, but never past a line
 * end. Read in text mode a CR LF is one line end, so the line end alone
 * goes, and the next line, whatever its first character, begins the next
 * page whole.
 */
void drop_after_marker(common::TextStream& in) {
    for (int dropped = 0; dropped < 2; ++dropped) {
        const int unit = in.get();
        if (unit < 0 || unit == line_end) return;
    }
}

/// The last character drawn on the line: where it begins in the text and
/// on the line, and what it is.
struct DrawnCharacter {
    std::int64_t position = 0;
    int column = 0;
    char32_t character = 0;
};

/// Reads one character and draws it; returns the character it stands for
/// when the line-breaking rules ask for it.
char32_t take_character(Job& job, int byte, bool kin = true) {
    common::TextStream& in = *job.input_file;
    if (common::is_character_unit(byte)) {
        draw_unit(job, byte);
        return common::unit_code(byte);
    }
    if (byte >= first_lead) {
        int second = in.get();
        draw_character(job, byte, second);  // end_of_text when none is left
        return kin ? common::character_of(byte, second) : 0;
    }
    draw_character(job, byte, single_byte);
    return static_cast<char32_t>(byte);
}

/// The character at the reader's place, read and given back, and the dot
/// columns it would take; 0 for none (a line end, the end of the text).
std::pair<char32_t, int> peek_character(common::TextStream& in) {
    const std::int64_t at = in.tell();
    std::pair<char32_t, int> next{0, 0};
    const int byte = in.get();
    if (common::is_wide_character(byte)) {
        next = {common::unit_code(byte), cell_dots};
    } else if (common::is_character_unit(byte)) {
        next = {common::unit_code(byte), half_cell_dots};
    } else if (byte >= first_lead) {
        next = {common::character_of(byte, in.get()), cell_dots};
    } else if (byte >= 0 && byte != line_end) {
        next = {static_cast<char32_t>(byte), half_cell_dots};
    }
    in.seek(at);
    return next;
}

/*
 * The Chinese line-breaking rules ("/kin"), where a full line ends: a
 * closing mark that would start the next line hangs past the right edge
 * when it may (the bands hold one cell more than the line, and the line
 * is sent that much longer), or else takes the last character of the line
 * down with it; an opening mark that would end the line goes down to the
 * next. A line keeps at least one character.
 */
void keep_marks_together(Job& job, const DrawnCharacter& last, int drawn) {
    common::TextStream& in = *job.input_file;
    const auto [next, width] = peek_character(in);
    if (next == 0) return;
    bool move_last = false;
    if (common::may_not_start_line(next, last.character)) {
        if (common::may_hang(next) && job.dot_column + width <= job.band_bytes) {
            job.hang_width = job.dot_column + width - job.bitmap_width;
            take_character(job, in.get());
            return;
        }
        move_last = true;
    } else if (common::may_not_end_line(last.character, next)) {
        move_last = true;
    }
    if (!move_last || drawn < 2) return;
    in.seek(last.position);
    const auto from = static_cast<std::size_t>(last.column);
    const auto bytes = static_cast<std::size_t>(job.band_bytes);
    std::fill(job.upper_band.get() + from, job.upper_band.get() + bytes, 0);
    std::fill(job.lower_band.get() + from, job.lower_band.get() + bytes, 0);
    job.dot_column = last.column;
}

}  // namespace

/*
 * The marker is looked for at the start of every printed line, also one
 * that continues a text line cut because it was full. 0xA2 followed by
 * anything else is read again as the start of the line, so it draws exactly
 * as if no check had been made; the same two bytes later in a line are an
 * ordinary pair.
 *
 * The line takes characters while a whole GB2312 cell still fits. A full
 * line leaves the rest of its text line, line end included, in the input: a
 * text line of exactly line_length characters is followed by an empty
 * printed line. A lead byte takes the next byte as its second byte whatever
 * it is (a line end included; at the end of the text it draws a blank pair
 * cell). A combining mark takes no room: one that
 * follows a full line is still drawn over its last character.
 */
common::LineRead read_line(Job& job) {
    common::TextStream& in = *job.input_file;
    std::int64_t start = in.tell();
    int first = in.get();
    if (first == marker_lead) {
        if (in.get() == marker_trail) {
            drop_after_marker(in);
            return common::LineRead::page_break;
        }
        in.seek(start);  // two bytes to give back: one push-back is not enough
    } else if (is_marker_character(first)) {
        drop_after_marker(in);
        return common::LineRead::page_break;
    } else {
        in.unget(first);
    }

    auto bytes = static_cast<std::size_t>(job.band_bytes);
    std::fill_n(job.upper_band.get(), bytes, 0);
    std::fill_n(job.lower_band.get(), bytes, 0);
    job.cell_start = -1;
    job.hang_width = 0;

    const bool kin = job.settings.line_breaking;
    DrawnCharacter last;
    int drawn = 0;
    bool full = false;
    for (;;) {
        if (job.dot_column > job.bitmap_width - cell_dots) {
            full = true;
            break;
        }
        const std::int64_t position = kin ? in.tell() : 0;  // only the line-breaking rules go back
        const int column = job.dot_column;
        int byte = in.get();
        if (byte < 0) {
            job.more_text = false;
            break;
        }
        if (byte == line_end) break;
        const char32_t character = take_character(job, byte, kin);
        if (job.dot_column == column) continue;  // a mark over the cell before
        last = {position, column, character};
        ++drawn;
    }
    if (full) {
        // Marks after the last character belong to it.
        for (int unit = in.get(); unit >= 0; unit = in.get()) {
            if (!common::is_combining_mark(unit)) {
                in.unget(unit);
                break;
            }
            draw_unit(job, unit);
        }
        if (kin && drawn > 0) keep_marks_together(job, last, drawn);
    }
    return common::LineRead::line_ended;
}

}  // namespace hzout
