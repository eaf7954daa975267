/*
 * Compares option words with ASCII case folding and reads decimal numbers as a standard conversion
 * does. It keeps enough detail for say_value_used to tell a missing, malformed or out-of-range
 * value apart.
 */
#include "options.h"

namespace common {

namespace {
// Folds only A to Z, so every other byte compares as it is.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr std::int64_t value_cap = std::int64_t{1} << 40;
}  // namespace

bool equals_ignoring_case(std::string_view text, std::string_view word) {
    return text.size() == word.size() && starts_with_ignoring_case(text, word);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i])) return false;
    return true;
}

DecimalValue read_decimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    const std::size_t digits = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding at 2^40 keeps value * 10 far inside int64 however many digits follow, and such a
        // value still fails fits_16_bits.
        if (value > value_cap) value = value_cap;
    }
    if (negative) value = -value;
    // whole_number needs at least one digit and nothing after the digits: "7" is whole, while
    // "7x", " 7 " and "-" are not.
    return {value, value >= -32768 && value <= 32767, i > digits && i == text.size()};
}

void say_value_used(Platform& platform, const std::string& argument, const std::optional<DecimalValue>& value,
                    std::int64_t low, std::int64_t high, std::int64_t used) {
    std::string why;
    // The checks run in this order, so a bare prefix says "no number" and "7x" says "not a number"
    // before any range is checked.
    if (!value)
        why = "no number";
    else if (!value->whole_number)
        why = "not a number";
    else if (value->value < low || value->value > high)
        why = "out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    else
        return;
    platform.report(argument + ": " + why + ", so " + std::to_string(used) + " is used");
}

}  // namespace common
