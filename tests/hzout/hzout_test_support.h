// What hzout should send, built dot by dot, and a job run through the fake.
#pragma once

#include "synthetic_fonts.h"

#include <string>
#include <vector>

#include "fake_platform.h"

namespace hzout_test {

/// The layout a job runs with, as far as the expected stream depends on it.
struct Layout {
    int left_margin = 4;   ///< characters
    int line_length = 45;  ///< characters
    int page_length = 27;  ///< printed lines
    bool page_numbers = true;
    int ibm = 0;           ///< "/ibm" options given

    int margin_dots() const { return left_margin * 18; }
    int width() const { return (left_margin + line_length) * 18 + 1; }
};

/// The two bands of one printed line, drawn dot by dot from the glyph
/// definitions: a ziku record by rows, an ascii_font glyph one row down.
struct Bands {
    explicit Bands(int width);
    /// Sets print row 0-15 of a dot column.
    void dot(int row, int column);
    /// ascii_font glyph of code at column x (rows 0-13 at print rows 1-14).
    void ascii(int x, int code);
    /// 32-byte ziku record at column x: bit 7 - c%8 of byte 2r + c/8 is (r, c).
    void ziku(int x, const std::string& record);
    /// An 18-column cell of band bytes at column x.
    void cell(int x, const testing_support::BandColumns& columns);
    /// ESC L n, the first n upper bytes, CR LF, ESC L n, n lower bytes, CR LF.
    std::string sent(int n) const;

    std::string upper;
    std::string lower;
};

std::string crlf();
/// ESC A n followed by ESC 2 for each "/ibm".
std::string spacing(int n, int ibm = 0);

/// A whole expected stream, put together page by page.
struct Expected {
    explicit Expected(Layout l) : layout(l) {}
    /// ESC A 8 at the start of a page.
    void page_start();
    /// A printed text line of n columns and the page loop's extra CR LF.
    void line(const Bands& bands, int n);
    /// A printed line with nothing on it: the margin only.
    void blank_line();
    /// The foot of the page (when numbered) after `lines` printed lines and
    /// the form feed.
    void page_end(int lines, int page);
    /// The closing ESC A 12.
    void job_end();
    /// The page-number line "(page)" without the page loop's CR LF.
    std::string number_line(int page) const;

    Layout layout;
    std::string bytes;
};

/// A fake machine with the synthetic ziku next to the program.
struct HzoutMachine {
    HzoutMachine();
    /// Replaces the font next to the program.
    void set_font(const std::string& ziku);
    /// Writes text.txt and runs hzout with the options and that file.
    int run(const std::vector<std::string>& options, const std::string& text);

    testing_support::FakePlatform platform;
};

/// The synthetic ziku with record `record` replaced.
std::string font_with_record(int record, const std::string& bytes);

}  // namespace hzout_test
