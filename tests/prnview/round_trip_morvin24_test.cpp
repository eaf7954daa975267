// morvin24's stream drawn back: each glyph's 24 x 24 dots at its cell.
#include <gtest/gtest.h>

#include "ascii_width_table.h"
#include "fake_platform.h"
#include "morvin24/job.h"
#include "round_trip.h"
#include "synthetic_fonts.h"

namespace {

using namespace round_trip;
using prnview::units_per_inch;
using testing_support::synthetic_record24;

/// Glyph columns first - 1 to last of the full-width form of an ASCII code:
/// how morvin24 prints ASCII proportionally.
std::string ascii24(char code) {
    const common::AsciiWidth span = common::ascii_width_table[code - 0x21];
    return synthetic_record24(94 * 2 + (code - 0x21))
        .substr(static_cast<std::size_t>(span.first - 1) * 3, static_cast<std::size_t>(span.last - span.first + 2) * 3);
}

TEST(RoundTrip, Morvin24) {
    testing_support::FakePlatform platform;
    platform.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
    platform.write_file("ziku24.2", testing_support::synthetic_ziku24_2());
    platform.write_file("text.txt", text);
    ASSERT_EQ(morvin24::run(platform, {"morvin24", "/np", "text.txt"}), 0) << platform.console_text;

    prnview::PageRaster page = render_one_page(platform.printer, prnview::PrinterModel::pin24);
    // Left margin 5 cells of 18 dots at 180 dpi; a line is one band of
    // 24/180 inch with 24/180 inch after it.
    const std::int64_t dot = units_per_inch / 180, left = 90 * dot;
    expect_page(page, {
                          {{left, 0, dot, dot, 24},
                           synthetic_record24(658) + synthetic_record24(659) + ascii24('A') + synthetic_record24(4418)},
                          {{left, 48 * dot, dot, dot, 24}, ascii24('B') + ascii24('g')},
                      });
}

}  // namespace
