// The recent stretch of a source that is made or read forwards only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace common {

/// Blocks of bytes appended in order (standard input as it is read, a text
/// as it is decoded), of which only the blocks near the last place read are
/// kept, so a reader can go back a little without the whole being held.
class ByteBlocks {
public:
    /// Offset of the first byte kept.
    std::int64_t start() const { return start_; }
    /// Offset just after the last byte appended.
    std::int64_t end() const { return end_; }

    void append(std::vector<std::uint8_t> block) {
        if (block.empty()) return;
        end_ += static_cast<std::int64_t>(block.size());
        blocks_.push_back(std::move(block));
    }

    /// Copies up to count bytes from offset (at or after start()) to out;
    /// returns how many it holds there.
    std::size_t copy(std::int64_t offset, void* out, std::size_t count) const {
        auto* to = static_cast<std::uint8_t*>(out);
        std::size_t done = 0;
        std::int64_t block_start = start_;
        for (const std::vector<std::uint8_t>& block : blocks_) {
            const std::int64_t block_end = block_start + static_cast<std::int64_t>(block.size());
            const std::int64_t at = offset + static_cast<std::int64_t>(done);
            if (done < count && at >= block_start && at < block_end) {
                const std::size_t n = std::min(count - done, static_cast<std::size_t>(block_end - at));
                std::memcpy(to + done, block.data() + (at - block_start), n);
                done += n;
            }
            block_start = block_end;
        }
        return done;
    }

    /// Drops the blocks that end at or before offset.
    void forget_before(std::int64_t offset) {
        while (!blocks_.empty() && start_ + static_cast<std::int64_t>(blocks_.front().size()) <= offset) {
            start_ += static_cast<std::int64_t>(blocks_.front().size());
            blocks_.pop_front();
        }
    }

private:
    std::deque<std::vector<std::uint8_t>> blocks_;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
};

}  // namespace common
