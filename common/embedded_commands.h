// What morvin24 and morvin9 share of the commands a text may hold between
// two backslashes: the command words, the longest command text, and how a
// command text is read. What each command does is each program's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform.h"

namespace common {

/// How the embedded-command step, run by read_line right after it read a
/// backslash, ended.
enum class CommandStep {
    page_break,     ///< a page-break command: the page ends here
    carried_out,    ///< a command was taken; reading goes on after its closing backslash
    not_a_command,  ///< reading is back just after the backslash, which prints as a character
};

/// Most bytes that may stand between the two backslashes of a command.
inline constexpr std::size_t longest_command_text = 23;

// The command words, GB2312 bytes, in the order they are tried. morvin24
// takes the first two without their "="; morvin9 wants it after all seven.
inline constexpr std::string_view page_break_word = "\xB7\xD6\xD2\xB3";            // 分页
inline constexpr std::string_view align_left_word = "\xD7\xF3\xC6\xEB";            // 左齐
inline constexpr std::string_view line_separation_word = "\xD0\xD0\xBE\xE0=";      // 行距=
inline constexpr std::string_view page_number_word = "\xD2\xB3\xCA\xFD=";          // 页数=
inline constexpr std::string_view char_size_word = "\xD7\xD6\xBA\xC5=";            // 字号=
inline constexpr std::string_view left_margin_word = "\xD7\xF3\xBF\xD5=";          // 左空=
inline constexpr std::string_view right_margin_word = "\xD3\xD2\xBF\xD5=";         // 右空=

/*
 * Reads the command text after an opening backslash, up to the closing one
 * (which is used up and not part of it). False when more than
 * longest_command_text bytes come first, or the end of the text: the
 * backslash is then an ordinary character, and the caller puts the reading
 * position back just after it.
 */
bool read_command_text(TextStream& text, std::string& command_text);

/*
 * The embedded-command step, run by read_line right after it read a
 * backslash: reads the command text and hands it to run, the program's
 * run_embedded_command. When the text is too long, runs into the end of the
 * text, or is no command, the reading position goes back to just after the
 * backslash, which is then an ordinary character.
 */
template <class Run>
CommandStep embedded_command_step(TextStream& text, Run run) {
    const std::int64_t after_backslash = text.tell();
    std::string command_text;
    if (read_command_text(text, command_text)) {
        const CommandStep step = run(std::string_view(command_text));
        if (step != CommandStep::not_a_command) return step;
    }
    text.seek(after_backslash);
    return CommandStep::not_a_command;
}

}  // namespace common
