// Matching command-line options by fixed strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"

namespace common {

/// True when text equals word, letters compared without case.
bool equals_ignoring_case(std::string_view text, std::string_view word);
/// True when text begins with prefix, letters compared without case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

/// A decimal number read as the standard conversion reads it.
struct DecimalValue {
    std::int64_t value = 0;  ///< the number, held at +-2^40 when longer
    bool fits_16_bits = true;  ///< value lies in -32768..32767
    bool whole_number = false; ///< the text is that number and nothing else
};

/// Reads the decimal number at the start of text: blanks and tabs skipped,
/// one optional sign, digits up to the first other character; no digits
/// give 0.
DecimalValue read_decimal(std::string_view text);

/*
 * One line on standard error when an "=" option's value is not taken as
 * written, naming the option and the value used: "/w=200: out of range (1 to
 * 132), so 80 is used". value is what followed the option's prefix (nothing
 * for a bare prefix), low and high the values the option takes as they
 * stand, used the setting's value now. Says nothing for a number in range.
 */
void say_value_used(Platform& platform, const std::string& argument, const std::optional<DecimalValue>& value,
                    std::int64_t low, std::int64_t high, std::int64_t used);

}  // namespace common
