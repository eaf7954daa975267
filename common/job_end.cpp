/*
 * Turns what a finished job leaves in its glyphs and its text into at most three lines on standard
 * error. A read error of the text then overrides the page loop's status with failure_status.
 */
#include "job_end.h"

namespace common {

int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const WideGlyphs& glyphs,
               Encoding encoding, int status) {
    std::string summary = glyphs.summary();
    const std::string read_as = text.read_as();
    // The encoding hint is added only under the automatic rule and when the text was not read as
    // UTF-8.
    if (!summary.empty() && encoding == Encoding::automatic && read_as != encoding_info(Encoding::utf8).display_name)
        summary += "; the text was read as " + read_as + ": if it is in another encoding, name it with /enc=";
    if (!summary.empty()) platform.report(summary);
    if (std::optional<UnprintedText> rest = text.unprinted_after_end()) {
        platform.report("the end-of-text byte 0x1A" + (rest->line > 0 ? " on line " + std::to_string(rest->line) : "") +
                        " ends the GB2312 text: " +
                        (rest->bytes == 1 ? std::string("the byte after it was")
                                          : "the " + std::to_string(rest->bytes) + " bytes after it were") +
                        " not printed");
    }
    std::string error = text.read_error();
    // A read error wins over any status, success included, as the text after it was never printed.
    if (!error.empty()) {
        platform.report("cannot read " + (text_file == "-" ? std::string("standard input") : text_file) + ": " +
                        error + "; the text after that was not printed");
        return failure_status;
    }
    return status;
}

}  // namespace common
