#include "embedded_commands.h"

#include <cstdint>
#include <optional>

namespace morvin24 {

namespace {

constexpr int backslash = 0x5C;

// The command words, in the order they are tried (GB2312 bytes).
constexpr std::string_view page_break_word = "\xB7\xD6\xD2\xB3";               // 分页
constexpr std::string_view align_left_word = "\xD7\xF3\xC6\xEB";               // 左齐
constexpr std::string_view line_separation_word = "\xD0\xD0\xBE\xE0\x3D";      // 行距=
constexpr std::string_view page_number_word = "\xD2\xB3\xCA\xFD\x3D";          // 页数=
constexpr std::string_view char_size_word = "\xD7\xD6\xBA\xC5\x3D";            // 字号=
constexpr std::string_view left_margin_word = "\xD7\xF3\xBF\xD5\x3D";          // 左空=
constexpr std::string_view right_margin_word = "\xD3\xD2\xBF\xD5\x3D";         // 右空=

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

int align_left(Job& job) {
    Settings& s = job.settings;
    const int cell = job.size().cell_dots;
    const int k = (job.dot_column + cell - 1) / cell;
    // A margin that would leave the next line no room is refused.
    if (!leaves_room(s.paper_width, k + s.left_margin, s.right_margin)) return not_a_command;
    s.pending_left_margin = k + s.left_margin;
    job.dot_column = k * cell;
    return command_done;
}

/*
 * Each command with a number first checks that the layout can take it: a
 * separation the paper cannot be fed by (negative), a size other than 0 or
 * 1 or one whose line the page cannot hold, a margin that is negative or
 * leaves a line no room for one character, is not a command, and its text
 * is printed as it stands. So no command can stop the text from being used
 * up.
 */
int set_with_argument(Job& job, std::string_view word, int n) {
    Settings& s = job.settings;
    if (word == line_separation_word) {
        if (n < 0) return not_a_command;
        s.line_separation = n;
        job.line_separation_units = std::int64_t{line_separation_unit} * n;
    } else if (word == page_number_word) {
        s.page_numbering = n >= 0;
        if (n >= 0) job.page_number = n;
    } else if (word == char_size_word) {
        if (n != 0 && n != 1) return not_a_command;
        if (job.page_length_units < std::int64_t{8} * char_size_table[n].byte_rows) return not_a_command;
        job.char_size = static_cast<CharSize>(n);
        recompute_line_geometry(job);
    } else if (word == left_margin_word) {
        if (!leaves_room(s.paper_width, n, s.right_margin)) return not_a_command;
        s.left_margin = n;
        if (job.dot_column == 0) recompute_line_geometry(job);
    } else if (word == right_margin_word) {
        if (!leaves_room(s.paper_width, s.left_margin, n) || !leaves_room(s.paper_width, next_left_margin(s), n))
            return not_a_command;
        s.right_margin = n;
        const int w = job.size().cell_dots * (s.paper_width - s.left_margin - s.right_margin);
        if (job.dot_column < w) job.line_width_dots = w;
    }
    return command_done;
}

}  // namespace

int run_embedded_command(Job& job, std::string_view command_text) {
    if (command_text.starts_with(page_break_word)) return command_page_break;
    if (command_text.starts_with(align_left_word)) return align_left(job);
    for (std::string_view word : {line_separation_word, page_number_word, char_size_word, left_margin_word,
                                  right_margin_word}) {
        if (!command_text.starts_with(word)) continue;
        std::optional<int> n = read_argument(command_text.substr(word.size()));
        if (!n) return not_a_command;
        return set_with_argument(job, word, *n);
    }
    return not_a_command;
}

/*
 * The command text runs to the next backslash. With more than 23 bytes
 * before it, or the end of the text first, the opening backslash is an
 * ordinary character: the reading position goes back to just after it.
 */
CommandStep run_embedded_command_step(Job& job) {
    common::TextStream& in = *job.input_file;
    const std::int64_t saved = in.tell();
    std::string command_text;
    bool closed = false;
    while (command_text.size() <= longest_command_text) {
        int c = in.get();
        if (c < 0) break;
        if (c == backslash) {
            closed = true;
            break;
        }
        common::append_unit(command_text, c);
    }
    if (closed && command_text.size() <= longest_command_text) {
        int result = run_embedded_command(job, command_text);
        if (result == command_page_break) return CommandStep::page_break;
        if (result == command_done) return CommandStep::carried_out;
    }
    in.seek(saved);
    return CommandStep::not_a_command;
}

}  // namespace morvin24
