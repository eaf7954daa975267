// Turning the text into print lines, with whole-word wrapping.
#pragma once

#include "job.h"

namespace morvin24 {

/// Results of read_line.
inline constexpr int line_ended = 10;  ///< the line is full, ended, or the text ended
inline constexpr int page_break = 12;  ///< a page-break command was read

/// Word characters measured ahead of the current one, at most.
inline constexpr int longest_lookahead = 50;

/// Reads the next print line into a cleared line_bitmap, its width left in
/// dot_column. Returns line_ended (more_text is false once the end of the
/// text was read) or page_break (with dot_column 0: what was drawn before
/// the command is dropped). Every call that returns line_ended on a line
/// that holds nothing yet uses up at least one byte of the text.
int read_line(Job& job);

}  // namespace morvin24
