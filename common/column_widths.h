// How many columns a character of a Unicode text takes.
//
// Text made on a screen was laid out in the columns a terminal gives each
// character: two for East Asian Wide and Fullwidth, none for a combining
// mark, one for the rest. The ambiguous class (box drawing, Greek,
// Cyrillic, accented Latin and pinyin, curly quotes, the dash and the
// ellipsis) is the hard part: terminals in CJK settings and GB2312 text
// give it two columns, glibc and most Linux tools one. One function gives
// the columns, with the convention for the ambiguous class as its argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

class Platform;

/// The choice for ambiguous characters, as "/aw=" names it.
enum class AmbiguousWidth {
    automatic,  ///< "/aw=auto": chosen for each text by choose_ambiguous_rule()
    narrow,     ///< "/aw=1": one column, as glibc and Linux tools
    wide,       ///< "/aw=2": two columns, as GB2312 and CJK terminals
};

/// The convention in force for one text.
enum class AmbiguousRule {
    narrow,          ///< every ambiguous character takes one column
    wide,            ///< every ambiguous character takes two columns
    letters_narrow,  ///< letters one column, punctuation and symbols two, as Chinese typography sets them
};

/// The option that sets it, as "/aw=2"; letter case ignored.
inline constexpr std::string_view ambiguous_width_option = "/aw=";

/// The choice an "/aw=" value names: "auto", "1" or "2". Nothing for others.
std::optional<AmbiguousWidth> ambiguous_width_named(std::string_view value);

/// Takes the choice from an "/aw=" argument (null: none was given, the
/// choice stays). An unknown value is refused with one report, as an
/// unknown "/enc=" name is; false then.
bool read_ambiguous_width_option(const std::string* argument, Platform& platform, AmbiguousWidth& choice);

/// Columns of a character under a rule: 0, 1 or 2. ASCII control
/// characters and the tab are given 1; the caller lays them out itself.
int columns(char32_t c, AmbiguousRule rule);

/*
 * The rule for a text of which sample is the beginning (its first part, as
 * the encoding is judged on). When lines of box drawing stand in it, the
 * convention under which their vertical strokes line up from line to line
 * is taken for every ambiguous character; otherwise letters are narrow and
 * the rest wide.
 */
AmbiguousRule choose_ambiguous_rule(std::u32string_view sample);

/// The rule for a choice, with sample for the automatic one.
inline AmbiguousRule ambiguous_rule(AmbiguousWidth choice, std::u32string_view sample) {
    switch (choice) {
    case AmbiguousWidth::narrow:
        return AmbiguousRule::narrow;
    case AmbiguousWidth::wide:
        return AmbiguousRule::wide;
    case AmbiguousWidth::automatic:
        break;
    }
    return choose_ambiguous_rule(sample);
}

}  // namespace common
