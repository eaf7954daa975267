#include "text_stream.h"

namespace common {

namespace {
constexpr int carriage_return = 0x0D;
constexpr int line_feed = 0x0A;
constexpr int end_of_text = 0x1A;  // DOS end-of-file mark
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
            return -1;
        }
        window_start_ = start;
        window_length_ = got;
        if (offset >= window_start_ + window_length_) return -1;
    }
    return window_[static_cast<std::size_t>(offset - window_start_)];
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
    if (byte < 0 || byte == end_of_text) return -1;
    last_start_ = position_;
    if (byte == carriage_return && byte_at(position_ + 1) == line_feed) {
        position_ += 2;
        return line_feed;
    }
    position_ += 1;
    return byte;
}

/*
 * The pushed byte is delivered next, then reading goes on at the current
 * position. Right after the get() that delivered it, tell() names the place
 * where that byte began; after a seek it names the byte (or CR LF pair) just
 * before the position sought.
 */
void BufferedTextStream::unget(int byte) {
    if (byte < 0) return;
    if (last_start_ >= 0) {
        pushed_start_ = last_start_;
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

}  // namespace common
