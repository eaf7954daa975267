// Reading a whole font file into one memory block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform.h"

namespace common {

/// Size of a paragraph, the unit in which font blocks are counted.
inline constexpr std::size_t paragraph_size = 16;

/// A whole file in memory: paragraphs() x 16 bytes, the file at offset 0 and
/// zeros after it. The block always has at least one byte more than the file
/// (a whole spare paragraph when the length is a multiple of 16).
class FontBlock {
public:
    FontBlock() = default;
    FontBlock(std::unique_ptr<std::uint8_t[]> bytes, std::size_t file_length);

    /// Number of 16-byte paragraphs in the block: file_length / 16 + 1.
    std::size_t paragraphs() const { return file_length_ / paragraph_size + 1; }
    /// Length of the file that was read, in bytes.
    std::size_t file_length() const { return file_length_; }
    /// Start of the block.
    const std::uint8_t* data() const { return bytes_.get(); }
    /// The byte at a place given in paragraphs and bytes from the start.
    const std::uint8_t* at(std::size_t paragraph, std::size_t byte = 0) const {
        return bytes_.get() + paragraph * paragraph_size + byte;
    }
    /// True when count bytes from a place lie within the file's own data.
    bool holds(std::size_t offset, std::size_t count) const {
        return offset <= file_length_ && count <= file_length_ - offset;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t file_length_ = 0;
};

/// The three results of load_whole_file. The numbers are those the callers
/// test: below 10 is a failure.
enum class LoadResult : int {
    cannot_open = 0,  ///< the file cannot be opened (tried first)
    no_memory = 1,    ///< no block of the file's size could be had
    loaded = 10,      ///< the block holds the whole file
};

/// Reads the whole file at path into block. Large files are read whole; a
/// short read leaves zeros where data was missing, as the block starts
/// zero-filled.
LoadResult load_whole_file(Platform& platform, const std::string& path, FontBlock& block);

}  // namespace common
