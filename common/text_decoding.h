// The decoder: every text, whatever its encoding, as the line readers read it.
//
// Every program reads its text through open_text(). Whatever the encoding,
// the line readers then see GB2312 bytes for every character that has a
// GB2312 code, ASCII as itself, and a wide character (platform.h) for every
// other character, so a UTF-8 text prints exactly as its GB2312 form does.
// The decoded form the stream reads is described in decoded_text.h; the
// encodings themselves are listed in encodings.h, and how the automatic mode
// tells them apart in encoding_detection.h.
#pragma once

#include <memory>
#include <string>

#include "column_widths.h"
#include "encodings.h"
#include "platform.h"

namespace common {

/*
 * Opens the text at path ("-": standard input) for a line reader. With
 * Encoding::automatic the encoding is judged as encoding_detection.h says:
 * a file at once, on the window at its anchor; a pipe when its decoding
 * reaches the anchor, on the same window. A text read as GB2312 is
 * delivered byte for byte, exactly as it always was, but for the lead
 * bytes only GBK has. Null, with reason set, when the text cannot be
 * opened.
 *
 * A text read as UTF-8 is put into NFC, and each of its characters takes
 * the columns a UTF-8 terminal gives it (column_widths.h), with
 * ambiguous_width for the ambiguous ones: AmbiguousWidth::automatic
 * chooses once, on the detection_window_bytes from the first character
 * beyond ASCII (led by the ASCII of its line), for a file and a pipe
 * alike. Under the wide rule a UTF-8 text is delivered exactly as its
 * GB2312 form. GB2312, GBK and GB18030 text give every character beyond
 * ASCII two columns.
 */
std::unique_ptr<TextStream> open_text(Platform& platform, const std::string& path, Encoding encoding,
                                      std::string& reason,
                                      AmbiguousWidth ambiguous_width = AmbiguousWidth::automatic);

/// A decoded view of a raw source (for Encoding::utf8, gbk, gb18030, or
/// automatic on a streamed source), in the form of decoded_text.h.
std::unique_ptr<BinaryFile> decoding_source(std::unique_ptr<BinaryFile> raw, Encoding encoding,
                                            AmbiguousWidth ambiguous_width = AmbiguousWidth::automatic);

}  // namespace common
