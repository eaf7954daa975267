// Splitting a printer byte stream into commands.
//
// The reader knows the shape of the commands -- how many parameter bytes
// follow, how long a bit image is -- but not what they do on a particular
// printer: that is the interpreter's business (stream_interpreter.cpp). So
// the stream can be split before the printer is known, and a command that is
// not drawn is still skipped whole, keeping the reader in step with the
// stream.
#pragma once

#include <cstdint>

#include "byte_source.h"

namespace prnview {

// Control bytes and ESC command bytes, each named once with its unit.
inline constexpr int escape_byte = 0x1B;           ///< ESC, starts a command
inline constexpr int carriage_return_byte = 0x0D;  ///< CR: head to the left edge
inline constexpr int line_feed_byte = 0x0A;        ///< LF: paper up by the line spacing
inline constexpr int form_feed_byte = 0x0C;        ///< FF: paper to the next top of form
inline constexpr int esc_bit_image = '*';          ///< ESC * m n1 n2: bit image in mode m
inline constexpr int esc_bit_image_60 = 'K';       ///< ESC K n1 n2: 8-dot bit image, 60 dpi
inline constexpr int esc_bit_image_120 = 'L';      ///< ESC L n1 n2: 8-dot bit image, 120 dpi
inline constexpr int esc_bit_image_120_fast = 'Y'; ///< ESC Y n1 n2: 8-dot bit image, 120 dpi, double speed
inline constexpr int esc_bit_image_240 = 'Z';      ///< ESC Z n1 n2: 8-dot bit image, 240 dpi
inline constexpr int esc_bit_image_9_dot = '^';    ///< ESC ^ m n1 n2: 9-dot bit image, 2 bytes a column
inline constexpr int esc_line_spacing = '3';       ///< ESC 3 n: line spacing n/180 (24-pin) or n/216 inch (9-pin)
inline constexpr int esc_line_spacing_72 = 'A';    ///< ESC A n: line spacing n/72 inch (9-pin)
inline constexpr int esc_line_spacing_6 = '2';     ///< ESC 2: 1/6 inch, or the ESC A spacing in IBM mode
inline constexpr int esc_paper_feed = 'J';         ///< ESC J n: paper up by n/180 (24-pin) or n/216 inch (9-pin), head stays
inline constexpr int esc_initialize = '@';         ///< ESC @: the printer's settings back to those at power-on
inline constexpr int esc_form_length = 'C';        ///< ESC C n: form length n lines; ESC C NUL n: n inches

/// What one command of the stream is.
enum class CommandKind {
    carriage_return,   ///< CR
    line_feed,         ///< LF
    form_feed,         ///< FF
    bit_image,         ///< ESC * m n1 n2, ESC K/L/Y/Z n1 n2 or ESC ^ m n1 n2; the
                       ///< column bytes follow in the source, unread
    line_spacing,      ///< ESC 3 n
    line_spacing_72,   ///< ESC A n
    line_spacing_6,    ///< ESC 2
    paper_feed,        ///< ESC J n
    initialize,        ///< ESC @
    form_length_lines,   ///< ESC C n: n lines of the current line spacing
    form_length_inches,  ///< ESC C NUL n: n inches
    other_command,     ///< any other ESC sequence, its known parameters skipped
    control_code,      ///< a control byte that moves nothing (0x00-0x1F, 0x7F)
    text,              ///< a character byte outside any command
    cut_short,         ///< the stream ended inside a command
    end,               ///< the end of the stream
};

/// One command as read from the stream.
struct PrinterCommand {
    CommandKind kind = CommandKind::end;
    std::int64_t offset = 0;  ///< offset of its first byte in the stream
    int code = 0;             ///< ESC sequences: the byte after ESC; others: the byte
    int parameter = 0;        ///< ESC 3 / ESC A / ESC J / ESC C: n; ESC * and ESC ^: m; ESC K/L/Y/Z: -1
    int columns = 0;          ///< bit image: dot columns, n1 + 256 x n2
    int bytes_per_column = 0; ///< bit image: column bytes (1, 2, 3 or 6)
};

/// Reads the next command. A bit image leaves its columns x bytes_per_column
/// data bytes in the source for the caller. cut_short carries the offset of
/// the unfinished command and its code (ESC itself when the stream ends right
/// after ESC).
PrinterCommand read_command(ByteSource& source);

}  // namespace prnview
