// The 24-pin printer byte stream: every byte morvin24 sends is made here.
#pragma once

#include <cstdint>

#include "job.h"

namespace morvin24 {

/// Largest amount ESC 3 n can set, in 1/180 inch.
inline constexpr int largest_line_spacing = 255;
/// Step in which longer feeds are made, in 1/180 inch (one inch).
inline constexpr int feed_step = 180;

/// ESC 3 n: line spacing of n/180 inch, n taken as its low 8 bits.
void set_line_spacing(Job& job, int n);
/// ESC * m n1 n2: bit image of columns dot columns (0 to 65535), m the
/// density of the current char_size.
void send_bit_image_header(Job& job, int columns);
/// Feeds the paper by amount/180 inch (ESC 3 n, CR LF) and adds amount to
/// page_y. An amount above 255 is fed in one-inch steps and a last step of
/// at most 255; a negative amount feeds nothing.
void line_feed(Job& job, std::int64_t amount);
/// FF: ends the page.
void form_feed(Job& job);
/// Sends the line in line_bitmap, one band per 24 dots of the current size,
/// each followed by a 24/180 inch feed; then readies the next line:
/// dot_column 0, a pending left margin applied, the line geometry recomputed.
void send_line(Job& job);

}  // namespace morvin24
