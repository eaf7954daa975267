// morvin24: the settings, the state and the stages of one 24-pin print job.
//
// Every character, ASCII included, is printed as bit-image graphics from the
// 24x24 glyphs of ziku24.1 (held in memory) and ziku24.2 (read when first
// needed). ASCII words are wrapped whole, ASCII is printed proportionally,
// and two character sizes exist; embedded commands change the layout while
// the text prints. Horizontal positions count dot columns of the current
// size's density; vertical movements count 1/180 inch, the unit of the
// printer's ESC 3.
//
// One Job is made for the run and handed by reference to every stage, so a
// test builds a fresh one and nothing lives in globals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_commands.h"
#include "extension_font_format.h"
#include "gb2312.h"
#include "job_frame.h"
#include "load_whole_file.h"
#include "platform.h"
#include "printer_port.h"
#include "text_decoding.h"
#include "glyph_sources.h"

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

/// The font files: ziku24.1, held in memory, and ziku24.2, read when a
/// character first needs it. They are one pair, taken from one directory.
/// The half-width glyphs, ziku24.half and (for "/mono") ziku24.mono, are
/// found as the extension font is.
inline constexpr const char* first_font_name = "ziku24.1";
inline constexpr const char* second_font_name = "ziku24.2";
inline constexpr const char* font_files[] = {first_font_name, second_font_name, common::half_font24_name,
                                             common::mono_font24_name};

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
    common::AmbiguousWidth ambiguous_width = common::AmbiguousWidth::automatic;  ///< "/aw=": columns of ambiguous characters in UTF-8 text
    bool line_breaking = false;  ///< "/kin": the Chinese line-breaking rules
    bool mono = false;           ///< "/mono": ASCII and narrow characters at a fixed pitch of 12 columns
};

/// Everything one run holds.
struct Job {
    explicit Job(common::Platform& platform_in) : platform(platform_in), printer(platform_in) {}

    common::Platform& platform;
    /// The one funnel for printer bytes; only printer_output.cpp writes to it.
    common::PrinterPort printer;
    Settings settings;

    // Print state.
    CharSize char_size = CharSize::normal;
    int left_margin_dots = 0;  ///< blank dot columns sent before each band
    int line_width_dots = 0;   ///< room for text on the current line, dot columns
    int dot_column = 0;        ///< next drawing position, dot columns after the margin
    int cell_start = -1;       ///< where the last character drawn on the line begins; -1 for none
    int cell_width = 0;        ///< and its dot columns: a combining mark is drawn over it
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
    common::GlyphSources glyphs{common::cell24};

    /// The row of char_size_table in force.
    const CharSizeRow& size() const { return char_size_table[static_cast<int>(char_size)]; }
};

// --- job_setup.cpp ----------------------------------------------------------

/// The option of fixed pitch, letter case ignored, and its line of --help.
inline constexpr std::string_view mono_option = "/mono";
inline constexpr std::string_view mono_help =
    "/mono\tfixed pitch: ASCII and one-column characters half a Chinese\n"
    "\tcharacter wide, for tables and terminal output; default: off\n";

/// morvin24's texts and stages in the start-up frame.
extern const common::ProgramFrame<Job> frame;

/// Runs the program: args[0] the program name as typed, args.back() the
/// text file, the options between. Returns 0 for a complete job and for
/// --help, -h and --version (anywhere among the arguments), and
/// common::failure_status (255) for the usage text, every start-up failure
/// (one message, nothing sent to the printer) and a stop by Esc.
int run(common::Platform& platform, const std::vector<std::string>& args);

/// Reads the options (every argument but the first and the last) into
/// job.settings. Returns false after printing the one message that ends
/// the start.
bool read_options(Job& job, const std::vector<std::string>& args);

/// Sets left_margin_dots and line_width_dots from the margins, the paper
/// width and the current char_size.
void recompute_line_geometry(Job& job);

/// Character cells a line needs between its margins: room for one 24-dot
/// character at either size (2 x 18 or 2 x 12 dot columns).
inline constexpr int min_text_cells = 2;

/// True when margins of these sizes leave a line its min_text_cells on
/// paper of this width, and neither margin is negative.
bool leaves_room(int paper_width, int left_margin, int right_margin);

// --- page_loop.cpp ----------------------------------------------------------

/// Closing line spacing sent once the job is done, in 1/180 inch.
inline constexpr int closing_line_spacing = 36;

/// Prints the whole text page by page. Returns 0 when the text is done,
/// common::failure_status when Esc was pressed (nothing more is sent) or
/// the printer failed. What was sent is handed to the platform either way.
int page_loop(Job& job);

/// Draws "(n)" at the normal size from the middle of the paper width and
/// sends it as one line. n counts on past 32767.
void print_page_number(Job& job, std::int64_t n);

// --- line_reader.cpp --------------------------------------------------------

/// Word characters measured ahead of the current one, at most.
inline constexpr int longest_lookahead = 50;

/// Reads the next print line into a cleared line_bitmap, its width left in
/// dot_column. Returns line_ended (more_text is false once the end of the
/// text was read) or page_break (with dot_column 0: what was drawn before
/// the command is dropped). Every call that returns line_ended on a line
/// that holds nothing yet uses up at least one byte of the text.
common::LineRead read_line(Job& job);

// --- embedded_commands.cpp --------------------------------------------------

/// Run by read_line right after it read a backslash: reads the command text
/// up to the closing backslash and carries the command out.
common::CommandStep run_embedded_command_step(Job& job);

// --- glyph_render.cpp -------------------------------------------------------

/// Second byte given to draw_character for a pair whose trail byte is
/// missing (a lead byte at the end of the text) or is 0x00.
inline constexpr int missing_trail = -1;

/// Dot columns a single-byte character b (0x00 to 0x80) takes when drawn:
/// its span for 0x21 to 0x7E (12 at fixed pitch), the room of a space for
/// every byte that has no glyph. Tabs are not measured here.
int character_width(const Job& job, int b);

/// Draws one character at dot_column and advances dot_column by its width.
/// b2 = 0: the single byte b1 (space, tab, ASCII drawn proportionally from
/// its full-width glyph; any other byte takes the room of a space). b2 != 0:
/// the GB2312 pair (b1, b2); a pair without a record in the fonts is drawn
/// as draw_wide_character() draws its character, in a cell of 24 dot
/// columns. Draws whatever the room on the line; the caller decides what
/// fits.
void draw_character(Job& job, int b1, int b2);

/// Draws a wide character of the text stream (a character without a GB2312
/// code) in a cell of 24 dot columns at the current size: from ziku24.ext,
/// by rule for box drawing, or as the substitute, which is counted.
void draw_wide_character(Job& job, int unit);

/// Draws a narrow character of the text stream at the current size, as
/// ASCII is drawn: its ink and a blank column each side from ziku24.half,
/// or 12 columns from ziku24.mono at fixed pitch; by rule; as a close ASCII
/// equivalent; or as the substitute, which is counted.
void draw_narrow_character(Job& job, int unit);

/// Draws a combining mark over the last character on the line, taking no
/// room; with none before it, in the room of a space.
void draw_combining_mark(Job& job, int unit);

/// Draws a whole character of the text stream (TextStream::get() from
/// wide_character_base on), whatever its kind.
void draw_unit(Job& job, int unit);

/// Dot columns a whole character of the text stream takes when drawn.
int unit_width(Job& job, int unit);

/// A byte with every dot doubled vertically.
struct StretchedByte {
    std::uint8_t upper;  ///< b7 b7 b6 b6 b5 b5 b4 b4
    std::uint8_t lower;  ///< b3 b3 b2 b2 b1 b1 b0 b0
};
StretchedByte stretch_byte(std::uint8_t byte);

// --- printer_output.cpp -----------------------------------------------------

/// Largest amount ESC 3 n can set, in 1/180 inch.
inline constexpr int largest_line_spacing = 255;
/// Step in which longer feeds are made, in 1/180 inch (one inch).
inline constexpr int feed_step = 180;

/// ESC 3 n: line spacing of n/180 inch, n taken as its low 8 bits.
void set_line_spacing(Job& job, int n);
/// ESC * m n1 n2: bit image of columns dot columns (0 to 65535), m the
/// density of the current char_size.
void send_bit_image_header(Job& job, int columns);
/// Feeds the paper by amount/180 inch (ESC 3 n, CR LF) and adds amount to
/// page_y. An amount above 255 is fed in one-inch steps and a last step of
/// at most 255; a negative amount feeds nothing.
void line_feed(Job& job, std::int64_t amount);
/// FF: ends the page.
void form_feed(Job& job);
/// Sends the line in line_bitmap, one band per 24 dots of the current size,
/// each followed by a 24/180 inch feed; then readies the next line:
/// dot_column 0, a pending left margin applied, the line geometry recomputed.
void send_line(Job& job);

}  // namespace morvin24
