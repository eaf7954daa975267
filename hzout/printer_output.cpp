// Every byte hzout sends to the printer (ESC/P, 9-pin).
#include <algorithm>

#include "job.h"

namespace hzout {

/*
 * Any number of "/ibm" options is taken: each one adds an ESC 2 after
 * every ESC A n, so the sequence is 3 + 2k bytes for k of them.
 */
void set_line_spacing(Job& job, int n) {
    job.printer.set_line_spacing_72(n);
    for (int i = 0; i < job.settings.ibm_mode_commands; ++i) job.printer.take_ibm_line_spacing();
}

void send_bytes(Job& job, const std::uint8_t* data, int count) {
    if (count > 0) job.printer.put(data, static_cast<std::size_t>(count));
}

void send_crlf(Job& job) { job.printer.crlf(); }

void send_bit_image_header(Job& job, int n) { job.printer.bit_image_120(n); }

void form_feed(Job& job) { job.printer.form_feed(); }

/*
 * The columns up to dot_column go out, the left margin as blank columns at
 * the start of each band; the blank rest of the buffers does not. A tab
 * near the end of a line can leave dot_column up to 63 dots past the
 * bands: nothing is drawn there, so the count stops at the bands' width
 * (and a closing mark that hangs past it, "/kin").
 * At a line spacing of 8/72 inch the CR LF after the upper band puts the
 * lower band right below it.
 */
void send_line(Job& job) {
    int n = std::min(job.dot_column, job.bitmap_width + job.hang_width);
    job.hang_width = 0;
    job.dot_column = job.settings.left_margin * cell_dots;
    send_bit_image_header(job, n);
    send_bytes(job, job.upper_band.get(), n);
    send_crlf(job);
    send_bit_image_header(job, n);
    send_bytes(job, job.lower_band.get(), n);
    send_crlf(job);
}

}  // namespace hzout
