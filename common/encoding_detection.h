// Telling the encoding of a text from its bytes (Encoding::automatic).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encodings.h"
#include "platform.h"

namespace common {

/// Bytes after the first byte beyond ASCII that decide the encoding of a
/// streamed text.
inline constexpr std::size_t detection_window_bytes = 64 * 1024;

/// The encoding automatic detection gives a whole text: utf8 when it is
/// valid UTF-8 and holds a character of more than one byte, else gb2312.
Encoding detect_encoding(std::string_view text);

/// The same for a whole file, read a block at a time. A read error leaves
/// the text to GB2312: the stream meets the same error and reports it.
Encoding detect_file_encoding(BinaryFile& file);

/// The encoding of a streamed text, judged on the window of bytes from its
/// first byte beyond ASCII on (at_end: the text ends within them).
Encoding detect_window_encoding(const std::uint8_t* window, std::size_t n, bool at_end);

}  // namespace common
