// The print job page by page: lines, the page foot with its number, form
// feeds, and Esc between print lines.
#include <algorithm>
#include <cstring>
#include <string>

#include "job.h"
#include "page_progress.h"

namespace morvin9 {

namespace {

/// Height of one print line, two bands of 24/216 inch.
constexpr int print_line_height = 48;
/// Gap between the last line of a numbered page and its number, 1/216 inch.
constexpr int page_number_gap = 72;
/// Line spacing left set at the end of the job: 36/216 = 1/6 inch.
constexpr int closing_line_spacing = 36;
/// One unit of page_length and line_separation, in 1/216 inch.
constexpr int layout_unit = 24;

/// True when Esc was pressed; any other waiting key is read and dropped.
bool esc_pressed(common::Platform& platform) {
    return platform.key_waiting() && platform.read_key() == common::esc_key;
}

}  // namespace

/*
 * The keyboard is looked at once before each print line; Esc ends the job
 * there, before that line is read or sent, and nothing more goes to the
 * printer (no fill, number, form feed or closing spacing). A printer that
 * has failed ends the job at the same place, as nothing gets through.
 *
 * A numbered page is filled up to its full height, however it ended, so
 * its number always stands at the same place.
 */
int page_loop(Job& job) {
    const Settings& settings = job.settings;
    const int separation = settings.line_separation * layout_unit;
    job.page_number = 1;
    common::PageProgress progress(job.platform);
    int page = 0;
    do {
        progress.page_begun(++page);
        int lines = 0;
        while (lines < job.lines_per_page && job.more_text) {
            if (esc_pressed(job.platform)) {
                progress.stopped_by_esc();
                return common::failure_status;
            }
            if (job.printer.failed()) return common::failure_status;
            const common::LineRead read = read_line(job);
            if (!job.more_text) progress.text_ended();
            if (read == common::LineRead::page_break) break;
            send_line(job, settings.print_mode);
            line_feed(job, separation);
            ++lines;
        }
        if (settings.page_numbering) {
            for (; lines < job.lines_per_page; ++lines) line_feed(job, separation + print_line_height);
            line_feed(job, page_number_gap);
            print_page_number(job, job.page_number);
            ++job.page_number;
        }
        form_feed(job);
    } while (job.more_text);
    set_line_spacing(job, closing_line_spacing);
    return common::success_status;
}

/*
 * "(" starts 18 dots left of the middle of the text line, however many
 * digits follow, so every page's number starts at the same column. On a
 * line narrower than 36 dots that lies inside the left margin, and never
 * further left than the paper's edge. Characters that would pass the end
 * of the band buffers are cut off by draw_character.
 */
void print_page_number(Job& job, int page_number) {
    std::memset(job.upper_band.get(), 0, job.band_size);
    std::memset(job.lower_band.get(), 0, job.band_size);
    const int margin = job.left_margin_dots;
    job.left_margin_dots = std::max(0, margin + job.line_width_dots / 2 - gb2312_cell_width);
    std::string text = "(" + std::to_string(page_number) + ")";
    for (char c : text) draw_character(job, static_cast<unsigned char>(c), 0);
    send_line(job, job.settings.print_mode);
    job.left_margin_dots = margin;
}

}  // namespace morvin9
