// The printer stream as the interpreter reads it: byte by byte, with the
// offset of every byte known for the warnings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prnview {

/// A stream of bytes read front to back.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    /// The next byte (0..255), or -1 at the end of the stream or after a
    /// read error.
    int get() {
        if (next_ == end_ && !refill()) return -1;
        return *next_++;
    }
    /// Offset of the byte that get() delivers next, from the stream's start.
    std::int64_t offset() const { return consumed_ - (end_ - next_); }
    /// Empty while reading went well; otherwise why it failed.
    const std::string& error() const { return error_; }

protected:
    /// Makes bytes [begin, end) the next ones to deliver; called by refill().
    void set_window(const std::uint8_t* begin, const std::uint8_t* end) {
        next_ = begin;
        end_ = end;
        consumed_ += end - begin;
    }
    /// Records a read error; the stream then ends.
    void set_error(std::string message) { error_ = std::move(message); }
    /// Supplies more bytes with set_window(); false at the end.
    virtual bool refill() = 0;

private:
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::int64_t consumed_ = 0;  ///< bytes handed over by set_window() so far
    std::string error_;
};

/// A stream held in memory (the caller keeps the bytes alive).
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes);

protected:
    bool refill() override;

private:
    std::string_view bytes_;
    bool delivered_ = false;
};

/// A stream read from an open file descriptor in blocks (not closed here).
class FileSource : public ByteSource {
public:
    /// name is used in error messages only.
    FileSource(int descriptor, std::string name);

protected:
    bool refill() override;

private:
    int descriptor_;
    std::string name_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace prnview
