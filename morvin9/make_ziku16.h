// Making ziku16, the printer-column font, from ziku, the row font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform.h"

namespace morvin9 {

/// Start of the name under which ziku16 is written before it is complete
/// ("ziku16.new." and six characters of its own for each run); renamed to
/// ziku16 only once every byte is on disk.
inline constexpr const char* ziku16_work_name_start = "ziku16.new.";

/// Turns one 32-byte ziku record (16 rows of 2 bytes, bit 7 the leftmost
/// dot) into a ziku16 record (16 columns of 2 bytes: the upper band byte of
/// rows 0 to 7, then the lower band byte of rows 8 to 15, bit 7 the top dot).
void convert_record(const std::uint8_t* ziku_record, std::uint8_t* ziku16_record);

/// How a making ended.
enum class MakeResult {
    made,            ///< this run wrote ziku16
    made_meanwhile,  ///< another run made ziku16 while this one worked; it is used as it is
    failed,          ///< one message printed, and nothing left behind
};

/// Writes ziku16 from source_prefix + "ziku" (prefixes empty or ending in
/// '/') into source_prefix, or, when no file can be created there, into
/// cache_prefix (created when missing; nullopt for none). made_in gets the
/// prefix of the directory that holds ziku16 when the result is not failed.
/// On failure the caller ends with 255.
MakeResult make_ziku16(common::Platform& platform, const std::string& source_prefix,
                       const std::optional<std::string>& cache_prefix, std::string& made_in);

}  // namespace morvin9
