#include "command_reader.h"

namespace prnview {

namespace {

/// Parameter bytes after ESC code for the common ESC/P commands that this
/// viewer does not draw, so that they are skipped whole; -1 when the length is
/// not known (only ESC and the code are then skipped) and -2 for the commands
/// whose parameters run to a NUL (tab stops and the vertical format unit).
int escape_parameter_count(int code) {
    switch (code) {
    case '0': case '1': case '4': case '5': case '6': case '7':
    case '8': case '9': case '<': case 'E': case 'F': case 'G': case 'H':
    case 'M': case 'P': case 'O': case 'T': case 'g': case '#': case '=':
    case '>':
        return 0;
    case 'j': case 'N': case 'Q': case 'l': case '!': case '-':
    case 'W': case 'x': case 'k': case 't': case 'p': case 'w': case 'S':
    case 'U': case 'R': case 'a': case 'I': case 'i': case 's': case 'm':
    case '+': case '/': case '%': case 'r': case 'e':
        return 1;
    case '\\': case '$': case 'f': case '?':
        return 2;
    case 'B': case 'D': case 'b':
        return -2;
    default:
        return -1;
    }
}

/// The longest NUL-ended parameter list skipped (ESC B takes 16 stops + NUL).
constexpr int longest_stop_list = 40;

/// Reads count bytes into nothing; false when the stream ends first.
bool skip(ByteSource& source, int count) {
    for (int i = 0; i < count; ++i)
        if (source.get() < 0) return false;
    return true;
}

/// Reads n1 n2 (and, with a mode byte, m before them) into the command.
bool read_bit_image_header(ByteSource& source, PrinterCommand& command, bool with_mode) {
    command.parameter = -1;
    if (with_mode) {
        command.parameter = source.get();
        if (command.parameter < 0) return false;
    }
    int low = source.get();
    int high = low < 0 ? -1 : source.get();
    if (high < 0) return false;
    command.columns = low + 256 * high;
    command.kind = CommandKind::bit_image;
    return true;
}

/// Bytes per column of ESC * mode m: 8-dot modes below 32, 24-dot modes from
/// 32, 48-dot modes from 64 (the ESC/P numbering, also for modes that no
/// printer here draws, so that their data is skipped whole).
int star_bytes_per_column(int mode) {
    if (mode < 32) return 1;
    if (mode < 64) return 3;
    return 6;
}

PrinterCommand read_escape(ByteSource& source, PrinterCommand command) {
    int code = source.get();
    if (code < 0) {
        command.kind = CommandKind::cut_short;
        return command;
    }
    command.code = code;
    bool complete = true;
    switch (code) {
    case esc_bit_image:
        complete = read_bit_image_header(source, command, true);
        command.bytes_per_column = star_bytes_per_column(command.parameter);
        break;
    case esc_bit_image_60: case esc_bit_image_120: case esc_bit_image_120_fast: case esc_bit_image_240:
        complete = read_bit_image_header(source, command, false);
        command.bytes_per_column = 1;
        break;
    case esc_bit_image_9_dot:
        complete = read_bit_image_header(source, command, true);
        command.bytes_per_column = 2;
        break;
    case esc_line_spacing:
    case esc_line_spacing_72:
    case esc_paper_feed:
        command.parameter = source.get();
        complete = command.parameter >= 0;
        command.kind = code == esc_line_spacing      ? CommandKind::line_spacing
                       : code == esc_line_spacing_72 ? CommandKind::line_spacing_72
                                                     : CommandKind::paper_feed;
        break;
    case esc_line_spacing_6:
        command.kind = CommandKind::line_spacing_6;
        break;
    case esc_initialize:
        command.kind = CommandKind::initialize;
        break;
    case esc_form_length: {  // ESC C n, or ESC C NUL n (form length in inches)
        int n = source.get();
        command.kind = CommandKind::form_length_lines;
        if (n == 0) {
            n = source.get();
            command.kind = CommandKind::form_length_inches;
        }
        command.parameter = n;
        complete = n >= 0;
        break;
    }
    case '(': {  // ESC ( c nL nH, then nL + 256 nH bytes
        int kind = source.get();
        int low = kind < 0 ? -1 : source.get();
        int high = low < 0 ? -1 : source.get();
        complete = high >= 0 && skip(source, low + 256 * high);
        command.kind = CommandKind::other_command;
        break;
    }
    default: {
        command.kind = CommandKind::other_command;
        int count = escape_parameter_count(code);
        if (count == -2) {
            complete = false;
            for (int i = 0; i < longest_stop_list; ++i) {
                int b = source.get();
                if (b < 0) break;
                if (b == 0 || i + 1 == longest_stop_list) {
                    complete = true;
                    break;
                }
            }
        } else if (count > 0) {
            complete = skip(source, count);
        }
        break;
    }
    }
    if (!complete) command.kind = CommandKind::cut_short;
    return command;
}

}  // namespace

PrinterCommand read_command(ByteSource& source) {
    PrinterCommand command;
    command.offset = source.offset();
    int byte = source.get();
    if (byte < 0) return command;  // end
    command.code = byte;
    switch (byte) {
    case carriage_return_byte: command.kind = CommandKind::carriage_return; return command;
    case line_feed_byte: command.kind = CommandKind::line_feed; return command;
    case form_feed_byte: command.kind = CommandKind::form_feed; return command;
    case escape_byte: command.code = escape_byte; return read_escape(source, command);
    default: break;
    }
    command.kind = (byte < 0x20 || byte == 0x7F) ? CommandKind::control_code : CommandKind::text;
    return command;
}

}  // namespace prnview
