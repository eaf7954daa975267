// The one place that knows text encodings.
//
// Every program reads its text through open_text(). Whatever the encoding,
// the line readers then see GB2312 bytes for every character that has a
// GB2312 code, ASCII as itself, and a wide character (platform.h) for every
// other character, so a UTF-8 text prints exactly as its GB2312 form does.
//
// Internally the decoded text is a byte stream of its own: ASCII and GB2312
// pairs as they are, and each other character as 0x80 followed by its code
// point in three bytes of seven bits, each with bit 7 set (so no byte of it
// is a line end). BufferedTextStream turns those four bytes into one value.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"

namespace common {

/// How the bytes of a text are read.
enum class Encoding {
    automatic,  ///< UTF-8 when the text is valid UTF-8 with a multi-byte character, else GB2312
    gb2312,     ///< bytes as they are: GB2312 pairs and ASCII
    utf8,       ///< UTF-8; a leading byte-order mark is skipped
    gbk,        ///< GBK: GB2312 and its two-byte extensions
    gb18030,    ///< GB18030: GBK and four-byte sequences for all of Unicode
};

/// The encoding a name stands for, letter case ignored: "auto", "utf8" or
/// "utf-8", "gb2312", "gbk" or "cp936", "gb18030". Nothing for other names.
std::optional<Encoding> encoding_named(std::string_view name);

/// The names encoding_named() takes, for messages and help texts.
inline constexpr const char* encoding_names = "auto, utf8, gb2312, gbk or gb18030";

/// The option that names the encoding, as "/enc=utf8"; letter case ignored.
inline constexpr std::string_view encoding_option = "/enc=";

/// Takes the encoding from an "/enc=" argument (null: none was given, the
/// encoding stays). An unknown name is refused with one report; false then.
bool read_encoding_option(const std::string* argument, Platform& platform, Encoding& encoding);

/*
 * Opens the text at path ("-": standard input) for a line reader. With
 * Encoding::automatic a file is read whole first to tell UTF-8 from GB2312;
 * text from a pipe is judged at its first byte beyond ASCII, on the 64 KiB
 * that follow. A text read as GB2312 is delivered byte for byte, exactly as
 * it always was. Null, with reason set, when the text cannot be opened.
 */
std::unique_ptr<TextStream> open_text(Platform& platform, const std::string& path, Encoding encoding,
                                      std::string& reason);

/// The encoding automatic detection gives a whole text: utf8 when it is
/// valid UTF-8 and holds a character of more than one byte, else gb2312.
Encoding detect_encoding(std::string_view text);

/// A decoded view of a raw source (for Encoding::utf8, gbk, gb18030, or
/// automatic on a streamed source), in the internal form described above.
std::unique_ptr<BinaryFile> decoding_source(std::unique_ptr<BinaryFile> raw, Encoding encoding);

}  // namespace common
