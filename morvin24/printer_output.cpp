// The 24-pin printer byte stream: every byte morvin24 sends is made here.
#include <algorithm>

#include "job.h"

namespace morvin24 {

namespace {

// One feed the printer can make: ESC 3 n, then CR LF.
void feed_once(Job& job, int n) {
    set_line_spacing(job, n);
    job.printer.crlf();
}

}  // namespace

void set_line_spacing(Job& job, int n) { job.printer.set_line_spacing(n); }

void send_bit_image_header(Job& job, int columns) {
    job.printer.bit_image(static_cast<int>(job.size().density), columns);
}

/*
 * ESC 3 takes one byte, so a feed longer than 255/180 inch (a line
 * separation above 21, a page filled in one go) is made in steps: whole
 * inches while more than 255 remain, then the rest. Every step moves the
 * paper by what it says, so page_y stays true. The paper cannot be fed
 * backwards; no setting asks for it, and a negative amount feeds nothing.
 */
void line_feed(Job& job, std::int64_t amount) {
    if (amount < 0) return;
    std::int64_t rest = amount;
    while (rest > largest_line_spacing) {
        feed_once(job, feed_step);
        rest -= feed_step;
    }
    feed_once(job, static_cast<int>(rest));
    job.page_y += amount;
}

void form_feed(Job& job) { job.printer.form_feed(); }

/*
 * Each band: the header for margin plus text columns, the margin as blank
 * columns, the text columns straight from line_bitmap, and a feed of one
 * band. Columns past the end of the bitmap can only be the room of trailing
 * spaces or tabs; they go out blank.
 */
void send_line(Job& job) {
    const int bands = job.size().byte_rows / band_depth;
    const int margin = std::max(job.left_margin_dots, 0);
    const int columns = std::max(job.dot_column, 0);
    const int stored = std::min(columns, bitmap_columns);
    for (int b = 0; b < bands; ++b) {
        send_bit_image_header(job, margin + columns);
        job.printer.put_zeros(static_cast<std::size_t>(margin) * band_depth);
        job.printer.put(job.line_bitmap.band(b), static_cast<std::size_t>(stored) * band_depth);
        job.printer.put_zeros(static_cast<std::size_t>(columns - stored) * band_depth);
        line_feed(job, band_height);
    }
    job.dot_column = 0;
    if (job.settings.pending_left_margin > 0) {
        job.settings.left_margin = job.settings.pending_left_margin;
        job.settings.pending_left_margin = -1;
    }
    recompute_line_geometry(job);
}

}  // namespace morvin24
