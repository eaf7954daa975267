// Layout commands written into the text between backslashes.
#pragma once

#include <string_view>

#include "job.h"

namespace morvin24 {

/// Results of run_embedded_command.
inline constexpr int command_page_break = 12;  ///< end the page here
inline constexpr int command_done = 1;         ///< carried out
inline constexpr int not_a_command = -1;       ///< print the text instead

/// Most bytes that may stand between the two backslashes of a command.
inline constexpr int longest_command_text = 23;

/// How the embedded-command step ended.
enum class CommandStep {
    page_break,     ///< a page-break command was read
    carried_out,    ///< a command was carried out; reading goes on after it
    not_a_command,  ///< reading is back just after the backslash
};

/// Run by read_line right after it read a backslash: reads the command text
/// up to the closing backslash and carries it out.
CommandStep run_embedded_command_step(Job& job);

/// Carries out the command in command_text (the bytes between the
/// backslashes). Returns command_page_break, command_done or not_a_command.
int run_embedded_command(Job& job, std::string_view command_text);

}  // namespace morvin24
