// What every program says at the end of a job about its text.
#pragma once

#include <string>

#include "platform.h"
#include "encodings.h"
#include "wide_glyphs.h"

namespace common {

/*
 * Ends a job that read its text to the end (or stopped early): one report
 * for the characters printed as the substitute, one for the text that an
 * end-of-text byte 0x1A left unprinted, and one for a read error of the
 * text, which makes the job a failure (status 255), since the rest of the
 * text was not printed. When the automatic rule read the text as GB2312,
 * GBK or GB18030, the first report says so and names the option: a text in
 * some other encoding shows as substitutes. Returns the status to end with.
 */
int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const WideGlyphs& glyphs,
               Encoding encoding, int status);

}  // namespace common
