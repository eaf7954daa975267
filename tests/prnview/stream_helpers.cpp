/*
 * Builds ESC/P command bytes by hand and turns page areas into text pictures for the tests. Every
 * bit-image command goes through bit_image_header, which writes ESC, the command letter, an
 * optional mode byte and a two-byte column count, low byte first. picture() and boxes_picture()
 * draw the same '#' and '.' rows, so an expected layout compares to a rendered page as one string.
 */
#include "stream_helpers.h"

namespace prnview_test {

namespace {
// A negative mode writes no mode byte, as ESC K, L, Y and Z take none; 300 columns are sent as 44
// then 1.
std::string bit_image_header(int command, int mode, int columns) {
    std::string s = "\x1b";
    s += static_cast<char>(command);
    if (mode >= 0) s += static_cast<char>(mode);
    s += static_cast<char>(columns % 256);
    s += static_cast<char>(columns / 256);
    return s;
}
}  // namespace

std::string esc_star(int mode, const std::string& data, int bytes_per_column) {
    // The count is whole columns: 6 data bytes at 3 a column give n1 = 2, n2 = 0.
    return bit_image_header('*', mode, static_cast<int>(data.size()) / bytes_per_column) + data;
}

std::string esc_k(const std::string& data) { return bit_image_header('K', -1, static_cast<int>(data.size())) + data; }
std::string esc_l(const std::string& data) { return bit_image_header('L', -1, static_cast<int>(data.size())) + data; }
std::string esc_y(const std::string& data) { return bit_image_header('Y', -1, static_cast<int>(data.size())) + data; }
std::string esc_z(const std::string& data) { return bit_image_header('Z', -1, static_cast<int>(data.size())) + data; }

std::string esc_3(int n) { return std::string("\x1b" "3") + static_cast<char>(n); }
std::string esc_a(int n) { return std::string("\x1b" "A") + static_cast<char>(n); }
std::string esc_2() { return "\x1b" "2"; }
std::string esc_j(int n) { return std::string("\x1b" "J") + static_cast<char>(n); }
std::string esc_at() { return "\x1b" "@"; }

// Bytes go high to low, so pin 0 (bit 23) is the top bit of the first byte.
std::string column24(std::uint32_t dots) {
    std::string s;
    s += static_cast<char>(dots >> 16 & 0xFF);
    s += static_cast<char>(dots >> 8 & 0xFF);
    s += static_cast<char>(dots & 0xFF);
    return s;
}

// Pin 5 sets bit 18: bytes 0x04, 0x00, 0x00.
std::string pin24(int pin) { return column24(std::uint32_t{1} << (23 - pin)); }
// Pin 0 is 0x80, pin 7 is 0x01.
std::string pin9(int pin) { return std::string(1, static_cast<char>(0x80 >> pin)); }

std::string picture(const prnview::PageRaster& page, int x, int y, int width, int height) {
    std::string s;
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) s += page.black(col, row) ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string boxes_picture(int width, int height, const std::vector<Box>& boxes) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    // Boxes are cut off at the width and height; where they overlap the pixels simply stay black.
    for (const Box& b : boxes)
        for (int y = b.y0; y < b.y1 && y < height; ++y)
            for (int x = b.x0; x < b.x1 && x < width; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    std::string s;
    for (const std::string& row : rows) s += row + '\n';
    return s;
}

// Scans down from row 0, so the result is the topmost black pixel.
int first_black_row(const prnview::PageRaster& page, int x) {
    for (int y = 0; y < page.height(); ++y)
        if (page.black(x, y)) return y;
    return -1;
}

}  // namespace prnview_test
