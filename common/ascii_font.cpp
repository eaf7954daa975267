// Placeholder until the table is generated from the source font.
#include "ascii_font.h"

namespace common {

const std::uint8_t ascii_font[95][ascii_glyph_rows] = {};

}  // namespace common
