// Layout commands written into the text between backslashes.
#include <cstdint>
#include <optional>
#include <string_view>

#include "job.h"

namespace morvin24 {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/*
 * The number after a word with "=": white space skipped, an optional sign,
 * then at least one digit; bytes after the digits are ignored. Nothing when
 * there are no digits, or when the number does not fit in 16 bits (a value
 * the layout cannot take is refused, not cut down to its low bits).
 */
std::optional<int> read_argument(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

// The left margin the next line will have.
int next_left_margin(const Settings& s) {
    return s.pending_left_margin > 0 ? s.pending_left_margin : s.left_margin;
}

common::CommandStep align_left(Job& job) {
    Settings& s = job.settings;
    const int cell = job.size().cell_dots;
    const int k = (job.dot_column + cell - 1) / cell;
    // A margin that would leave the next line no room is refused.
    if (!leaves_room(s.paper_width, k + s.left_margin, s.right_margin)) return common::CommandStep::not_a_command;
    s.pending_left_margin = k + s.left_margin;
    job.dot_column = k * cell;
    return common::CommandStep::carried_out;
}

/*
 * Each command with a number first checks that the layout can take it: a
 * separation the paper cannot be fed by (negative), a size other than 0 or
 * 1 or one whose line the page cannot hold, a margin that is negative or
 * leaves a line no room for one character, is not a command, and its text
 * is printed as it stands. So no command can stop the text from being used
 * up.
 */
common::CommandStep set_with_argument(Job& job, std::string_view word, int n) {
    using common::CommandStep;
    Settings& s = job.settings;
    if (word == common::line_separation_word) {
        if (n < 0) return CommandStep::not_a_command;
        s.line_separation = n;
        job.line_separation_units = std::int64_t{line_separation_unit} * n;
    } else if (word == common::page_number_word) {
        s.page_numbering = n >= 0;
        if (n >= 0) job.page_number = n;
    } else if (word == common::char_size_word) {
        if (n != 0 && n != 1) return CommandStep::not_a_command;
        if (job.page_length_units < std::int64_t{8} * char_size_table[n].byte_rows) return CommandStep::not_a_command;
        job.char_size = static_cast<CharSize>(n);
        recompute_line_geometry(job);
    } else if (word == common::left_margin_word) {
        if (!leaves_room(s.paper_width, n, s.right_margin)) return CommandStep::not_a_command;
        s.left_margin = n;
        if (job.dot_column == 0) recompute_line_geometry(job);
    } else if (word == common::right_margin_word) {
        if (!leaves_room(s.paper_width, s.left_margin, n) || !leaves_room(s.paper_width, next_left_margin(s), n))
            return CommandStep::not_a_command;
        s.right_margin = n;
        const int w = job.size().cell_dots * (s.paper_width - s.left_margin - s.right_margin);
        if (job.dot_column < w) job.line_width_dots = w;
    }
    return CommandStep::carried_out;
}

/*
 * Carries out the command in command_text (the bytes between the
 * backslashes). The words are tried in order; the first whose bytes begin
 * the text is the command, and the page break and left align take no "=":
 * whatever follows them is ignored.
 */
common::CommandStep run_embedded_command(Job& job, std::string_view command_text) {
    if (command_text.starts_with(common::page_break_word)) return common::CommandStep::page_break;
    if (command_text.starts_with(common::align_left_word)) return align_left(job);
    for (std::string_view word : {common::line_separation_word, common::page_number_word, common::char_size_word,
                                  common::left_margin_word, common::right_margin_word}) {
        if (!command_text.starts_with(word)) continue;
        std::optional<int> n = read_argument(command_text.substr(word.size()));
        if (!n) return common::CommandStep::not_a_command;
        return set_with_argument(job, word, *n);
    }
    return common::CommandStep::not_a_command;
}

}  // namespace

common::CommandStep run_embedded_command_step(Job& job) {
    return common::embedded_command_step(*job.input_file,
                                         [&job](std::string_view text) { return run_embedded_command(job, text); });
}

}  // namespace morvin24
