// One printed page as a picture: one bit per pixel, set where ink is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace prnview {

/// A page picture of width x height pixels, all white when made. Pixels are
/// kept in rows of 32-bit words; pixel x of a row is bit (x % 32) of word
/// x / 32, the leftmost pixel in the least significant bit.
class PageRaster {
public:
    /// A white page; width and height in pixels (both >= 1, capped by the
    /// settings), resolution in pixels per inch, number counted from 1.
    PageRaster(int width, int height, int resolution, int number);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixels per inch.
    int resolution() const { return resolution_; }
    /// Page number, 1 for the first page of the job.
    int number() const { return number_; }

    /// True when pixel (x, y) is black; false outside the page.
    bool black(int x, int y) const;
    /// Blackens pixels x0 <= x < x1 of rows y0 <= y < y1, clipped to the page.
    void fill(int x0, int x1, int y0, int y1);
    /// Makes the picture height rows high (at least 1): rows past it are
    /// dropped, rows added are white.
    void set_height(int height);
    /// Blackens the pixels of this picture that are black in rows from_row,
    /// from_row + 1, ... of `from` (of the same width), from row to_row on,
    /// as far as both pictures go.
    void add_rows(const PageRaster& from, int from_row, int to_row);
    /// True when no pixel is black.
    bool blank() const;
    /// Number of black pixels.
    std::size_t black_count() const;

    /// Words in one row.
    int words_per_row() const { return words_per_row_; }
    /// The words of row y (0 <= y < height()).
    const std::uint32_t* row(int y) const {
        return bits_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_per_row_);
    }

private:
    int width_;
    int height_;
    int resolution_;
    int number_;
    int words_per_row_;
    std::vector<std::uint32_t> bits_;
};

}  // namespace prnview
