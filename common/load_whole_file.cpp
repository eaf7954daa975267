#include "load_whole_file.h"

#include <algorithm>
#include <utility>

namespace common {

FontBlock::FontBlock(std::unique_ptr<std::uint8_t[]> bytes, std::size_t file_length)
    : bytes_(std::move(bytes)), file_length_(file_length) {}

/*
 * The open comes first, so a missing file reports cannot_open even when
 * memory is short. The block is one paragraph longer than the whole
 * paragraphs the bytes read fill, and is read in one go: no piece size.
 * Bytes past the format are never read, so a file with more at its end
 * costs nothing, and one far too long (a sparse file of gigabytes) is
 * refused by its length alone.
 */
LoadResult load_whole_file(Platform& platform, const std::string& path, std::size_t format_bytes, FontBlock& block) {
    std::unique_ptr<BinaryFile> file = platform.files().open_binary(path);
    if (!file) return LoadResult::cannot_open;

    std::int64_t size = file->size();
    if (size < 0) return LoadResult::cannot_open;
    if (size > largest_font_file) return LoadResult::too_large;
    auto length = std::min(static_cast<std::size_t>(size), format_bytes);
    std::size_t block_bytes = (length / paragraph_size + 1) * paragraph_size;
    std::unique_ptr<std::uint8_t[]> bytes = platform.allocate(block_bytes);
    if (!bytes) return LoadResult::no_memory;

    std::size_t done = 0;
    while (done < length) {
        std::int64_t got = file->read_at(static_cast<std::int64_t>(done), bytes.get() + done, length - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    block = FontBlock(std::move(bytes), length);
    return LoadResult::loaded;
}

}  // namespace common
