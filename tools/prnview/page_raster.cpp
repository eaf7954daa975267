/*
 * Keeps a page picture as packed 32-bit words, one row after another, and carries out the pixel
 * operations on it. fill clips the rectangle, then sets the inner words of each row whole and
 * masks only the first and last word. set_height grows or shrinks the word vector. add_rows ORs in
 * rows of a picture with the same words per row. blank and black_count scan every word.
 */
#include "page_raster.h"

#include <algorithm>
#include <bit>

namespace prnview {

namespace {

/// Word with bits lo <= b < hi set (0 <= lo < hi <= 32).
std::uint32_t bit_range(int lo, int hi) {
    // hi == 32 is taken apart because shifting a 32-bit word by 32 is undefined. Example: lo 3, hi
    // 6 gives 0x3F & ~0x7 = 0x38, bits 3 to 5.
    std::uint32_t upper = hi == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << hi) - 1;
    return upper & ~((std::uint32_t{1} << lo) - 1);
}

}  // namespace

// Both sizes are raised to at least 1, so a row has at least one word. A width of 100 gives (100 +
// 31) / 32 = 4 words.
PageRaster::PageRaster(int width, int height, int resolution, int number)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      resolution_(resolution),
      number_(number),
      words_per_row_((width_ + 31) / 32),
      bits_(static_cast<std::size_t>(words_per_row_) * static_cast<std::size_t>(height_), 0) {}

bool PageRaster::black(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (row(y)[x / 32] >> (x % 32)) & 1u;
}

void PageRaster::fill(int x0, int x1, int y0, int y1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height_);
    // A rectangle left empty by clipping, or given with x1 <= x0, changes nothing.
    if (x0 >= x1 || y0 >= y1) return;
    int first_word = x0 / 32;
    int last_word = (x1 - 1) / 32;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* words = bits_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_per_row_);
        if (first_word == last_word) {
            // Example: x0 5, x1 20 both lie in word 0, so bit_range(5, 20) sets bits 5 to 19.
            words[first_word] |= bit_range(x0 % 32, (x1 - 1) % 32 + 1);
            continue;
        }
        words[first_word] |= bit_range(x0 % 32, 32);
        for (int w = first_word + 1; w < last_word; ++w) words[w] = ~std::uint32_t{0};
        // When x1 is a multiple of 32, (x1 - 1) % 32 + 1 is 32, so the last word is filled whole.
        words[last_word] |= bit_range(0, (x1 - 1) % 32 + 1);
    }
}

void PageRaster::set_height(int height) {
    height_ = std::max(height, 1);
    // Rows are stored one after another, so resizing keeps the kept rows in place and adds zero
    // (white) words.
    bits_.resize(static_cast<std::size_t>(words_per_row_) * static_cast<std::size_t>(height_), 0);
}

void PageRaster::add_rows(const PageRaster& from, int from_row, int to_row) {
    // Rows are ORed in, so black pixels already on this picture stay black.
    if (from.words_per_row_ != words_per_row_ || from_row < 0 || to_row < 0) return;
    for (; from_row < from.height_ && to_row < height_; ++from_row, ++to_row) {
        const std::uint32_t* in = from.row(from_row);
        std::uint32_t* out = bits_.data() + static_cast<std::size_t>(to_row) * static_cast<std::size_t>(words_per_row_);
        for (int w = 0; w < words_per_row_; ++w) out[w] |= in[w];
    }
}

bool PageRaster::blank() const {
    return std::all_of(bits_.begin(), bits_.end(), [](std::uint32_t w) { return w == 0; });
}

std::size_t PageRaster::black_count() const {
    std::size_t count = 0;
    for (std::uint32_t w : bits_) count += static_cast<std::size_t>(std::popcount(w));
    return count;
}

}  // namespace prnview
