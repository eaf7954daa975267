// hzout: the settings, the state and the stages of one print job.
//
// hzout prints a text file of ASCII and GB2312 characters on a 9-pin printer.
// Every character is drawn as graphics: GB2312 characters as 16x16 glyphs
// read straight from the font file `ziku` (stored by rows, turned into
// printer columns as they are drawn), ASCII from the built-in 8x14 font. A
// printed line is 16 dots high and goes out as two 8-dot bands.
//
// One Job is built for the run and passed by reference to every stage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extension_font_format.h"
#include "load_whole_file.h"
#include "platform.h"
#include "job_frame.h"
#include "printer_port.h"
#include "text_decoding.h"
#include "glyph_sources.h"

namespace hzout {

// --- Units and defaults ---------------------------------------------------

/// Width of a GB2312 character cell, in dots (16 glyph columns, 2 blank).
/// The settings count characters in these cells.
inline constexpr int cell_dots = 18;
/// Width of a single-byte character cell, in dots (8 glyph columns, 1 blank).
inline constexpr int half_cell_dots = 9;
/// Distance between tab stops, in dots from the left edge of the buffers.
inline constexpr int tab_stop_dots = 72;

/// The font file: ziku, read whole, its glyphs turned into columns as they
/// are drawn.
inline constexpr const char* font_name = "ziku";
inline constexpr const char* font_files[] = {font_name, common::half_font16_name};

/// Default left margin, in characters (72 dots).
inline constexpr int default_left_margin = 4;
/// Default length of a printed line, in characters (810 dots).
inline constexpr int default_line_length = 45;
/// Default number of printed text lines per page.
inline constexpr int default_page_length = 27;
/// Printed text lines per page set by "/24".
inline constexpr int short_page_length = 22;

/// Largest band buffer, in bytes: the header's column count and dot_column
/// stay within 16 bits.
inline constexpr int max_bitmap_width = 32767;
/// Largest number of printed lines per page.
inline constexpr int max_page_length = 32767;


/// Line spacing while lines are printed, in 1/72 inch: one 8-dot band.
inline constexpr int band_spacing = 8;
/// Line spacing of the filler feeds at the foot of a numbered page, in
/// 1/72 inch: the height of one printed line (three band feeds).
inline constexpr int filler_spacing = 24;
/// Line spacing left behind at the end of the job, in 1/72 inch (6 lpi).
inline constexpr int closing_spacing = 12;

/// Second byte that draw_character takes for a single-byte character.
inline constexpr int single_byte = 0;
/// Second byte of a lead byte that was the last byte of the text.
inline constexpr int end_of_text = -1;

// --- Settings and job state -------------------------------------------------

/// The layout as the options give it. Checked by check_settings before use.
struct Settings {
    int left_margin = default_left_margin;  ///< characters (18 dots) before the text
    int line_length = default_line_length;  ///< characters (18 dots) of text per line
    int page_length = default_page_length;  ///< printed text lines per page
    bool page_numbering = true;              ///< print "(n)" at the foot of each page
    int ibm_mode_commands = 0;  ///< "/ibm" options given: ESC 2 sent after every ESC A
    std::string encoding_argument;  ///< the last "/enc=" option, judged after the others
    std::string ambiguous_width_argument;  ///< the last "/aw=" option, judged after "/enc="
    common::Encoding encoding = common::Encoding::automatic;  ///< how the text's bytes are read
    common::AmbiguousWidth ambiguous_width = common::AmbiguousWidth::automatic;  ///< "/aw=": columns of ambiguous characters in UTF-8 text
    bool line_breaking = false;  ///< "/kin": the Chinese line-breaking rules
};

/// Everything one run works on. Lives for the whole run.
struct Job {
    explicit Job(common::Platform& p) : platform(p), printer(p) {}

    common::Platform& platform;
    /// The one funnel for printer bytes; only printer_output.cpp writes to it.
    common::PrinterPort printer;
    Settings settings;

    // Print state.
    int dot_column = 0;    ///< dots from the buffers' left edge (margin included)
    bool more_text = true;   ///< false once the line reader met the end of the text
    int page_number = 1;     ///< number printed at the foot of the next page
    int bitmap_width = 0;  ///< columns of a printed line, margin included: what a line holds and sends
    /// Bytes of each band buffer: bitmap_width and one cell more, for a
    /// closing mark that hangs past the end of the line ("/kin").
    int band_bytes = 0;
    int hang_width = 0;    ///< columns a mark hangs past bitmap_width on this line, sent with it
    int cell_start = -1;   ///< where the last character drawn on the line begins; -1 for none
    int cell_width = 0;    ///< and its dot columns: a combining mark is drawn over it
    std::unique_ptr<std::uint8_t[]> upper_band;  ///< dot rows 0-7, bit 7 the top row
    std::unique_ptr<std::uint8_t[]> lower_band;  ///< dot rows 8-15, bit 7 the top row

    // Files, open for the whole run.
    std::unique_ptr<common::TextStream> input_file;  ///< the text, in text mode
    std::string path_buffer;  ///< the directory ziku came from: empty or ending in '/'
    common::FontBlock font;  ///< the whole ziku, record i at byte 32 x i
    /// Glyphs beyond the GB2312 records: rows 8 and 9, characters without a
    /// GB2312 code, the narrow characters of UTF-8 text, and the
    /// substitute; from ziku.ext and ziku.half beside ziku (glyph_sources.h).
    common::GlyphSources glyphs{common::cell16};
};

// --- job_setup.cpp ----------------------------------------------------------

/// hzout's texts and stages in the start-up frame.
extern const common::ProgramFrame<Job> frame;

/// The whole program: start-up, every page, the closing line spacing.
/// args[0] is the program name as typed, args.back() the text file. Returns
/// the exit status: 0 for a complete job and for --help, -h and --version,
/// 255 for the usage text and every start-up failure.
int run(common::Platform& platform, const std::vector<std::string>& args);

/// Reads the options args[1] .. args[size-2] into job.settings. False after
/// the message that names the first argument that is no option.
bool read_options(Job& job, const std::vector<std::string>& args);

// --- page_loop.cpp ----------------------------------------------------------

/// Prints every page until the text ends, then the closing line spacing.
/// Returns common::success_status: hzout reads no keys, so nothing stops a
/// job early but a printer that failed, which the platform reports.
int page_loop(Job& job);

/// Draws "(n)" centred under the line and sends it as a printed line.
void print_page_number(Job& job, int n);

// --- line_reader.cpp --------------------------------------------------------

/// Reads one printed line of text and draws it into the bands. Returns
/// page_break when the line began with the page-break marker (bands
/// untouched), else line_ended. Clears more_text at the end of the text.
common::LineRead read_line(Job& job);

// --- glyph_render.cpp -------------------------------------------------------

/// Draws one character with its left edge at dot_column and advances
/// dot_column: 18 dots for a pair (second byte not single_byte), 9 for a
/// single byte, to the next tab stop for a tab. Never writes outside the
/// bands. A pair without a ziku record is drawn as draw_wide_character()
/// draws its character.
void draw_character(Job& job, int code, int second);

/// Draws a wide character of the text stream (a character without a GB2312
/// code) in an 18-dot cell: from ziku.ext, by rule for box drawing, or as
/// the substitute, which is counted.
void draw_wide_character(Job& job, int unit);

/// Draws a narrow character of the text stream in a 9-dot cell: from
/// ziku.half, by rule, as a close ASCII equivalent, or as the substitute,
/// which is counted.
void draw_narrow_character(Job& job, int unit);

/// Draws a combining mark over the last character on the line, taking no
/// room; with none before it, in a 9-dot cell of its own.
void draw_combining_mark(Job& job, int unit);

/// Draws a whole character of the text stream (TextStream::get() from
/// wide_character_base on), whatever its kind.
void draw_unit(Job& job, int unit);

// --- printer_output.cpp -----------------------------------------------------

/// Sends count bytes of data (nothing when count is 0 or less).
void send_bytes(Job& job, const std::uint8_t* data, int count);
/// Sends CR LF: back to the left edge, paper on by the current line spacing.
void send_crlf(Job& job);
/// ESC L n1 n2: 8-dot bit image at 120 dots per inch, n columns follow.
void send_bit_image_header(Job& job, int n);
/// ESC A n (+ ESC 2 per "/ibm"): line spacing of n/72 inch.
void set_line_spacing(Job& job, int n);
/// Form feed: to the top of the next page.
void form_feed(Job& job);
/// Sends the drawn columns of both bands, each followed by CR LF, and puts
/// dot_column back at the left margin.
void send_line(Job& job);

}  // namespace hzout
