// Font files whose every record is recognisable, so a wrong record shows.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

/// Byte i of synthetic glyph record g: differs between any two records and
/// is never the same for all bytes of one record.
std::uint8_t synthetic_byte(int record, int byte);

/// The 72-byte record g of a synthetic 24-dot font.
std::string synthetic_record24(int record);
/// The 32-byte record g of a synthetic 16-dot font.
std::string synthetic_record16(int record);

/// A synthetic ziku24.1: records 0 to 4417 (318096 bytes).
std::string synthetic_ziku24_1();
/// A synthetic ziku24.2: records 4418 to 7425 (216576 bytes).
std::string synthetic_ziku24_2();
/// A synthetic ziku: records 0 to 7425 of 32 bytes (237632 bytes).
std::string synthetic_ziku();

}  // namespace testing_support
