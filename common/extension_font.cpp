/*
 * Serves glyph records of one extension font file, opening it lazily on the first record() call.
 * open() tries each path in order, keeps the first that opens, and checks its header, exact length
 * and strictly ascending code-point index; any failure drops the file and leaves a phrase in
 * problem_. record() binary-searches the code points and reads records in blocks of 64, caching
 * each block by block number so later lookups nearby cost no disk read. Once file_ is reset, by a
 * damaged header or a failed block read, every later record() call returns null.
 */
#include "extension_font.h"

#include <algorithm>
#include <cstring>

#include "extension_font_format.h"

namespace common {

namespace {

/// Records read together: a text's characters cluster by code point.
constexpr std::size_t records_per_block = 64;

// Assembles from the highest byte down, so the bytes {0x10, 0x00} with bytes = 2 give 0x0010 = 16.
std::uint32_t little_endian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

// A columns of 0 means full width, so (24, 0) becomes 24 columns and 72-byte records; an
// unsupported shape gives record_bytes_ 0, which open() refuses.
ExtensionFont::ExtensionFont(Platform& platform, std::vector<std::string> paths, int dots, int columns)
    : platform_(platform), paths_(std::move(paths)), dots_(dots), columns_(columns == 0 ? dots : columns),
      record_bytes_(extension_record_bytes(dots, columns_)) {}

/*
 * The file must be exactly as long as its header says, with the code points
 * strictly ascending: anything else is refused as damaged rather than read
 * from, so no record is taken from the wrong place.
 */
bool ExtensionFont::open() {
    // Set first so open() runs at most once; a missing or damaged font is never retried.
    tried_ = true;
    for (const std::string& path : paths_) {
        // The first path that opens wins even if it proves damaged later, since the loop stops
        // here before any check.
        file_ = platform_.files().open_binary(path);
        if (file_) {
            path_ = path;
            break;
        }
    }
    if (!file_) {
        problem_ = paths_.empty() ? "no font file was named" : "the font file " + paths_.front() + " is missing";
        for (std::size_t i = 1; i < paths_.size(); ++i) problem_ += ", and so is " + paths_[i];
        return false;
    }
    std::uint8_t header[extension_header_bytes];
    std::int64_t size = file_->size();
    // The header must match the shape asked for in the constructor: height 16 or 24 in bytes 8-9
    // and record length in bytes 10-11.
    bool ok = file_->read_at(0, header, sizeof header) == static_cast<std::int64_t>(sizeof header) &&
              std::memcmp(header, extension_font_magic.data(), extension_font_magic.size()) == 0 &&
              record_bytes_ != 0 && static_cast<int>(little_endian(header + 8, 2)) == dots_ &&
              static_cast<int>(little_endian(header + 10, 2)) == record_bytes_;
    // N is only read from a header that passed, so a bad header leaves the vectors empty.
    const std::uint32_t n = ok ? little_endian(header + 12, 4) : 0;
    // The size must equal 16 + 4 N + N record bytes exactly; a truncated or padded file is
    // refused.
    ok = ok && n <= extension_most_glyphs &&
         static_cast<std::uint64_t>(size) == extension_file_bytes(n, static_cast<std::uint64_t>(record_bytes_));
    if (ok) {
        std::vector<std::uint8_t> index(std::size_t{n} * extension_index_entry_bytes);
        ok = file_->read_at(extension_header_bytes, index.data(), index.size()) ==
             static_cast<std::int64_t>(index.size());
        code_points_.resize(n);
        for (std::uint32_t i = 0; ok && i < n; ++i) {
            code_points_[i] = little_endian(index.data() + i * extension_index_entry_bytes, 4);
            if (i > 0 && code_points_[i] <= code_points_[i - 1]) ok = false;
        }
        // Records start right after the index: for N = 100, at 16 + 400 = 416.
        records_offset_ = static_cast<std::int64_t>(extension_header_bytes + index.size());
    }
    if (!ok) {
        problem_ = "the font file " + path_ + " is damaged";
        code_points_.clear();
        file_.reset();
    }
    return ok;
}

// A code point of 0 or one absent from the index gives null without touching the disk.
const std::uint8_t* ExtensionFont::record(char32_t c) {
    if (!tried_) open();
    if (!file_) return nullptr;
    auto at = std::lower_bound(code_points_.begin(), code_points_.end(), static_cast<std::uint32_t>(c));
    if (at == code_points_.end() || *at != c) return nullptr;
    const auto i = static_cast<std::size_t>(at - code_points_.begin());
    const std::size_t block = i / records_per_block;
    auto found = blocks_.find(block);
    if (found == blocks_.end()) {
        const std::size_t first = block * records_per_block;
        // The last block may be short: with 150 glyphs, index 140 is in block 2, whose 22 records
        // start at index 128.
        const std::size_t count = std::min(records_per_block, code_points_.size() - first);
        std::vector<std::uint8_t> bytes(count * static_cast<std::size_t>(record_bytes_));
        const std::int64_t offset = records_offset_ + static_cast<std::int64_t>(first) * record_bytes_;
        // A failed read drops the file, so this and every later lookup returns null and problem()
        // reports it.
        if (file_->read_at(offset, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size())) {
            problem_ = "the font file " + path_ + " could not be read";
            file_.reset();
            return nullptr;
        }
        // Rehashing the map does not move the stored vectors, so pointers handed out earlier stay
        // valid.
        found = blocks_.emplace(block, std::move(bytes)).first;
    }
    return found->second.data() + (i - block * records_per_block) * static_cast<std::size_t>(record_bytes_);
}

}  // namespace common
