// Making ziku16, the printer-column font, from ziku, the row font.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

namespace morvin9 {

/// Name under which ziku16 is written before it is complete; renamed to
/// ziku16 only once every byte is on disk.
inline constexpr const char* ziku16_work_name = "ziku16.new";

/// Turns one 32-byte ziku record (16 rows of 2 bytes, bit 7 the leftmost
/// dot) into a ziku16 record (16 columns of 2 bytes: the upper band byte of
/// rows 0 to 7, then the lower band byte of rows 8 to 15, bit 7 the top dot).
void convert_record(const std::uint8_t* ziku_record, std::uint8_t* ziku16_record);

/// Writes prefix + "ziku16" from prefix + "ziku" (prefix empty or ending in
/// '/'). True when the whole file was made; otherwise one message has been
/// printed, no ziku16 was left behind, and the caller ends with 255.
bool make_ziku16(common::Platform& platform, const std::string& prefix);

}  // namespace morvin9
