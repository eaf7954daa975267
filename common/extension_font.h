// Reading an extension font (extension_font_format.h) a glyph at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform.h"

namespace common {

/// One extension font file of the programs. Nothing is read before the
/// first glyph is asked for; then the header and the code points are read
/// once, and each record is read with its neighbours, in blocks, the first
/// time one of them is needed and kept for the rest of the run.
class ExtensionFont {
public:
    /// The font at the first of paths that can be opened, tried in order,
    /// with glyphs `dots` high (24 or 16) and `columns` wide: full width
    /// (columns = dots, ziku24.ext and ziku.ext) or half (ziku24.mono: 24
    /// dots and 12 columns; ziku.half: 16 and 8). ziku24.half has the
    /// records of ziku24.ext, 24 columns. A file of another glyph height or
    /// width counts as damaged. A file that opens but is damaged is not
    /// passed over for the next.
    ExtensionFont(Platform& platform, std::vector<std::string> paths, int dots, int columns = 0);

    /// The record of a character, or null when the font does not hold it
    /// (or is missing or damaged: problem() then says so).
    const std::uint8_t* record(char32_t c);
    /// Empty while the font serves; once it has been found missing or
    /// damaged, one phrase naming the file and what is wrong with it.
    const std::string& problem() const { return problem_; }
    /// Bytes of one record.
    int record_bytes() const { return record_bytes_; }
    /// Dot columns of one glyph; 24-dot records hold them as columns of 3
    /// bytes, 16-dot records as 16 rows of columns / 8 bytes.
    int glyph_columns() const { return columns_; }
    /// Dot rows of one glyph.
    int glyph_dots() const { return dots_; }

private:
    bool open();

    Platform& platform_;
    std::vector<std::string> paths_;
    std::string path_;  // the one opened
    int dots_;
    int columns_;
    int record_bytes_;
    bool tried_ = false;
    std::unique_ptr<BinaryFile> file_;
    std::vector<std::uint32_t> code_points_;  // ascending
    std::int64_t records_offset_ = 0;
    std::unordered_map<std::size_t, std::vector<std::uint8_t>> blocks_;  // block number -> records
    std::string problem_;
};

}  // namespace common
