// Settings of one prnview run: the printer, the paper and the pictures.
//
// Every position on the paper is counted in 1/2160 inch. That unit makes each
// pitch the two printers know a whole number: dot columns of 1/60, 1/72,
// 1/80, 1/90, 1/120, 1/144, 1/180, 1/240 and 1/360 inch across, pins 1/72 and
// 1/180 inch apart and line feeds of 1/72, 1/180 and 1/216 inch down.
#pragma once

#include <cstdint>
#include <string>

namespace prnview {

/// Paper units per inch (positions and distances are in 1/2160 inch).
inline constexpr std::int64_t units_per_inch = 2160;

/// The printer whose commands the stream holds.
enum class PrinterModel {
    automatic,  ///< decided by the first bit-image command of the stream
    pin24,      ///< 24-pin ESC/P: ESC * 32/33/38/39/40, ESC 3 n and ESC J n in 1/180 inch
    pin9,       ///< 9-pin: ESC * 0 to 7, ESC K/L/Y/Z, ESC 3 n and ESC J n in 1/216 inch,
                ///< ESC A n/72, ESC 2
};

/// How a 9-pin printer takes ESC 2 and ESC A.
enum class CommandSet {
    escp,  ///< ESC A n sets n/72 inch at once; ESC 2 sets 1/6 inch
    ibm,   ///< ESC A n only stores n/72 inch; ESC 2 makes the stored spacing current
};

// Defaults and caps. The caps keep a hostile stream or a wild option from
// making the viewer allocate without bound: at most two page rasters are alive
// at a time, each at most (22 in x 720 dpi)^2 bits, about 31 MB.
inline constexpr int default_resolution = 180;  ///< output pixels per inch
inline constexpr int min_resolution = 10;
inline constexpr int max_resolution = 720;
inline constexpr std::int64_t default_form_length = 11 * units_per_inch;  ///< 11 in
inline constexpr std::int64_t min_form_length = 1 * units_per_inch;       ///< 1 in
inline constexpr std::int64_t max_form_length = 22 * units_per_inch;      ///< 22 in
inline constexpr std::int64_t default_paper_width = 17 * units_per_inch / 2;  ///< 8.5 in
inline constexpr std::int64_t min_paper_width = 1 * units_per_inch;
inline constexpr std::int64_t max_paper_width = 22 * units_per_inch;
inline constexpr int default_max_pages = 10000;
inline constexpr int max_max_pages = 100000;
/// Bytes read at most, when the printer is to be found from the stream, before
/// giving up the search for a bit-image command and taking a 24-pin printer.
inline constexpr std::int64_t model_search_window = 65536;

/// Everything that shapes the pictures of one run.
struct ViewSettings {
    PrinterModel model = PrinterModel::automatic;  ///< the printer the stream is for
    CommandSet command_set = CommandSet::escp;     ///< ESC 2 / ESC A behaviour (9-pin)
    int resolution = default_resolution;           ///< output pixels per inch, both ways
    std::int64_t form_length = default_form_length;  ///< one form (page), 1/2160 inch
    std::int64_t paper_width = default_paper_width;  ///< width of the paper, 1/2160 inch
    std::int64_t left_offset = 0;  ///< left edge of printing from the paper's edge, 1/2160 inch
    std::int64_t top_offset = 0;   ///< top of form below the paper's top edge, 1/2160 inch
    int max_pages = default_max_pages;  ///< pages drawn at most
};

/// Empty when every setting lies within its range; otherwise a message naming
/// the first one that does not (without a trailing line end).
std::string check_settings(const ViewSettings& settings);

/// Pixel of a paper position at a resolution: floor(units x dpi / 2160).
constexpr std::int64_t pixel_of(std::int64_t units, int resolution) {
    return units * resolution / units_per_inch;
}

/// Width of a page picture in pixels.
inline int page_width_pixels(const ViewSettings& settings) {
    return static_cast<int>(pixel_of(settings.paper_width, settings.resolution));
}
/// Height of a page picture in pixels.
inline int page_height_pixels(const ViewSettings& settings) {
    return static_cast<int>(pixel_of(settings.form_length, settings.resolution));
}

}  // namespace prnview
