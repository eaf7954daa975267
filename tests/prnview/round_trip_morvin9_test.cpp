// morvin9's stream drawn back at each density and in double strike.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "morvin9/job.h"
#include "round_trip.h"
#include "synthetic_fonts.h"

namespace {

using namespace round_trip;
using prnview::units_per_inch;

struct Morvin9Case {
    const char* option;  ///< density or print mode; "" for the defaults
    int dots_per_inch;
    int margin_columns;  ///< left margin of 5 columns of 1/10 inch, in dot columns
};

class Morvin9RoundTrip : public ::testing::TestWithParam<Morvin9Case> {};

TEST_P(Morvin9RoundTrip, EachDensityAndMode) {
    const Morvin9Case& c = GetParam();
    testing_support::FakePlatform platform;
    platform.write_file("ziku16", testing_support::synthetic_ziku());
    platform.write_file("text.txt", text);
    std::vector<std::string> args = {"morvin9", "/np"};
    if (*c.option) args.push_back(c.option);
    args.push_back("text.txt");
    ASSERT_EQ(morvin9::run(platform, args), 0) << platform.console_text;

    prnview::PageRaster page = render_one_page(platform.printer, prnview::PrinterModel::pin9);
    // A line is two bands of 24/216 inch with 24/216 inch after it.
    const std::int64_t left = c.margin_columns * prnview::column_pitch(c.dots_per_inch), band = units_per_inch / 9;
    expect_page(page, {
                          line16(left, 0, c.dots_per_inch, Columns16().ziku16(658).ziku16(659).ascii('A').ziku16(4418)),
                          line16(left, 3 * band, c.dots_per_inch, Columns16().ascii('B').ascii('g')),
                      });
}

// At 72 dpi a column of 1/10 inch is 7 dots.
INSTANTIATE_TEST_SUITE_P(Densities, Morvin9RoundTrip,
                         ::testing::Values(Morvin9Case{"", 120, 60}, Morvin9Case{"/q", 120, 60},
                                           Morvin9Case{"/d60", 60, 30}, Morvin9Case{"/d72", 72, 35},
                                           Morvin9Case{"/d80", 80, 40}, Morvin9Case{"/d90", 90, 45}),
                         [](const auto& info) {
                             return std::string(*info.param.option ? info.param.option + 1 : "default");
                         });

}  // namespace
