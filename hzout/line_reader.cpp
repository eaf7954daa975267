// Reading the text one printed line at a time.
#include <algorithm>

#include "job.h"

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
/// so a GB2312 text converted through them keeps its page breaks.
constexpr int marker_character = common::wide_character_base + 0x2170;
/// Bytes from 0x81 to 0xA0 are not characters; each is dropped together
/// with the byte after it.
constexpr int first_dropped = 0x81;
constexpr int first_lead = 0xA1;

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
 * cell). A dropped pair takes no room.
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
    } else if (first == marker_character) {
        drop_after_marker(in);
        return common::LineRead::page_break;
    } else {
        in.unget(first);
    }

    auto width = static_cast<std::size_t>(job.bitmap_width);
    std::fill_n(job.upper_band.get(), width, 0);
    std::fill_n(job.lower_band.get(), width, 0);

    while (job.dot_column <= job.bitmap_width - cell_dots) {
        int byte = in.get();
        if (byte < 0) {
            job.more_text = false;
            break;
        }
        if (byte == line_end) break;
        if (common::is_wide_character(byte)) {
            draw_wide_character(job, byte);
            continue;
        }
        if (byte >= first_dropped) {
            int second = in.get();
            if (byte < first_lead) continue;
            draw_character(job, byte, second);  // end_of_text when none is left
        } else {
            draw_character(job, byte, single_byte);
        }
    }
    return common::LineRead::line_ended;
}

}  // namespace hzout
