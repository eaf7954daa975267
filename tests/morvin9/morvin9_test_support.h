// Expected morvin9 printer streams, built from the printer's commands, and a
// way to run morvin9 on the test double.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "fake_platform.h"
#include "job.h"
#include "synthetic_fonts.h"

namespace morvin9_test {

using testing_support::bytes;

/// ESC 3 n: line spacing n/216 inch.
inline std::string spacing(int n) { return bytes({0x1B, 0x33, n}); }
/// ESC 3 n CR LF: a feed of n/216 inch.
inline std::string feed(int n) { return spacing(n) + bytes({0x0D, 0x0A}); }
/// FF.
inline const std::string form_feed = bytes({0x0C});
/// The end of every complete job: ESC 3 36.
inline const std::string closing = spacing(36);

/// The columns of one print line, band by band.
struct Columns {
    std::string upper;
    std::string lower;
    Columns& operator+=(const Columns& more) {
        upper += more.upper;
        lower += more.lower;
        return *this;
    }
};
inline Columns operator+(Columns a, const Columns& b) { return a += b; }

/// The 18 columns of synthetic record g: 16 glyph columns and 2 blank.
inline Columns gb(int record) {
    Columns c;
    std::string r = testing_support::synthetic_record16(record);
    for (int j = 0; j < 16; ++j) {
        c.upper += r[2 * j];
        c.lower += r[2 * j + 1];
    }
    c.upper += std::string(2, '\0');
    c.lower += std::string(2, '\0');
    return c;
}

/// The cell of a character of the synthetic ziku.ext.
inline Columns extension(char32_t c) {
    auto [upper, lower] = testing_support::synthetic_extension_columns16(c);
    return {upper, lower};
}
/// The cell of the substitute for a character without a glyph.
inline Columns substitute() {
    auto [upper, lower] = testing_support::substitute_columns16();
    return {upper, lower};
}

/// The blank columns of a cell.
inline Columns blank(int width) { return {std::string(width, '\0'), std::string(width, '\0')}; }

/// The 9 columns of the letter A, as the 8x14 font gives them.
inline Columns letter_a() {
    return {bytes({0x03, 0x07, 0x0C, 0x18, 0x0C, 0x07, 0x03, 0x00, 0x00}),
            bytes({0xF0, 0xF0, 0x80, 0x80, 0x80, 0xF0, 0xF0, 0x00, 0x00})};
}

/// The 9 columns of a single-byte character taken from common::ascii_font:
/// rows 0 to 6 on bits 6 to 0 of the upper band, rows 7 to 13 on bits 7 to 1
/// of the lower band.
Columns ascii(int code);
/// The columns of a run of single-byte characters.
Columns ascii_text(const std::string& text);

/// One print line in the stream: each band in `passes` passes of header
/// (mode m, margin + columns), margin zeros, columns and a 1/216 feed, then
/// the rest of the band's 24/216 inch.
std::string print_line(const Columns& c, int mode = 1, int margin = 60, int passes = 1);

/// The foot of a numbered page after `lines` of `lines_per_page` print
/// lines: fillers, the 72/216 gap and the page-number line.
std::string page_foot(int page, int lines, int lines_per_page = 27, int separation = 24,
                      int line_width = 876, int margin = 60, int mode = 1, int passes = 1);

/// Runs morvin9 on the double, printing from a synthetic ziku16 in its
/// current directory unless the test changes the files.
struct Morvin9 {
    Morvin9();
    /// Writes the text file "text" and runs morvin9 with the options.
    int print(const std::string& text, std::vector<std::string> options = {});
    /// Runs morvin9 with the arguments after the program name.
    int run(std::vector<std::string> arguments);
    /// What the console showed after the three lines of the banner.
    std::string messages() const;

    testing_support::FakePlatform platform;
    int status = -1;
};

/// A job started on the double with the options and the text, ready for
/// the stages to be called one by one (fails the test when not ready).
std::unique_ptr<morvin9::Job> start(testing_support::FakePlatform& platform, std::vector<std::string> options = {},
                                    const std::string& text = "");
/// Hands what the job's printer port holds to the double and returns the
/// whole printer stream.
const std::string& sent(morvin9::Job& job, testing_support::FakePlatform& platform);

}  // namespace morvin9_test
