#include "text_stream.h"

#include <algorithm>
#include <cstring>

#include "decoded_text.h"

namespace common {

namespace {
constexpr int carriage_return = 0x0D;
constexpr int line_feed = 0x0A;
using decoded_text::wide_lead;
using decoded_text::wide_length;
using gb2312_text::end_of_text_mark;
}  // namespace

BufferedTextStream::BufferedTextStream(std::unique_ptr<BinaryFile> file)
    : file_(std::move(file)), window_(window_size) {}

int BufferedTextStream::byte_at(std::int64_t offset) {
    if (offset < 0 || failed_) return -1;
    if (offset < window_start_ || offset >= window_start_ + window_length_) {
        // Windows are aligned, so reading forwards refills once per window.
        std::int64_t start = offset - offset % static_cast<std::int64_t>(window_size);
        std::int64_t got = file_->read_at(start, window_.data(), window_size);
        if (got < 0) {
            failed_ = true;
            error_ = file_->error();
            if (error_.empty()) error_ = "read error";
            return -1;
        }
        window_start_ = start;
        window_length_ = got;
        count_window_lines();
        if (offset >= window_start_ + window_length_) return -1;
    }
    return window_[static_cast<std::size_t>(offset - window_start_)];
}

void BufferedTextStream::count_window_lines() {
    const auto k = static_cast<std::size_t>(window_start_ / static_cast<std::int64_t>(window_size));
    if (k + 1 != lines_before_.size() || window_length_ < static_cast<std::int64_t>(window_size)) return;
    std::int64_t lines = 0;
    const std::uint8_t* end = window_.data() + window_.size();
    for (const std::uint8_t* p = window_.data(); (p = static_cast<const std::uint8_t*>(std::memchr(p, line_feed, static_cast<std::size_t>(end - p)))); ++p)
        ++lines;
    lines_before_.push_back(lines_before_[k] + lines);
}

/*
 * A CR is joined with the LF that follows it into one LF; a CR followed by
 * anything else is delivered as it is. A 0x1A, or the end of the file, gives
 * -1 without moving, so a seek back before it reads the text again.
 */
int BufferedTextStream::get() {
    if (pushed_ >= 0) {
        int byte = pushed_;
        pushed_ = -1;
        last_start_ = pushed_start_;
        return byte;
    }
    int byte = byte_at(position_);
    if (byte < 0 || byte == end_of_text_mark) return -1;
    last_start_ = position_;
    if (byte == carriage_return && byte_at(position_ + 1) == line_feed) {
        position_ += 2;
        return line_feed;
    }
    if (byte == wide_lead && file_->decoded()) {
        const char32_t code =
            decoded_text::wide_code_of(byte_at(position_ + 1), byte_at(position_ + 2), byte_at(position_ + 3));
        position_ += wide_length;
        return wide_character_base + static_cast<int>(code);
    }
    position_ += 1;
    return byte;
}

/*
 * The pushed value is delivered next, then reading goes on at the current
 * position. Right after the get() that delivered it, tell() names the place
 * where it began; after a seek it names the byte (or CR LF pair, or wide
 * character) just before the position sought.
 */
void BufferedTextStream::unget(int byte) {
    if (byte < 0) return;
    if (last_start_ >= 0) {
        pushed_start_ = last_start_;
    } else if (is_wide_character(byte)) {
        pushed_start_ = position_ - wide_length;
    } else if (byte == line_feed && byte_at(position_ - 1) == line_feed &&
               byte_at(position_ - 2) == carriage_return) {
        pushed_start_ = position_ - 2;
    } else {
        pushed_start_ = position_ - 1;
    }
    pushed_ = byte;
    last_start_ = -1;
}

std::int64_t BufferedTextStream::tell() {
    return pushed_ >= 0 ? pushed_start_ : position_;
}

bool BufferedTextStream::seek(std::int64_t position) {
    if (position < 0 || failed_) return false;
    position_ = position;
    pushed_ = -1;
    last_start_ = -1;
    return true;
}

/*
 * The line ends of whole windows are counted as the windows are first read;
 * only the part of the window up to the position is counted here.
 */
std::int64_t BufferedTextStream::line_number() {
    const std::int64_t at = tell();
    const auto k = static_cast<std::size_t>(at / static_cast<std::int64_t>(window_size));
    if (k >= lines_before_.size()) return 0;
    std::int64_t lines = lines_before_[k];
    const std::int64_t start = static_cast<std::int64_t>(k) * static_cast<std::int64_t>(window_size);
    if (at > start) {
        if (window_start_ != start) return 0;  // not worth a read of its own
        auto end = std::min(at - window_start_, window_length_);
        lines += std::count(window_.begin(), window_.begin() + end, line_feed);
    }
    return lines + 1;
}

std::string BufferedTextStream::read_error() { return error_; }

}  // namespace common
