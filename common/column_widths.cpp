#include "column_widths.h"

#include <algorithm>
#include <vector>

#include "box_drawing.h"
#include "options.h"
#include "platform.h"
#include "unicode_properties.h"

namespace common {

namespace {

constexpr char32_t tab = U'\t';
constexpr char32_t line_end = U'\n';
/// Tab stops of a terminal, every this many columns.
constexpr int terminal_tab_stop = 8;

/// Where the vertical strokes of one line fall, under either convention.
struct Strokes {
    std::vector<int> narrow;  ///< columns of the strokes with ambiguous characters one column wide
    std::vector<int> wide;    ///< the same with them two columns wide
};

/// The strokes of a line, in ascending columns; none for a line without
/// box drawing that reaches up or down.
Strokes strokes_of(std::u32string_view line) {
    Strokes s;
    int narrow = 0, wide = 0;
    for (char32_t c : line) {
        if (c == tab) {
            narrow += terminal_tab_stop - narrow % terminal_tab_stop;
            wide += terminal_tab_stop - wide % terminal_tab_stop;
            continue;
        }
        if (has_vertical_arm(c)) {
            s.narrow.push_back(narrow);
            s.wide.push_back(wide);
        }
        narrow += columns(c, AmbiguousRule::narrow);
        wide += columns(c, AmbiguousRule::wide);
    }
    return s;
}

/// How many of the strokes of one line have a stroke in the same column
/// on the next.
int matches(const std::vector<int>& line, const std::vector<int>& next) {
    int count = 0;
    for (int column : line)
        if (std::binary_search(next.begin(), next.end(), column)) ++count;
    return count;
}

}  // namespace

std::optional<AmbiguousWidth> ambiguous_width_named(std::string_view value) {
    if (equals_ignoring_case(value, "auto")) return AmbiguousWidth::automatic;
    if (value == "1") return AmbiguousWidth::narrow;
    if (value == "2") return AmbiguousWidth::wide;
    return std::nullopt;
}

bool read_ambiguous_width_option(const std::string* argument, Platform& platform, AmbiguousWidth& choice) {
    if (!argument) return true;
    const std::string_view value = std::string_view(*argument).substr(ambiguous_width_option.size());
    const std::optional<AmbiguousWidth> named = ambiguous_width_named(value);
    if (!named) {
        platform.report("unknown column width '" + std::string(value) + "' in " + *argument + ": use auto, 1 or 2");
        return false;
    }
    choice = *named;
    return true;
}

int columns(char32_t c, AmbiguousRule rule) {
    if (c < 0x80) return 1;
    switch (column_class(c)) {
    case ColumnClass::zero:
        return 0;
    case ColumnClass::narrow:
        return 1;
    case ColumnClass::wide:
        return 2;
    case ColumnClass::ambiguous:
        break;
    }
    switch (rule) {
    case AmbiguousRule::narrow:
        return 1;
    case AmbiguousRule::wide:
        return 2;
    case AmbiguousRule::letters_narrow:
        break;
    }
    return is_letter(c) ? 1 : 2;
}

/*
 * Each line with box drawing is laid out twice, once under each convention,
 * and the columns of its vertical strokes compared with those of the line
 * after it. A table drawn for one convention has its strokes one under the
 * other under that convention only, as soon as a cell holds anything but
 * box drawing and ASCII. When neither convention lines up more strokes
 * (a tree of one level, box drawing between ASCII alone), the Linux
 * convention wins: that is where such text comes from.
 */
AmbiguousRule choose_ambiguous_rule(std::u32string_view sample) {
    int narrow_matches = 0, wide_matches = 0;
    bool box_lines = false;
    Strokes previous;
    while (!sample.empty()) {
        const std::size_t end = std::min(sample.find(line_end), sample.size());
        Strokes line = strokes_of(sample.substr(0, end));
        sample.remove_prefix(std::min(end + 1, sample.size()));
        if (!line.narrow.empty()) box_lines = true;
        narrow_matches += matches(previous.narrow, line.narrow);
        wide_matches += matches(previous.wide, line.wide);
        previous = std::move(line);
    }
    if (!box_lines) return AmbiguousRule::letters_narrow;
    return wide_matches > narrow_matches ? AmbiguousRule::wide : AmbiguousRule::narrow;
}

}  // namespace common
