#include "text_stream.h"

#include <algorithm>
#include <cstring>

#include "decoded_text.h"

namespace common {

namespace {
constexpr int carriage_return = 0x0D;
constexpr int line_feed = 0x0A;
using decoded_text::wide_length;
using gb2312_text::end_of_text_mark;
constexpr int substitute = wide_character_base + static_cast<int>(invalid_sequence);
}  // namespace

BufferedTextStream::BufferedTextStream(std::unique_ptr<BinaryFile> file)
    : file_(std::move(file)), window_(window_size) {
    lead_ends_.fill(-1);
}

int BufferedTextStream::byte_from_file(std::int64_t offset) {
    if (offset < 0 || failed_) return -1;
    // Windows are aligned, so reading forwards refills once per window.
    std::int64_t start = offset - offset % static_cast<std::int64_t>(window_size);
    std::int64_t got = file_->read_at(start, window_.data(), window_size);
    if (got < 0) {
        failed_ = true;
        window_length_ = 0;  // nothing more is delivered, the window neither
        error_ = file_->error();
        if (error_.empty()) error_ = "read error";
        return -1;
    }
    window_start_ = start;
    window_length_ = got;
    decoded_ = file_->decoded();
    count_window_lines();
    if (offset >= window_start_ + window_length_) return -1;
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
 * anything else is delivered as it is. The end of the file, or in GB2312
 * text a 0x1A, gives -1 without moving, so a seek back before it reads the
 * text again. In other text a 0x1A is a control byte like any other: the
 * end-of-file mark is a rule of DOS files, which were GB2312.
 *
 * GB2312 text is read as the line readers read it: a byte from 0xA1 on
 * leads a pair and the byte after it, whatever it is, is its second byte,
 * delivered as it is. A byte 0x81 to 0xA0 where a character begins is a
 * lead only GBK has: it comes as one substitute character (the invalid
 * sequence), together with the byte after it when that is a GBK second
 * byte, so neither vanishes and a line end after it stays a line end.
 */
int BufferedTextStream::get() {
    if (pushed_ >= 0) {
        int byte = pushed_;
        pushed_ = -1;
        last_start_ = pushed_start_;
        return byte;
    }
    int byte = byte_at(position_);
    if (byte < 0) return -1;
    if (byte == end_of_text_mark && !decoded_) {
        end_mark_met();
        return -1;
    }
    last_start_ = position_;
    if (byte == carriage_return && byte_at(position_ + 1) == line_feed) {
        position_ += 2;
        pair_open_ = false;
        return line_feed;
    }
    if (byte < 0x80) {
        position_ += 1;
        pair_open_ = false;
        return byte;
    }
    if (decoded_) {
        if (!decoded_text::is_character_lead(byte)) {
            position_ += 1;
            return byte;
        }
        const char32_t code =
            decoded_text::wide_code_of(byte_at(position_ + 1), byte_at(position_ + 2), byte_at(position_ + 3));
        position_ += wide_length;
        return decoded_text::unit_of(byte, code);
    }
    position_ += 1;
    if (pair_open_) {
        pair_open_ = false;
        return byte;
    }
    if (gb2312_text::is_pair_lead(byte)) {
        pair_open_ = true;
        lead_ends_[lead_count_++ % lead_ends_.size()] = position_;
        return byte;
    }
    if (gb2312_text::is_gbk_only_lead(byte)) {
        if (gb2312_text::is_gbk_trail(byte_at(position_))) position_ += 1;
        return substitute;
    }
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
    } else if (is_character_unit(byte) && decoded_) {
        pushed_start_ = position_ - wide_length;
    } else if (is_wide_character(byte)) {
        const bool pair = gb2312_text::is_gbk_only_lead(byte_at(position_ - 2)) &&
                          gb2312_text::is_gbk_trail(byte_at(position_ - 1));
        pushed_start_ = position_ - (pair ? 2 : 1);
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

/*
 * A position that tell() gave just after the lead byte of a GB2312 pair is
 * the place of its second byte: the lead bytes read lately are remembered,
 * far more of them than a reader goes back over.
 */
bool BufferedTextStream::seek(std::int64_t position) {
    if (position < 0 || failed_) return false;
    position_ = position;
    pushed_ = -1;
    last_start_ = -1;
    pair_open_ = std::find(lead_ends_.begin(), lead_ends_.end(), position) != lead_ends_.end();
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

std::string BufferedTextStream::read_as() { return file_->decoded() ? file_->decoded_from() : "GB2312"; }

void BufferedTextStream::end_mark_met() {
    if (end_mark_ >= 0) return;
    end_mark_ = position_;
    end_mark_line_ = line_number();
}

/*
 * The bytes after the mark are counted when asked, read to the end of the
 * file (of a pipe too, as the program that writes it is owed a reader).
 */
std::optional<UnprintedText> BufferedTextStream::unprinted_after_end() {
    if (end_mark_ < 0) return std::nullopt;
    std::vector<std::uint8_t> block(window_size);
    std::int64_t bytes = 0;
    bool only_marks = true;
    for (std::int64_t got; (got = file_->read_at(end_mark_ + 1 + bytes, block.data(), block.size())) > 0;) {
        for (std::int64_t i = 0; i < got && only_marks; ++i)
            if (block[static_cast<std::size_t>(i)] != end_of_text_mark) only_marks = false;
        bytes += got;
    }
    if (only_marks) return std::nullopt;
    return UnprintedText{end_mark_line_, bytes};
}

}  // namespace common
