// Embedded commands: the text between two backslashes.
#include <string_view>

#include "job.h"

namespace morvin9 {

namespace {

/// What a command word does in this program.
enum class CommandKind {
    page_break,     ///< ends the page
    dropped,        ///< recognised and removed from the print
    dropped_value,  ///< the same, but only with a number after the word
};

struct CommandWord {
    std::string_view word;  // GB2312 word and "=", 5 bytes
    CommandKind kind;
};

// Compared in this order over exactly 5 bytes. The words other than the
// page break change the layout in the 24-pin program; here they are only
// taken out of the print. The page break and the left align, which that
// program takes without "=", want it here.
constexpr CommandWord command_words[] = {
    {"\xB7\xD6\xD2\xB3=", CommandKind::page_break},   // page break
    {"\xD7\xF3\xC6\xEB=", CommandKind::dropped},      // left align
    {common::line_separation_word, CommandKind::dropped_value},
    {common::page_number_word, CommandKind::dropped_value},
    {common::char_size_word, CommandKind::dropped_value},
    {common::left_margin_word, CommandKind::dropped_value},
    {common::right_margin_word, CommandKind::dropped_value},
};
static_assert(command_words[0].word.starts_with(common::page_break_word));
static_assert(command_words[1].word.starts_with(common::align_left_word));

constexpr std::size_t word_length = 5;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

/// True when text begins with a decimal integer: blanks, a sign, a digit.
bool starts_with_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

/*
 * Judges the bytes between two backslashes. Only the first 5 bytes name
 * the command; whatever follows the number up to the closing backslash is
 * ignored, and the number itself is not used. A text shorter than 5 bytes
 * is no command.
 */
common::CommandStep run_embedded_command(std::string_view command_text) {
    if (command_text.size() < word_length) return common::CommandStep::not_a_command;
    std::string_view head = command_text.substr(0, word_length);
    for (const CommandWord& w : command_words) {
        if (head != w.word) continue;
        switch (w.kind) {
        case CommandKind::page_break:
            return common::CommandStep::page_break;
        case CommandKind::dropped:
            return common::CommandStep::carried_out;
        case CommandKind::dropped_value:
            return starts_with_number(command_text.substr(word_length)) ? common::CommandStep::carried_out
                                                                         : common::CommandStep::not_a_command;
        }
    }
    return common::CommandStep::not_a_command;
}

}  // namespace

common::CommandStep run_embedded_command_step(Job& job) {
    return common::embedded_command_step(*job.input_file, run_embedded_command);
}

}  // namespace morvin9
