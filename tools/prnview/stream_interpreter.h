// The virtual printer: reads a printer byte stream, moves the head and the
// paper as the printer would, and puts every dot into the picture of the page
// it lands on.
//
// This is the library (prnview_core) that the prnview tool and the tests
// share. It draws into PageRaster pictures only; writing them as PNG or PDF is
// page_image.cpp's business.
//
// The printer model:
// - The head starts at the left edge of printing (the left offset) on the top
//   of the first form (the top offset below the paper's top edge). Column
//   positions count from the left edge, paper positions from the top of the
//   first sheet, in 1/2160 inch.
// - A bit image starts at the head and moves it right by its width; bit 7 of
//   each column byte is the top pin, which prints at the head's paper
//   position. 24-pin: 3 bytes a column, pins 1/180 inch apart; 9-pin: 1 byte,
//   pins 1/72 inch apart (the ninth pin is not used by 8-dot graphics).
// - Each dot is drawn as the cell from its position to the next column and the
//   next pin, so neighbouring dots touch without overlapping and, at 180 dpi,
//   a 24-pin dot of ESC * 39 is exactly one pixel.
// - CR returns the head to the left edge. LF moves the paper up by the line
//   spacing and also returns the head (as ESC/P printers do). ESC J n moves
//   the paper up by n units of ESC 3 and leaves the head where it is, so that
//   the next band goes on from the same column. FF moves the paper to the next
//   top of form. The line spacing starts at 1/6 inch.
// - ESC @ puts back what a printer has at power-on, as far as it is modelled
//   here: the line spacing (and, in IBM mode, the stored ESC A spacing) of
//   1/6 inch, the head at the left edge and the form length the viewer was
//   given, with the top of form at the head's line. The paper stays where it
//   is, and so do the dots already drawn, though a printer may drop the part
//   of the line not yet printed.
// - ESC C n sets the form length to n lines of the current line spacing, ESC C
//   NUL n to n inches (1 to 22 inches, as --form-length), and makes the
//   head's line the top of form.
//   A top of form set below the top of form of the sheet under the head ends
//   that sheet there (its picture is that much shorter); the sheets after it
//   are the new length. The pictures are as long as the forms.
// - The paper is continuous: a feed past the end of a form goes on to the next
//   sheet, and a band that crosses the perforation prints on both sheets.
// - A sheet comes out when the paper has moved past it (blank ones too, as a
//   double form feed ejects an empty sheet); the sheet under the head at the
//   end of the stream comes out only when something was printed on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "command_reader.h"
#include "job.h"
#include "page_raster.h"

namespace prnview {

/// One bit-image density that a printer draws.
struct BitImageDensity {
    PrinterModel model;    ///< the printer that knows it
    int command;           ///< the ESC command byte: esc_bit_image, or esc_bit_image_60 and the like
    int mode;              ///< m of ESC * m; -1 for ESC K, L, Y and Z
    int dots_per_inch;     ///< dot columns per inch
    int bytes_per_column;  ///< 3 for 24 pins, 1 for 8 pins
};

/// Every bit-image density drawn, one row each. In the double-speed modes
/// (ESC * 2, 3 and 40, ESC Y and ESC Z) a printer leaves out a dot that
/// follows another in the same row; they are drawn as sent, so that the
/// picture shows what the stream asks for.
inline constexpr BitImageDensity bit_image_densities[] = {
    {PrinterModel::pin24, esc_bit_image, 39, 180, 3},  // ESC * 39: 24-dot, 180 dpi
    {PrinterModel::pin24, esc_bit_image, 33, 120, 3},  // ESC * 33: 24-dot, 120 dpi
    {PrinterModel::pin24, esc_bit_image, 32, 60, 3},   // ESC * 32: 24-dot, 60 dpi
    {PrinterModel::pin24, esc_bit_image, 38, 90, 3},   // ESC * 38: 24-dot, 90 dpi
    {PrinterModel::pin24, esc_bit_image, 40, 360, 3},  // ESC * 40: 24-dot, 360 dpi, double speed
    {PrinterModel::pin9, esc_bit_image, 0, 60, 1},     // ESC * 0: 8-dot, 60 dpi
    {PrinterModel::pin9, esc_bit_image, 1, 120, 1},    // ESC * 1: 8-dot, 120 dpi
    {PrinterModel::pin9, esc_bit_image, 2, 120, 1},    // ESC * 2: 8-dot, 120 dpi, double speed
    {PrinterModel::pin9, esc_bit_image, 3, 240, 1},    // ESC * 3: 8-dot, 240 dpi, double speed
    {PrinterModel::pin9, esc_bit_image, 4, 80, 1},     // ESC * 4: 8-dot, 80 dpi
    {PrinterModel::pin9, esc_bit_image, 5, 72, 1},     // ESC * 5: 8-dot, 72 dpi
    {PrinterModel::pin9, esc_bit_image, 6, 90, 1},     // ESC * 6: 8-dot, 90 dpi
    {PrinterModel::pin9, esc_bit_image, 7, 144, 1},    // ESC * 7: 8-dot, 144 dpi
    {PrinterModel::pin9, esc_bit_image_60, -1, 60, 1},         // ESC K: 8-dot, 60 dpi, as ESC * 0
    {PrinterModel::pin9, esc_bit_image_120, -1, 120, 1},       // ESC L: 8-dot, 120 dpi, as ESC * 1
    {PrinterModel::pin9, esc_bit_image_120_fast, -1, 120, 1},  // ESC Y: 8-dot, 120 dpi, as ESC * 2
    {PrinterModel::pin9, esc_bit_image_240, -1, 240, 1},       // ESC Z: 8-dot, 240 dpi, as ESC * 3
};

/// Distance between two pins of a printer, in 1/2160 inch (1/180 or 1/72 inch).
std::int64_t pin_pitch(PrinterModel model);
/// The unit of ESC 3 n and ESC J n on a printer, in 1/2160 inch (1/180 or
/// 1/216 inch).
std::int64_t line_spacing_unit(PrinterModel model);
/// Distance between two dot columns at a density, in 1/2160 inch.
inline std::int64_t column_pitch(int dots_per_inch) { return units_per_inch / dots_per_inch; }

/// The kinds of trouble in a stream; each is reported once, then counted.
enum class WarningKind {
    text_character,  ///< a character byte: there is no character generator here
    control_code,    ///< a control byte that moves nothing
    unknown_command,  ///< an ESC command the printer does not know or this viewer does not draw
    unknown_bit_image_mode,  ///< a bit image in a mode the printer does not have
    cut_short,       ///< the stream ends inside a command or a bit image
    past_right_edge,  ///< dots beyond the right edge of the paper, dropped
    model_guessed,   ///< no bit image told the printer; a 24-pin one was taken
};
inline constexpr int warning_kind_count = 7;

/// One warning about the stream.
struct Warning {
    WarningKind kind;
    std::int64_t offset;  ///< offset in the stream of the command concerned
    int byte;             ///< the byte concerned (the command byte after ESC for commands)
    std::string message;  ///< "offset N (0xN): ..." without a line end
};

/// How a run ended.
enum class RenderOutcome {
    complete,      ///< the whole stream was drawn
    page_limit,    ///< the stream ran past max_pages; the pages up to it were handed over
    sink_failed,   ///< the page sink refused a page (a write failed)
    bad_settings,  ///< check_settings() refused the settings; nothing was read
};

/// What a run did.
struct RenderReport {
    RenderOutcome outcome = RenderOutcome::complete;
    PrinterModel model = PrinterModel::automatic;  ///< printer drawn for; automatic for an empty stream
    int pages = 0;  ///< pages handed to the sink
    std::array<std::int64_t, warning_kind_count> warning_counts{};  ///< occurrences by kind
    std::vector<Warning> warnings;  ///< the first warning of each kind, in stream order
    std::int64_t bytes_read = 0;    ///< stream bytes consumed
};

/// Where finished pages go, in page order.
class PageSink {
public:
    virtual ~PageSink() = default;
    /// Takes one finished page; false stops the run (outcome sink_failed).
    virtual bool take_page(const PageRaster& page) = 0;
};

/// Called with the first warning of each kind as soon as it arises.
using WarningHandler = std::function<void(const Warning&)>;

/// Draws a whole stream. Pages go to sink as soon as the paper has left them,
/// so at most two page pictures are held at once. A read error of the source
/// ends the stream like its end (the caller looks at source.error()).
RenderReport render_stream(ByteSource& source, const ViewSettings& settings, PageSink& sink,
                           const WarningHandler& on_warning = {});

/// A stream drawn in memory.
struct RenderedJob {
    RenderReport report;
    std::vector<PageRaster> pages;  ///< page 1 first
};

/// Draws a stream held in memory and keeps every page (for tests and small
/// jobs: max_pages bounds the memory).
RenderedJob render_bytes(std::string_view stream, const ViewSettings& settings = {});

/// Where to read dots back from a page picture.
struct DotGrid {
    std::int64_t left = 0;          ///< left edge of the first column, 1/2160 inch from the paper's left edge
    std::int64_t top = 0;           ///< top edge of the top dot, 1/2160 inch from the page's top edge
    std::int64_t column_pitch = 0;  ///< from one column to the next, 1/2160 inch
    std::int64_t dot_pitch = 0;     ///< from one dot of a column to the next, 1/2160 inch
    int dots = 24;                  ///< dots per column, 1 to 24
};

/// Reads printed dots back as bit-image column bytes: for each of `columns`
/// columns, (dots + 7) / 8 bytes, the top dot in bit 7 of the first. A dot
/// reads as set when the pixel at the centre of its cell is black.
std::string read_columns(const PageRaster& page, const DotGrid& grid, int columns);

}  // namespace prnview
