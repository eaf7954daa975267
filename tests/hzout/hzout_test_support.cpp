/*
 * Builds, dot by dot from the glyph definitions, the byte stream hzout should send, without using
 * the program's own drawing code. Bands holds the upper (rows 0-7) and lower (rows 8-15) band of
 * one line, and sent wraps them in ESC L commands. Expected appends page starts, lines, page feet
 * and the job end in the order a test calls them, so a test must call them in the order the
 * program prints. HzoutMachine puts the program, a synthetic ziku and a half font in the fake's
 * current directory and runs hzout on text written to text.txt.
 */
#include "hzout_test_support.h"

#include "ascii_font.h"
#include "byte_compare.h"
#include "job.h"
#include "synthetic_fonts.h"

namespace hzout_test {

using testing_support::bytes;

Bands::Bands(int width) : upper(static_cast<std::size_t>(width), '\0'), lower(static_cast<std::size_t>(width), '\0') {}

// Bit 7 is the top row of each band. For example, row 9 goes to lower as 0x80 >> 1 = 0x40. at()
// throws if the column lies outside the width.
void Bands::dot(int row, int column) {
    std::string& band = row < 8 ? upper : lower;
    band.at(static_cast<std::size_t>(column)) |= static_cast<char>(0x80 >> (row % 8));
}

// Control codes, space and codes above 0x7E draw nothing. Glyph row r lands on print row r + 1, so
// glyph row 6 is upper bit 0x01 and glyph row 7 is lower bit 0x80.
void Bands::ascii(int x, int code) {
    if (code <= 0x20 || code > 0x7E) return;
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c)
            if ((common::ascii_font[code - 0x20][r] >> (7 - c)) & 1) dot(r + 1, x + c);
}

// Each row takes two bytes. Row 9, column 10 is bit 5 (0x20) of byte 19, which becomes lower 0x40
// at x + 10.
void Bands::ziku(int x, const std::string& record) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if ((static_cast<unsigned char>(record.at(static_cast<std::size_t>(2 * r + c / 8))) >> (7 - c % 8)) & 1)
                dot(r, x + c);
}

// ORs the columns in, so a cell adds to what is already drawn; its length is that of
// columns.first.
void Bands::cell(int x, const testing_support::BandColumns& columns) {
    for (std::size_t k = 0; k < columns.first.size(); ++k) {
        upper.at(static_cast<std::size_t>(x) + k) |= columns.first[k];
        lower.at(static_cast<std::size_t>(x) + k) |= columns.second[k];
    }
}

// The count is sent low byte first: n = 883 gives 0x73 0x03. Both bands are cut to their first n
// bytes.
std::string Bands::sent(int n) const {
    std::string header = bytes({0x1B, 0x4C, n % 256, n / 256});
    auto count = static_cast<std::size_t>(n);
    return header + upper.substr(0, count) + crlf() + header + lower.substr(0, count) + crlf();
}

std::string crlf() { return bytes({0x0D, 0x0A}); }

std::string spacing(int n, int ibm) {
    std::string s = bytes({0x1B, 0x41, n});
    for (int i = 0; i < ibm; ++i) s += bytes({0x1B, 0x32});
    return s;
}

void Expected::page_start() { bytes += spacing(8, layout.ibm); }

void Expected::line(const Bands& bands, int n) { bytes += bands.sent(n) + crlf(); }

void Expected::blank_line() { line(Bands(layout.width()), layout.margin_dots()); }

// A numbered foot has ESC A 24, then one CR LF for each unprinted line up to page_length, one more
// CR LF, ESC A 8 and the number line. The form feed ends every page.
void Expected::page_end(int lines, int page) {
    if (layout.page_numbers) {
        bytes += spacing(24, layout.ibm);
        for (int i = lines; i < layout.page_length; ++i) bytes += crlf();
        bytes += crlf();
        bytes += spacing(8, layout.ibm);
        bytes += number_line(page);
    }
    bytes += "\x0C";
}

void Expected::job_end() { bytes += spacing(12, layout.ibm); }

// The number starts two characters before the line's end at 9 dots each: by default 72 + 43 * 9 =
// 459, so "(1)" ends at 486, the count sent.
std::string Expected::number_line(int page) const {
    Bands b(layout.width());
    int x = layout.margin_dots() + (layout.line_length - 2) * 9;
    for (char c : "(" + std::to_string(page) + ")") {
        b.ascii(x, c);
        x += 9;
    }
    return b.sent(x);
}

// The program path lies in the fake's current directory, so the ziku and ziku.half written there
// are the ones beside it.
HzoutMachine::HzoutMachine() {
    platform.program = platform.current_directory.file("hzout");
    set_font(testing_support::synthetic_ziku());
    platform.write_file("ziku.half", testing_support::synthetic_half_font(16, 8));
}

void HzoutMachine::set_font(const std::string& ziku) { platform.write_file("ziku", ziku); }

// The program name comes first and the text file last, after the options, as hzout requires.
int HzoutMachine::run(const std::vector<std::string>& options, const std::string& text) {
    platform.write_file("text.txt", text);
    std::vector<std::string> args{"hzout"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("text.txt");
    return hzout::run(platform, args);
}

// Records are 32 bytes each, so record 658 starts at byte 21056.
std::string font_with_record(int record, const std::string& bytes) {
    std::string font = testing_support::synthetic_ziku();
    font.replace(static_cast<std::size_t>(record) * 32, 32, bytes);
    return font;
}

}  // namespace hzout_test
