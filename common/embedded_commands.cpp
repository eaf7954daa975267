/*
 * Collects a command's text up to its closing backslash, giving up when it grows too long.
 */
#include "embedded_commands.h"

namespace common {

namespace {
constexpr int backslash = 0x5C;
}  // namespace

bool read_command_text(TextStream& text, std::string& command_text) {
    command_text.clear();
    // At 23 bytes one more read may still close it.
    while (command_text.size() <= longest_command_text) {
        const int c = text.get();
        if (c < 0) return false;
        if (c == backslash) return true;
        append_unit(command_text, c);
    }
    return false;
}

}  // namespace common
