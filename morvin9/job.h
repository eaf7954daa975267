// morvin9: the settings, the state and the stages of one 9-pin print job.
//
// A print line is 16 dots high and is built in two band buffers of 8 dot
// rows, one byte per dot column (bit 7 the top dot). GB2312 characters come
// from ziku16, held in memory whole; ASCII from the built-in ascii_font.
// Horizontal positions count dot columns of the chosen density; vertical
// movements count 1/216 inch, the unit of the printer's ESC 3 command.
//
// One Job is made for the run and handed by reference to every stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_commands.h"
#include "job_frame.h"
#include "extension_font_format.h"
#include "load_whole_file.h"
#include "platform.h"
#include "printer_port.h"
#include "text_decoding.h"
#include "glyph_sources.h"

namespace morvin9 {

// --- Defaults --------------------------------------------------------------

inline constexpr int default_paper_width = 80;     ///< columns of 1/10 inch
inline constexpr int max_paper_width = 132;        ///< columns; "/w=" takes 1 to this
inline constexpr int default_left_margin = 5;      ///< columns
inline constexpr int default_right_margin = 2;     ///< columns
inline constexpr int default_page_length = 81;     ///< units of 24/216 inch
inline constexpr int default_line_separation = 1;  ///< units of 24/216 inch
inline constexpr int max_line_separation = 8;      ///< keeps every feed within one byte

/// The font files: ziku16, held in memory whole, and ziku, the row font it
/// is made from when it is missing; and ziku.half, the half-width glyphs.
inline constexpr const char* font_name = "ziku16";
inline constexpr const char* source_font_name = "ziku";
inline constexpr const char* font_files[] = {source_font_name, font_name, common::half_font16_name};

/// Dot columns of a GB2312 character: 16 glyph columns and 2 blank.
inline constexpr int gb2312_cell_width = 18;
/// Dot columns of a single-byte character: 8 glyph columns and 1 blank.
inline constexpr int single_cell_width = 9;
/// Tab stops lie every this many dot columns from the first text column.
inline constexpr int tab_stop_spacing = 72;

/// Second byte handed to draw_character for a lead byte that ended the text:
/// it makes a pair without a record, drawn as a blank GB2312 cell.
inline constexpr int missing_second_byte = 0x100;

// --- Modes -----------------------------------------------------------------

/// Graphics density of the bit-image bands.
enum class Density { dpi120, dpi60, dpi72, dpi80, dpi90 };

/// Print quality: the number of passes of each band.
enum class PrintMode {
    draft = 1,          ///< each band printed once
    double_strike = 2,  ///< each band printed twice, 1/216 inch apart ("/q")
};

/// Dots per inch of a density.
int dots_per_inch(Density density);
/// Mode byte m of ESC * for a density.
std::uint8_t graphics_mode(Density density);
/// Passes per band of a print mode.
inline int passes(PrintMode mode) { return static_cast<int>(mode); }

// --- Settings and job state --------------------------------------------------

/// The layout as the options set it. Values are whole numbers as typed,
/// held at the ends of the 16-bit range when longer.
struct Settings {
    int paper_width = default_paper_width;          ///< columns of 1/10 inch
    int left_margin = default_left_margin;          ///< columns
    int right_margin = default_right_margin;        ///< columns
    int text_width = default_paper_width - default_left_margin - default_right_margin;  ///< columns
    int page_length = default_page_length;          ///< units of 24/216 inch
    int line_separation = default_line_separation;  ///< extra feed after each line, units of 24/216 inch
    Density density = Density::dpi120;
    PrintMode print_mode = PrintMode::draft;
    bool page_numbering = true;                     ///< "(n)" under each page
    bool embedded_commands = true;                  ///< backslash commands obeyed
    common::Encoding encoding = common::Encoding::automatic;  ///< how the text's bytes are read
    common::AmbiguousWidth ambiguous_width = common::AmbiguousWidth::automatic;  ///< "/aw=": columns of ambiguous characters in UTF-8 text
    bool line_breaking = false;  ///< "/kin": the Chinese line-breaking rules
};

/// Everything one run holds, set up at start and kept until the end.
struct Job {
    explicit Job(common::Platform& p) : platform(p), printer(p) {}

    common::Platform& platform;
    /// The one funnel for printer bytes; only printer_output.cpp writes to it.
    common::PrinterPort printer;
    Settings settings;

    // Print state.
    int line_width_dots = 0;    ///< width of the printed text, dot columns
    int left_margin_dots = 0;   ///< blank columns before each band
    int lines_per_page = 0;     ///< print lines on a page
    int dot_column = 0;         ///< where the next character is drawn, dots from the first text column
    int cell_start = -1;        ///< where the last character drawn on the line begins; -1 for none
    int cell_width = 0;         ///< and its dot columns: a combining mark is drawn over it
    bool more_text = true;      ///< false once the end of the text was read
    int page_number = 1;        ///< printed under the current page

    std::size_t band_size = 0;  ///< bytes of each band buffer: line_width_dots + 18
    std::unique_ptr<std::uint8_t[]> upper_band;  ///< dot rows 0 to 7 of each column
    std::unique_ptr<std::uint8_t[]> lower_band;  ///< dot rows 8 to 15 of each column

    // Files, open for the whole run.
    std::unique_ptr<common::TextStream> input_file;  ///< the text, in text mode
    std::string path_buffer;    ///< font directory: empty or ending in '/'
    common::FontBlock font;     ///< the whole of ziku16
    /// Glyphs beyond the GB2312 records: rows 8 and 9, characters without a
    /// GB2312 code, the narrow characters of UTF-8 text, and the
    /// substitute; from ziku.ext and ziku.half (glyph_sources.h).
    common::GlyphSources glyphs{common::cell16};
};

// --- job_setup.cpp ----------------------------------------------------------

/// morvin9's texts and stages in the start-up frame.
extern const common::ProgramFrame<Job> frame;

/// Runs morvin9: args[0] the program name, args.back() the text file.
/// Returns the exit status: 0 for a complete job and for --help, -h and
/// --version, 255 for every failure, the usage text, the making of ziku16
/// and a stop by Esc.
int run(common::Platform& platform, const std::vector<std::string>& args);

/// The options of args[1] to args[size - 2] applied to job.settings.
/// Returns true when all were understood; otherwise it has printed the
/// message.
bool read_options(Job& job, const std::vector<std::string>& args);

// --- page_loop.cpp ----------------------------------------------------------

/// Prints the job page by page. Returns 0 at the end of the text, 255 on
/// Esc or when the printer failed.
int page_loop(Job& job);

/// Draws and sends the page-number line "(n)" centred under the text.
void print_page_number(Job& job, int page_number);

// --- line_reader.cpp --------------------------------------------------------

/// Clears the bands and fills one print line from the text. Returns
/// line_ended or page_break; clears more_text at the end of the text.
common::LineRead read_line(Job& job);

// --- embedded_commands.cpp --------------------------------------------------

/// Run by read_line right after it read a backslash: reads the command text
/// up to the closing backslash and judges it. Only the page break acts; the
/// other command words are taken out of the print.
common::CommandStep run_embedded_command_step(Job& job);

// --- glyph_render.cpp -------------------------------------------------------

/// Draws one character at dot_column and advances it: a GB2312 pair
/// (second byte not 0) 18 dots, a single-byte code (second byte 0) 9 dots,
/// a tab to the next tab stop. A pair without a ziku16 record is drawn as
/// draw_wide_character() draws its character.
void draw_character(Job& job, int code, int second_byte);

/// Draws a wide character of the text stream (a character without a GB2312
/// code) in an 18-dot cell: from ziku.ext, by rule for box drawing, or as
/// the substitute, which is counted.
void draw_wide_character(Job& job, int unit);

/// Draws a narrow character of the text stream in a 9-dot cell, its dots
/// added as the ASCII glyphs' are: from ziku.half, by rule, as a close
/// ASCII equivalent, or as the substitute, which is counted.
void draw_narrow_character(Job& job, int unit);

/// Draws a combining mark over the last character on the line, taking no
/// room; with none before it, in a 9-dot cell of its own.
void draw_combining_mark(Job& job, int unit);

/// Draws a whole character of the text stream (TextStream::get() from
/// wide_character_base on), whatever its kind.
void draw_unit(Job& job, int unit);

// --- printer_output.cpp -----------------------------------------------------

/// Sets the line spacing to n/216 inch (ESC 3 n, low 8 bits of n).
void set_line_spacing(Job& job, int n);
/// Feeds the paper n/216 inch: ESC 3 n, CR LF.
void line_feed(Job& job, int n);
/// Ejects the page (FF).
void form_feed(Job& job);
/// ESC * m n1 n2 for n bit-image columns at the job's density.
void send_bit_image_header(Job& job, int n);
/// Sends the print line in the bands and feeds 48/216 inch past it; an
/// empty line is the feed alone. Sets dot_column back to 0.
void send_line(Job& job, PrintMode mode);

}  // namespace morvin9
