// Reading a font file into one memory block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform.h"

namespace common {

/// Size of a paragraph, the unit in which font blocks are counted.
inline constexpr std::size_t paragraph_size = 16;

/// A font file in memory: paragraphs() x 16 bytes, the bytes read at offset 0
/// and zeros after them. The block always has at least one byte more than
/// what was read (a whole spare paragraph when that is a multiple of 16).
class FontBlock {
public:
    FontBlock() = default;
    FontBlock(std::unique_ptr<std::uint8_t[]> bytes, std::size_t file_length);

    /// Number of 16-byte paragraphs in the block: file_length / 16 + 1.
    std::size_t paragraphs() const { return file_length_ / paragraph_size + 1; }
    /// Bytes read from the file: its length, or the format's length when
    /// the file is longer.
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

/// Longest file taken for a font, in bytes (1 MB). Every font format is far
/// shorter (the longest, ziku24.1, is 318096 bytes); a longer file is no font
/// of this system, and reading it whole could take any amount of memory.
inline constexpr std::int64_t largest_font_file = 1 << 20;

/// The results of load_whole_file.
enum class LoadResult {
    loaded,       ///< the block holds the file, up to format_bytes
    cannot_open,  ///< the file cannot be opened (tried first)
    no_memory,    ///< no block of the file's size could be had
    too_large,    ///< the file is longer than largest_font_file
};

/// Reads the file at path into block: the whole file, or its first
/// format_bytes bytes when it is longer (the records its format holds). A
/// file longer than largest_font_file is refused before any memory is
/// taken. A short read leaves zeros where data was missing, as the block
/// starts zero-filled.
LoadResult load_whole_file(Platform& platform, const std::string& path, std::size_t format_bytes, FontBlock& block);

}  // namespace common
