// The settings and the state of one morvin24 print job.
//
// One Job is made for the run and handed by reference to every stage, so a
// test builds a fresh one and nothing lives in globals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gb2312.h"
#include "load_whole_file.h"
#include "platform.h"
#include "printer_port.h"
#include "text_decoding.h"
#include "wide_glyphs.h"

namespace morvin24 {

/// The two character sizes, the rows of char_size_table.
enum class CharSize : int {
    normal = 0,  ///< 24 dots high at 180 dots per inch
    large = 1,   ///< 48 dots high (every dot doubled) at 120 dots per inch
};

/// Bit-image densities of ESC * m on a 24-pin printer; both send 3 bytes
/// (24 dots) per dot column.
enum class Density : std::uint8_t {
    dots_180_per_inch = 39,  ///< triple density, used at the normal size
    dots_120_per_inch = 33,  ///< double density, used at the large size
};

/// What one character size means for the layout.
struct CharSizeRow {
    int cell_dots;    ///< dot columns in a character cell of 1/10 inch
    int space_dots;   ///< dot columns a space advances
    int byte_rows;    ///< 8-dot rows of line_bitmap a printed line uses
    Density density;  ///< density of the bit-image command
};

/// Indexed by CharSize.
inline constexpr CharSizeRow char_size_table[2] = {
    {18, 12, 3, Density::dots_180_per_inch},  // normal: one 24-dot band
    {12, 12, 6, Density::dots_120_per_inch},  // large: two bands, double height
};

// Defaults of the layout settings.
inline constexpr int default_paper_width = 80;     ///< character cells
inline constexpr int largest_paper_width = 132;    ///< character cells
inline constexpr int default_left_margin = 5;      ///< character cells
inline constexpr int default_right_margin = 2;     ///< character cells
inline constexpr int default_page_length = 72;     ///< bands of 24/180 inch
inline constexpr int default_line_separation = 2;  ///< units of 12/180 inch

// Vertical units, all in 1/180 inch.
inline constexpr int band_height = 24;           ///< one 24-dot band
inline constexpr int page_length_unit = 24;      ///< one step of page_length
inline constexpr int line_separation_unit = 12;  ///< one step of line_separation

/// Dot columns of a glyph record, and its bytes (3 per column).
inline constexpr int glyph_columns = 24;
inline constexpr int glyph_record_bytes = 72;
/// Records held in ziku24.1; ziku24.2 holds the records from here on.
inline constexpr int first_font_records = 4418;
/// Length of ziku24.1: its 4418 records (318096 bytes).
inline constexpr std::size_t first_font_bytes = std::size_t{first_font_records} * glyph_record_bytes;
/// Length of ziku24.2: the 3008 records after them, to the last GB2312
/// record (216576 bytes).
inline constexpr std::size_t second_font_bytes = std::size_t{common::glyph_records - first_font_records} * glyph_record_bytes;

/// Text columns of line_bitmap: the widest line at the normal size (132 cells
/// of 18 dots), plus room for the spaces, tabs and control bytes that may
/// run past the end of a full line (less than 48 columns), which stay blank.
inline constexpr int bitmap_columns = largest_paper_width * 18 + 48;
/// Bands of line_bitmap: one at the normal size, two at the large size.
inline constexpr int bitmap_bands = 2;
/// Bytes per dot column of a band, top byte first.
inline constexpr int band_depth = 3;

/// The line being built. Byte row r (0 at the top, 8 dots each, bit 7 the
/// upper dot) of dot column j lives in band r / 3 as byte r % 3 of the
/// column, so each band is already in the order the printer takes it:
/// 3 bytes per column, columns left to right. Column 0 is the first column
/// after the left margin; the margin is never stored.
struct LineBitmap {
    std::array<std::uint8_t, bitmap_bands * bitmap_columns * band_depth> bytes{};
    /// Columns 0 to drawn_columns - 1 may hold dots; the rest are blank.
    /// Whoever writes a column past it moves it on, so clear() need only
    /// blank what was drawn.
    int drawn_columns = 0;

    std::uint8_t* band(int b) { return bytes.data() + b * bitmap_columns * band_depth; }
    std::uint8_t& at(int row, int column) {
        return band(row / band_depth)[column * band_depth + row % band_depth];
    }
    void clear() {
        for (int b = 0; b < bitmap_bands; ++b)
            std::memset(band(b), 0, static_cast<std::size_t>(drawn_columns) * band_depth);
        drawn_columns = 0;
    }
};

/// Layout settings: from the command line, changed by embedded commands.
struct Settings {
    int paper_width = default_paper_width;          ///< character cells of 1/10 inch
    int left_margin = default_left_margin;          ///< character cells
    int right_margin = default_right_margin;        ///< character cells
    int page_length = default_page_length;          ///< bands of 24/180 inch
    int line_separation = default_line_separation;  ///< units of 12/180 inch after each line
    bool page_numbering = true;                     ///< "(n)" at the foot of each page
    bool embedded_commands = true;                  ///< backslash commands are carried out
    int pending_left_margin = -1;                   ///< character cells from the next line on; -1 none
    common::Encoding encoding = common::Encoding::automatic;  ///< how the text's bytes are read
};

/// Everything one run holds.
struct Job {
    explicit Job(common::Platform& platform_in) : platform(platform_in), printer(platform_in) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    common::Platform& platform;
    Settings settings;

    // Print state.
    CharSize char_size = CharSize::normal;
    int left_margin_dots = 0;  ///< blank dot columns sent before each band
    int line_width_dots = 0;   ///< room for text on the current line, dot columns
    int dot_column = 0;        ///< next drawing position, dot columns after the margin
    std::int64_t page_y = 0;                 ///< fed on the current page, 1/180 inch
    std::int64_t page_length_units = 0;      ///< page length, 1/180 inch
    std::int64_t line_separation_units = 0;  ///< feed after each line, 1/180 inch
    bool more_text = true;                   ///< false once the end of the text was read
    std::int64_t page_number = 1;            ///< printed at the foot of the current page

    LineBitmap line_bitmap;

    // Files, open for the whole run.
    std::unique_ptr<common::TextStream> input_file;
    std::string path_buffer;  ///< font directory: empty or ending with '/'
    common::FontBlock first_font;  ///< all of ziku24.1
    std::unique_ptr<common::BinaryFile> second_font_file;  ///< ziku24.2, read by record
    /// The records of ziku24.2, read on the first use of one of them and kept,
    /// so each later glyph is a copy from memory rather than a read.
    std::vector<std::uint8_t> second_font_records;
    bool second_font_read = false;  ///< second_font_records has been filled
    /// Glyphs beyond the GB2312 records: rows 8 and 9, characters without a
    /// GB2312 code, and the substitute; from ziku24.ext.
    common::WideGlyphs wide_glyphs{common::cell24};

    /// The one funnel for printer bytes; only printer_output.cpp writes to it.
    common::PrinterPort printer;

    /// The row of char_size_table in force.
    const CharSizeRow& size() const { return char_size_table[static_cast<int>(char_size)]; }
};

/// Sets left_margin_dots and line_width_dots from the margins, the paper
/// width and the current char_size.
void recompute_line_geometry(Job& job);

/// Character cells a line needs between its margins: room for one 24-dot
/// character at either size (2 x 18 or 2 x 12 dot columns).
inline constexpr int min_text_cells = 2;

/// True when margins of these sizes leave a line its min_text_cells on
/// paper of this width, and neither margin is negative.
bool leaves_room(int paper_width, int left_margin, int right_margin);

}  // namespace morvin24
