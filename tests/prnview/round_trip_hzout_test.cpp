// hzout's stream drawn back, in ESC/P and in IBM mode.
#include <gtest/gtest.h>

#include "byte_compare.h"
#include "fake_platform.h"
#include "hzout/job.h"
#include "round_trip.h"
#include "synthetic_fonts.h"

namespace {

using namespace round_trip;
using prnview::units_per_inch;

/// Prints the text with hzout, "/np" and the options.
std::string hzout_stream(const std::vector<std::string>& options) {
    testing_support::FakePlatform platform;
    // hzout finds ziku beside itself only.
    platform.program = platform.current_directory.file("hzout");
    platform.write_file("ziku", testing_support::synthetic_ziku());
    platform.write_file("text.txt", text);
    std::vector<std::string> args = {"hzout", "/np"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("text.txt");
    EXPECT_EQ(hzout::run(platform, args), 0) << platform.console_text;
    return platform.printer;
}

std::vector<Line> hzout_lines() {
    // Left margin 4 characters of 18 dots at 120 dpi; a line is two bands of
    // 8/72 inch and one more feed of 8/72 inch.
    const std::int64_t left = 72 * units_per_inch / 120, band = units_per_inch / 9;
    return {
        line16(left, 0, 120, Columns16().ziku(658).ziku(659).ascii('A').ziku(4418)),
        line16(left, 3 * band, 120, Columns16().ascii('B').ascii('g')),
    };
}

TEST(RoundTrip, Hzout) {
    expect_page(render_one_page(hzout_stream({}), prnview::PrinterModel::pin9), hzout_lines());
}

// With "/ibm" every ESC A is followed by ESC 2: right for a printer in IBM
// mode, while an ESC/P printer takes ESC 2 as 1/6 inch and spreads the bands.
TEST(RoundTrip, HzoutIbm) {
    std::string stream = hzout_stream({"/ibm"});
    std::vector<Line> lines = hzout_lines();
    expect_page(render_one_page(stream, prnview::PrinterModel::pin9, prnview::CommandSet::ibm), lines);

    prnview::PageRaster spread = render_one_page(stream, prnview::PrinterModel::pin9);
    prnview::DotGrid lower_band = lines[0].grid;
    lower_band.top = units_per_inch / 6;
    lower_band.dots = 8;
    std::string lower;
    for (std::size_t i = 1; i < lines[0].columns.size(); i += 2) lower += lines[0].columns[i];
    EXPECT_BYTES(lower, prnview::read_columns(spread, lower_band, lines[0].count()));
}

}  // namespace
