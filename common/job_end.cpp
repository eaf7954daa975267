#include "job_end.h"

namespace common {

int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const WideGlyphs& glyphs,
               Encoding encoding, int status) {
    std::string summary = glyphs.summary();
    if (!summary.empty() && encoding == Encoding::automatic && text.read_as_gb2312())
        summary += "; the text was read as GB2312: if it is in another encoding, name it with /enc=";
    if (!summary.empty()) platform.report(summary);
    std::string error = text.read_error();
    if (!error.empty()) {
        platform.report("cannot read " + (text_file == "-" ? std::string("standard input") : text_file) + ": " +
                        error + "; the text after that was not printed");
        return failure_status;
    }
    return status;
}

}  // namespace common
