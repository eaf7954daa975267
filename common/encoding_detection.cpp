#include "encoding_detection.h"

#include <cstring>
#include <vector>

#include "utf8.h"

namespace common {

namespace {

/// Judges bytes as UTF-8, a piece at a time.
class Utf8Check {
public:
    /// Feeds the next bytes; returns how many were judged (the rest begin
    /// a sequence that needs more bytes, unless at_end).
    std::size_t feed(const std::uint8_t* p, std::size_t n, bool at_end) {
        std::size_t i = 0;
        while (i < n && valid_) {
            i += utf8::ascii_run(p + i, n - i);
            if (i == n) break;
            multi_byte_ = true;
            utf8::Step step = utf8::next(p + i, n - i, at_end);
            if (step.length == 0) break;
            if (step.code == invalid_sequence) valid_ = false;
            i += step.length;
        }
        return valid_ ? i : n;
    }
    bool valid() const { return valid_; }
    bool multi_byte() const { return multi_byte_; }

private:
    bool valid_ = true;
    bool multi_byte_ = false;
};

}  // namespace

Encoding detect_encoding(std::string_view text) {
    return detect_window_encoding(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true);
}

Encoding detect_window_encoding(const std::uint8_t* window, std::size_t n, bool at_end) {
    Utf8Check check;
    check.feed(window, n, at_end);
    return check.valid() && check.multi_byte() ? Encoding::utf8 : Encoding::gb2312;
}

Encoding detect_file_encoding(BinaryFile& file) {
    constexpr std::size_t block_bytes = 64 * 1024;
    Utf8Check check;
    std::vector<std::uint8_t> block(block_bytes + 4);
    std::size_t carried = 0;
    for (std::int64_t offset = 0;;) {
        std::int64_t got = file.read_at(offset, block.data() + carried, block_bytes);
        if (got < 0) return Encoding::gb2312;
        offset += got;
        const std::size_t n = carried + static_cast<std::size_t>(got);
        const std::size_t judged = check.feed(block.data(), n, got == 0);
        if (!check.valid()) return Encoding::gb2312;
        carried = n - judged;
        std::memmove(block.data(), block.data() + judged, carried);
        if (got == 0) break;
    }
    return check.multi_byte() ? Encoding::utf8 : Encoding::gb2312;
}

}  // namespace common
