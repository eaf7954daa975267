// What every program says at the end of a job about its text.
#pragma once

#include <string>

#include "platform.h"
#include "text_decoding.h"
#include "wide_glyphs.h"

namespace common {

/*
 * Ends a job that read its text to the end (or stopped early): one report
 * for the characters printed as the substitute, and one for a read error of
 * the text, which makes the job a failure (status 255), since the rest of
 * the text was not printed. When the text was taken for GB2312 by the
 * automatic rule, the first report says so and names the option: a text in
 * some other encoding shows as substitutes. Returns the status to end with.
 */
int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const WideGlyphs& glyphs,
               Encoding encoding, int status);

}  // namespace common
