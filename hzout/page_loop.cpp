// The page loop: printed lines, the foot of the page, its number, form feeds.
#include <algorithm>
#include <string>

#include "job.h"
#include "page_progress.h"

namespace hzout {

/*
 * Every page starts at a line spacing of one band and holds up to
 * page_length printed lines; a page-break marker ends it early. A printed
 * line is three feeds of 8/72 inch (two bands and one blank band), so a
 * missing line at the foot of a numbered page is one feed of 24/72 inch.
 * The end of the text is only met by a read, so a text ending in a line end
 * prints one more (blank) line, and a full last page is followed by a page
 * holding that blank line. With "/np" the form feed follows the last text
 * line directly. A printer that has failed takes no further pages.
 *
 * hzout reads no keys: unlike the other two programs, nothing but the end
 * of the text ends a job.
 */
int page_loop(Job& job) {
    const Settings& s = job.settings;
    job.more_text = true;
    common::PageProgress progress(job.platform);
    int page = 0;
    do {
        progress.page_begun(++page);
        set_line_spacing(job, band_spacing);
        int lines = 0;
        while (lines < s.page_length && job.more_text) {
            const common::LineRead read = read_line(job);
            if (!job.more_text) progress.text_ended();
            if (read == common::LineRead::page_break) break;
            send_line(job);
            send_crlf(job);
            ++lines;
        }
        if (s.page_numbering) {
            set_line_spacing(job, filler_spacing);
            for (; lines < s.page_length; ++lines) send_crlf(job);
            send_crlf(job);
            set_line_spacing(job, band_spacing);
            print_page_number(job, job.page_number);
            ++job.page_number;
        }
        form_feed(job);
    } while (job.more_text && !job.printer.failed());
    set_line_spacing(job, closing_spacing);
    return common::success_status;
}

/*
 * "(n)" follows line_length - 2 blank cells from the margin, so the "("
 * begins 18 dots left of the middle of the line. A number with more digits
 * than the line has characters would run past the bands; it is moved left
 * just enough to end inside them (into the margin if need be), and only a
 * number wider than margin and line together is cut at the bands' edge.
 */
void print_page_number(Job& job, int n) {
    const Settings& s = job.settings;
    auto width = static_cast<std::size_t>(job.bitmap_width);
    std::fill_n(job.upper_band.get(), width, 0);
    std::fill_n(job.lower_band.get(), width, 0);

    std::string text = "(" + std::to_string(n) + ")";
    int text_dots = static_cast<int>(text.size()) * half_cell_dots;
    int start = s.left_margin * cell_dots + std::max(s.line_length - 2, 0) * half_cell_dots;
    if (start + text_dots > job.bitmap_width) start = std::max(job.bitmap_width - text_dots, 0);
    job.dot_column = start;
    for (char c : text) draw_character(job, static_cast<unsigned char>(c), single_byte);
    send_line(job);
}

}  // namespace hzout
