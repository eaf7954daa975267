// The 9-pin printer byte stream: bit-image bands and exact paper feeds.
//
// Every printer byte of the program leaves through job.printer, here. The
// paper moves only by ESC 3 n followed by CR LF, so each distance is an
// exact number of 1/216 inch.
#include <algorithm>

#include "job.h"

namespace morvin9 {

namespace {

/// Height of one band of 8 dot rows, 1/216 inch.
constexpr int band_height = 24;
/// Step between the passes of a band, 1/216 inch.
constexpr int pass_step = 1;
/// Feed for a print line with nothing drawn: the height of two bands.
constexpr int empty_line_feed = 2 * band_height;

/// One band: per pass the header, the margin as blank columns, the drawn
/// columns and a 1/216-inch feed; then the rest of the band's 24/216 inch.
void send_band(Job& job, const std::uint8_t* band, int columns, int pass_count) {
    const int margin = job.left_margin_dots;
    for (int pass = 0; pass < pass_count; ++pass) {
        send_bit_image_header(job, columns + margin);
        job.printer.put_zeros(static_cast<std::size_t>(margin));
        job.printer.put(band, static_cast<std::size_t>(columns));
        line_feed(job, pass_step);
    }
    line_feed(job, band_height - pass_count * pass_step);
}

}  // namespace

// ESC 3 n: line spacing n/216 inch.
void set_line_spacing(Job& job, int n) { job.printer.set_line_spacing(n); }

// ESC 3 n, CR LF: the paper moves n/216 inch, the head goes to the left.
void line_feed(Job& job, int n) {
    set_line_spacing(job, n);
    job.printer.crlf();
}

// FF: eject to the next top of form.
void form_feed(Job& job) { job.printer.form_feed(); }

// ESC * m n1 n2: n bit-image columns follow, in mode m of the density.
void send_bit_image_header(Job& job, int n) { job.printer.bit_image(graphics_mode(job.settings.density), n); }

/*
 * A line with nothing drawn sends no graphics, only the feed of its height.
 * Otherwise each band goes out once in draft or twice 1/216 inch apart in
 * double strike, and each band moves the paper exactly 24/216 inch in all.
 * The columns sent end at dot_column, but never past the band buffers: a
 * tab near the end of a line can move dot_column beyond them, and the
 * columns it skipped there are blank anyway.
 */
void send_line(Job& job, PrintMode mode) {
    const int columns = std::min(job.dot_column, static_cast<int>(job.band_size));
    if (columns == 0) {
        line_feed(job, empty_line_feed);
        return;
    }
    job.dot_column = 0;
    send_band(job, job.upper_band.get(), columns, passes(mode));
    send_band(job, job.lower_band.get(), columns, passes(mode));
}

}  // namespace morvin9
