// Every byte hzout sends to the printer (ESC/P, 9-pin).
#include <algorithm>

#include "job.h"

namespace hzout {

namespace {

constexpr std::uint8_t esc = 0x1B;
/// ESC A n: line spacing of n/72 inch.
constexpr std::uint8_t set_spacing_command = 'A';
/// ESC 2: makes a printer in IBM mode take the spacing set by ESC A.
constexpr std::uint8_t ibm_spacing_command = '2';
/// ESC L n1 n2: 8-dot bit image, 120 dots per inch, n1 + 256 x n2 columns.
constexpr std::uint8_t bit_image_command = 'L';
constexpr std::uint8_t crlf[] = {0x0D, 0x0A};
constexpr std::uint8_t form_feed_byte = 0x0C;
/// Place of n in the line-spacing sequence.
constexpr std::size_t spacing_value_byte = 2;

}  // namespace

/*
 * Any number of "/ibm" options is taken: each one adds an ESC 2 after
 * every ESC A n, so the sequence is 3 + 2k bytes for k of them.
 */
void make_line_spacing_sequence(Job& job) {
    auto& seq = job.line_spacing_sequence;
    seq.assign({esc, set_spacing_command, 0x01});
    for (int i = 0; i < job.settings.ibm_mode_commands; ++i) {
        seq.push_back(esc);
        seq.push_back(ibm_spacing_command);
    }
}

void send_bytes(Job& job, const std::uint8_t* data, int count) {
    if (count > 0) job.printer.put(data, static_cast<std::size_t>(count));
}

void send_crlf(Job& job) { send_bytes(job, crlf, 2); }

void send_bit_image_header(Job& job, int n) {
    const std::uint8_t header[] = {esc, bit_image_command, static_cast<std::uint8_t>(n % 256),
                                   static_cast<std::uint8_t>(n / 256)};
    send_bytes(job, header, 4);
}

void set_line_spacing(Job& job, int n) {
    auto& seq = job.line_spacing_sequence;
    seq[spacing_value_byte] = static_cast<std::uint8_t>(n);
    send_bytes(job, seq.data(), static_cast<int>(seq.size()));
}

void form_feed(Job& job) { send_bytes(job, &form_feed_byte, 1); }

/*
 * The columns up to dot_column go out, the left margin as blank columns at
 * the start of each band; the blank rest of the buffers does not. A tab
 * near the end of a line can leave dot_column up to 63 dots past the
 * bands: nothing is drawn there, so the count stops at the bands' width.
 * At a line spacing of 8/72 inch the CR LF after the upper band puts the
 * lower band right below it.
 */
void send_line(Job& job) {
    int n = std::min(job.dot_column, job.bitmap_width);
    job.dot_column = job.settings.left_margin * cell_dots;
    send_bit_image_header(job, n);
    send_bytes(job, job.upper_band.get(), n);
    send_crlf(job);
    send_bit_image_header(job, n);
    send_bytes(job, job.lower_band.get(), n);
    send_crlf(job);
}

}  // namespace hzout
