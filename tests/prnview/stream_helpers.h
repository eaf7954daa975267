// Hand-made printer streams and pictures of page areas for the prnview tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page_raster.h"

namespace prnview_test {

/// ESC * m n1 n2 followed by the column bytes (columns = data size / bytes per column).
std::string esc_star(int mode, const std::string& data, int bytes_per_column);
/// ESC K, ESC L, ESC Y and ESC Z n1 n2 followed by one byte a column.
std::string esc_k(const std::string& data);
std::string esc_l(const std::string& data);
std::string esc_y(const std::string& data);
std::string esc_z(const std::string& data);
/// ESC 3 n.
std::string esc_3(int n);
/// ESC A n.
std::string esc_a(int n);
/// ESC 2.
std::string esc_2();
/// ESC J n.
std::string esc_j(int n);
/// ESC @.
std::string esc_at();
/// CR LF.
inline const std::string crlf = "\r\n";
/// The three bytes of a 24-pin column, pin 0 (the top) in bit 23 of dots.
std::string column24(std::uint32_t dots);
/// A 24-pin column with only pin `pin` (0 = top).
std::string pin24(int pin);
/// A 9-pin column with only pin `pin` (0 = top).
std::string pin9(int pin);

/// The area of a page as text, one line a row: '#' for black, '.' for white.
std::string picture(const prnview::PageRaster& page, int x, int y, int width, int height);
/// A rectangle of pixels: x0 <= x < x1, y0 <= y < y1.
struct Box {
    int x0, x1, y0, y1;
};
/// A white picture with the boxes black, as picture() draws it.
std::string boxes_picture(int width, int height, const std::vector<Box>& boxes);
/// Top row of the first black pixel in column x, or -1.
int first_black_row(const prnview::PageRaster& page, int x);

}  // namespace prnview_test
