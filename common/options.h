// Matching command-line options by fixed strings.
#pragma once

#include <cstdint>
#include <string_view>

namespace common {

/// True when text equals word, letters compared without case.
bool equals_ignoring_case(std::string_view text, std::string_view word);
/// True when text begins with prefix, letters compared without case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

/// A decimal number read as the standard conversion reads it.
struct DecimalValue {
    std::int64_t value = 0;  ///< the number, held at +-2^40 when longer
    bool fits_16_bits = true;  ///< value lies in -32768..32767
};

/// Reads the decimal number at the start of text: blanks and tabs skipped,
/// one optional sign, digits up to the first other character; no digits
/// give 0.
DecimalValue read_decimal(std::string_view text);

}  // namespace common
