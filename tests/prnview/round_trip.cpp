/*
 * Implements the round-trip helpers declared in round_trip.h. render_one_page draws a stream with
 * default settings except the command set, and fails the test on any warning, a different detected
 * model, an incomplete outcome or a page count other than one. expect_page reads back each
 * expected line's column bytes, then counts black pixels outside every line's rectangle. Columns16
 * builds expected 16-dot column bytes by appending glyph columns and blank spacing, and line16
 * pairs them with a DotGrid of 16 dots at 1/72 inch.
 */
#include "round_trip.h"

#include <gtest/gtest.h>

#include "ascii_font.h"
#include "byte_compare.h"
#include "synthetic_fonts.h"

namespace round_trip {

using prnview::units_per_inch;

prnview::PageRaster render_one_page(const std::string& stream, prnview::PrinterModel model,
                                    prnview::CommandSet command_set) {
    prnview::ViewSettings settings;
    settings.command_set = command_set;
    prnview::RenderedJob job = prnview::render_bytes(stream, settings);
    EXPECT_EQ(job.report.model, model);
    for (const prnview::Warning& warning : job.report.warnings) ADD_FAILURE() << warning.message;
    EXPECT_EQ(job.report.outcome, prnview::RenderOutcome::complete);
    if (job.pages.size() != 1) {
        ADD_FAILURE() << job.pages.size() << " pages";
        // A 1x1 blank page lets the caller's checks still run without indexing an empty pages
        // vector; the failure is already recorded.
        return prnview::PageRaster(1, 1, prnview::default_resolution, 1);
    }
    return job.pages[0];
}

void expect_page(const prnview::PageRaster& page, const std::vector<Line>& lines) {
    auto pixel = [&page](std::int64_t units) { return static_cast<int>(prnview::pixel_of(units, page.resolution())); };
    // One flag per pixel, row-major (index y * width + x), set for every pixel inside some line's
    // rectangle; pixels never set must stay white.
    std::vector<bool> covered(static_cast<std::size_t>(page.width()) * static_cast<std::size_t>(page.height()));
    for (const Line& line : lines) {
        EXPECT_BYTES(line.columns, prnview::read_columns(page, line.grid, line.count()));
        int x0 = pixel(line.grid.left);
        int x1 = pixel(line.grid.left + line.count() * line.grid.column_pitch);
        int y0 = pixel(line.grid.top);
        // Double strike prints a second pass 1/216 inch lower.
        int y1 = pixel(line.grid.top + line.grid.dots * line.grid.dot_pitch + units_per_inch / 216) + 1;
        for (int y = y0; y < y1 && y < page.height(); ++y)
            for (int x = x0; x < x1 && x < page.width(); ++x)
                covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width()) + static_cast<std::size_t>(x)] = true;
    }
    int stray = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            stray += page.black(x, y) &&
                     !covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width()) + static_cast<std::size_t>(x)];
    EXPECT_EQ(stray, 0) << "ink outside the printed characters";
}

Columns16& Columns16::ziku16(int record) {
    bytes += testing_support::synthetic_record16(record);
    return blank(2);
}

Columns16& Columns16::ziku(int record) {
    std::string rows = testing_support::synthetic_record16(record);
    std::string columns(32, '\0');
    // Turns rows into columns: dot (r=3, c=10) is bit 5 of row byte 7 and becomes bit 0x10 of
    // column byte 20, so each column holds rows 0 to 7 in its first byte and 8 to 15 in its
    // second, top dot as the high bit.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (static_cast<unsigned char>(rows[static_cast<std::size_t>(2 * r + c / 8)]) >> (7 - c % 8) & 1)
                columns[static_cast<std::size_t>(2 * c + r / 8)] |= static_cast<char>(0x80 >> (r % 8));
    bytes += columns;
    return blank(2);
}

Columns16& Columns16::ascii(char code) {
    // The font starts at the space, so code must be 0x20 or above.
    const std::uint8_t* glyph = common::ascii_font[code - 0x20];
    for (int c = 0; c < 8; ++c) {
        unsigned column = 0;  // bit 15 is the top dot row
        for (int r = 0; r < common::ascii_glyph_rows; ++r)
            if (glyph[r] >> (7 - c) & 1) column |= 0x8000u >> (r + 1);
        bytes += static_cast<char>(column >> 8);
        bytes += static_cast<char>(column & 0xFF);
    }
    return blank(1);
}

Columns16& Columns16::blank(int columns) {
    bytes.append(static_cast<std::size_t>(2 * columns), '\0');
    return *this;
}

Line line16(std::int64_t left, std::int64_t top, int dots_per_inch, const Columns16& columns) {
    return {{left, top, prnview::column_pitch(dots_per_inch), units_per_inch / 72, 16}, columns.bytes};
}

}  // namespace round_trip
