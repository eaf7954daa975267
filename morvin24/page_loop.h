// Pages: lines until the page is full, then the foot and the form feed.
#pragma once

#include <cstdint>

#include "job.h"

namespace morvin24 {

/// Closing line spacing sent once the job is done, in 1/180 inch.
inline constexpr int closing_line_spacing = 36;

/// Prints the whole text page by page. Returns 0 when the text is done,
/// common::failure_status when Esc was pressed (nothing more is sent) or
/// the printer failed. What was sent is handed to the platform either way.
int page_loop(Job& job);

/// Draws "(n)" at the normal size from the middle of the paper width and
/// sends it as one line. n counts on past 32767.
void print_page_number(Job& job, std::int64_t n);

}  // namespace morvin24
