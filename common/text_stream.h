// Text-mode reading of a file held open for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace common {

/// The text stream over any BinaryFile: CR LF reads as LF, a lone CR stays,
/// 0x1A ends GB2312 text. Positions are byte offsets in the file, so tell()
/// and seek() are exact even around a CR LF pair and after a push-back.
/// Reads go through a window of window_size bytes, never one call per byte.
///
/// Over a decoded() file a byte 0x80, 0x81 or 0x82 and the three bytes after
/// it are one whole character, wide, narrow or a combining mark
/// (decoded_text.h gives the form); over any other file, a
/// GB2312 text, every byte is delivered as it is, but for a lead byte only
/// GBK has (0x81 to 0xA0), which comes as one substitute character.
class BufferedTextStream final : public TextStream {
public:
    static constexpr std::size_t window_size = 64 * 1024;

    explicit BufferedTextStream(std::unique_ptr<BinaryFile> file);

    int get() override;
    void unget(int byte) override;
    std::int64_t tell() override;
    bool seek(std::int64_t position) override;
    std::int64_t line_number() override;
    std::string read_error() override;
    std::string read_as() override;
    std::optional<UnprintedText> unprinted_after_end() override;

private:
    /// Byte at a file offset, or -1 past the end or on a read error.
    int byte_at(std::int64_t offset) {
        const std::uint64_t at = static_cast<std::uint64_t>(offset - window_start_);
        if (at < static_cast<std::uint64_t>(window_length_)) return window_[static_cast<std::size_t>(at)];
        return byte_from_file(offset);
    }
    /// byte_at() outside the window: reads the window that holds offset.
    int byte_from_file(std::int64_t offset);
    /// Counts the line ends of the window just read, once, in order.
    void count_window_lines();
    /// Notes the end-of-text byte met at position_.
    void end_mark_met();

    std::unique_ptr<BinaryFile> file_;
    std::vector<std::uint8_t> window_;
    std::int64_t window_start_ = 0;    // file offset of window_[0]
    std::int64_t window_length_ = 0;   // valid bytes in window_
    bool failed_ = false;              // a read error ends the text for good
    std::string error_;                // why it failed

    bool decoded_ = false;             // the window holds decoded text (file_->decoded())
    std::int64_t position_ = 0;        // offset of the next byte in the file
    bool pair_open_ = false;           // GB2312 text: position_ is a pair's second byte
    std::array<std::int64_t, 64> lead_ends_{};  // GB2312 text: where the last lead bytes ended
    std::size_t lead_count_ = 0;       // lead bytes noted in lead_ends_
    std::int64_t end_mark_ = -1;       // GB2312 text: where a 0x1A ended it, or -1
    std::int64_t end_mark_line_ = 0;   // the line that holds it
    std::int64_t last_start_ = -1;     // where the last delivered byte began
    int pushed_ = -1;                  // pushed-back byte, or -1
    std::int64_t pushed_start_ = 0;    // offset that tell() gives while pushed

    /// lines_before_[k]: line ends in the windows before window k, for the
    /// windows read so far in order.
    std::vector<std::int64_t> lines_before_{0};
};

}  // namespace common
