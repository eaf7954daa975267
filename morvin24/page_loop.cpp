// Pages: lines until the page is full, then the foot and the form feed.
#include <string>

#include "job.h"
#include "page_progress.h"

namespace morvin24 {

namespace {

enum class Poll { go_on, esc, printer_failed };

/*
 * Once per line, after it is read and before it is sent: Esc stops the job
 * (the line just read is not printed); any other key is read and dropped.
 * A printer that has failed stops the job too, as nothing more gets through.
 */
Poll poll_keyboard(Job& job) {
    if (job.platform.key_waiting() && job.platform.read_key() == common::esc_key) return Poll::esc;
    if (job.printer.failed()) return Poll::printer_failed;
    return Poll::go_on;
}

// The tallest line of the current size still fits below page_y.
bool line_fits_on_page(const Job& job) {
    return job.page_y <= job.page_length_units - std::int64_t{8} * job.size().byte_rows;
}

/*
 * Feeds to the page length in one-inch steps and the rest (sent even when
 * it is 0), then a band's height, then the number. When the last line ran
 * past the page length nothing is fed before that band.
 */
void end_numbered_page(Job& job) {
    const std::int64_t rest = job.page_length_units - job.page_y;
    if (rest >= 0) {
        for (std::int64_t i = 0; i < rest / feed_step; ++i) line_feed(job, feed_step);
        line_feed(job, rest % feed_step);
    }
    line_feed(job, band_height);
    print_page_number(job, job.page_number);
    ++job.page_number;
}

}  // namespace

void print_page_number(Job& job, std::int64_t n) {
    const CharSize saved = job.char_size;
    job.char_size = CharSize::normal;
    // The number starts at the middle of the paper, whatever the margins.
    job.left_margin_dots = job.settings.paper_width / 2 * char_size_table[0].cell_dots;
    draw_character(job, '(', 0);
    for (char digit : std::to_string(n)) draw_character(job, static_cast<unsigned char>(digit), 0);
    draw_character(job, ')', 0);
    send_line(job);
    job.char_size = saved;
    recompute_line_geometry(job);
}

/*
 * A line is begun only when its bands fit above the page length; the
 * settings always let a page hold at least one line, so every page uses up
 * some text. A page-break command ends the page without printing what its
 * line held before the command.
 */
int page_loop(Job& job) {
    common::PageProgress progress(job.platform);
    for (int page = 1;; ++page) {
        progress.page_begun(page);
        job.page_y = 0;
        while (job.more_text && line_fits_on_page(job)) {
            const common::LineRead r = read_line(job);
            if (!job.more_text) progress.text_ended();
            if (Poll poll = poll_keyboard(job); poll != Poll::go_on) {
                if (poll == Poll::esc) progress.stopped_by_esc();
                job.printer.flush();
                return common::failure_status;
            }
            if (r == common::LineRead::page_break) break;
            send_line(job);
            line_feed(job, job.line_separation_units);
        }
        if (job.settings.page_numbering) end_numbered_page(job);
        form_feed(job);
        if (!job.more_text) break;
    }
    set_line_spacing(job, closing_line_spacing);
    job.printer.flush();
    return common::success_status;
}

}  // namespace morvin24
