// The virtual printer on hand-made streams whose pictures are known.
#include "stream_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "stream_helpers.h"

namespace {

using prnview::PrinterModel;
using prnview::RenderOutcome;
using prnview::ViewSettings;
using prnview::WarningKind;
using namespace prnview_test;

ViewSettings settings_for(PrinterModel model, int resolution = 180) {
    ViewSettings settings;
    settings.model = model;
    settings.resolution = resolution;
    return settings;
}

std::int64_t warnings_of(const prnview::RenderedJob& job, WarningKind kind) {
    return job.report.warning_counts[static_cast<std::size_t>(kind)];
}

// --- Bit images -----------------------------------------------------------

struct DiagonalCase {
    const char* name;
    PrinterModel model;
    int resolution;
    std::string (*image)(const std::string& data);  ///< the bit-image command around the data
    int pins;
    std::vector<int> x;  ///< first pixel column of column i, for pins + 2 columns
    std::vector<int> y;  ///< first pixel row of pin i, and the end of the last
};

std::string star0(const std::string& d) { return esc_star(0, d, 1); }
std::string star1(const std::string& d) { return esc_star(1, d, 1); }
std::string star2(const std::string& d) { return esc_star(2, d, 1); }
std::string star3(const std::string& d) { return esc_star(3, d, 1); }
std::string star4(const std::string& d) { return esc_star(4, d, 1); }
std::string star5(const std::string& d) { return esc_star(5, d, 1); }
std::string star6(const std::string& d) { return esc_star(6, d, 1); }
std::string star7(const std::string& d) { return esc_star(7, d, 1); }
std::string star32(const std::string& d) { return esc_star(32, d, 3); }
std::string star33(const std::string& d) { return esc_star(33, d, 3); }
std::string star38(const std::string& d) { return esc_star(38, d, 3); }
std::string star39(const std::string& d) { return esc_star(39, d, 3); }
std::string star40(const std::string& d) { return esc_star(40, d, 3); }

/// i x numerator / denominator for i = 0 .. count, rounded down.
std::vector<int> steps(int count, int numerator, int denominator) {
    std::vector<int> v;
    for (int i = 0; i <= count; ++i) v.push_back(i * numerator / denominator);
    return v;
}

// 9-pin pins are 1/72 inch apart: 2.5 pixels at 180 dpi, 10 at 720.
const std::vector<int> pins9_at_180 = {0, 2, 5, 7, 10, 12, 15, 17, 20};
const std::vector<int> x60_at_180 = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27};
const std::vector<int> x120_at_180 = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13};

const DiagonalCase diagonal_cases[] = {
    {"9pin_60dpi", PrinterModel::pin9, 180, star0, 8, x60_at_180, pins9_at_180},
    {"9pin_120dpi", PrinterModel::pin9, 180, star1, 8, x120_at_180, pins9_at_180},
    {"9pin_120dpi_double_speed", PrinterModel::pin9, 180, star2, 8, x120_at_180, pins9_at_180},
    {"9pin_240dpi_double_speed", PrinterModel::pin9, 180, star3, 8, steps(9, 3, 4), pins9_at_180},
    {"9pin_240dpi_at_720", PrinterModel::pin9, 720, star3, 8, steps(9, 3, 1), steps(8, 10, 1)},
    {"9pin_80dpi", PrinterModel::pin9, 180, star4, 8, {0, 2, 4, 6, 9, 11, 13, 15, 18, 20}, pins9_at_180},
    {"9pin_72dpi", PrinterModel::pin9, 180, star5, 8, {0, 2, 5, 7, 10, 12, 15, 17, 20, 22}, pins9_at_180},
    {"9pin_90dpi", PrinterModel::pin9, 180, star6, 8, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, pins9_at_180},
    {"9pin_144dpi", PrinterModel::pin9, 180, star7, 8, steps(9, 5, 4), pins9_at_180},
    {"9pin_esc_k_60dpi", PrinterModel::pin9, 180, esc_k, 8, x60_at_180, pins9_at_180},
    {"9pin_esc_l_120dpi", PrinterModel::pin9, 180, esc_l, 8, x120_at_180, pins9_at_180},
    {"9pin_esc_y_120dpi", PrinterModel::pin9, 180, esc_y, 8, x120_at_180, pins9_at_180},
    {"9pin_esc_z_240dpi_at_720", PrinterModel::pin9, 720, esc_z, 8, steps(9, 3, 1), steps(8, 10, 1)},
    {"9pin_120dpi_at_360", PrinterModel::pin9, 360, star1, 8, steps(9, 3, 1), steps(8, 5, 1)},
    {"24pin_180dpi", PrinterModel::pin24, 180, star39, 24, steps(25, 1, 1), steps(24, 1, 1)},
    {"24pin_120dpi", PrinterModel::pin24, 180, star33, 24, steps(25, 3, 2), steps(24, 1, 1)},
    {"24pin_60dpi", PrinterModel::pin24, 180, star32, 24, steps(25, 3, 1), steps(24, 1, 1)},
    {"24pin_90dpi", PrinterModel::pin24, 180, star38, 24, steps(25, 2, 1), steps(24, 1, 1)},
    {"24pin_360dpi_at_360", PrinterModel::pin24, 360, star40, 24, steps(25, 1, 1), steps(24, 2, 1)},
    // Two columns a pixel: each column is still a pixel wide, so they overlap.
    {"24pin_360dpi_at_180", PrinterModel::pin24, 180, star40, 24, steps(25, 1, 2), steps(24, 1, 1)},
    {"24pin_180dpi_at_90", PrinterModel::pin24, 90, star39, 24, steps(25, 1, 2), steps(24, 1, 2)},
};

class Diagonal : public ::testing::TestWithParam<DiagonalCase> {};

// A diagonal, one pin a column from the top pin down, then a full column:
// every dot is the cell from its position to the next column and pin (at
// least one pixel), and the second image starts where the first one left the
// head.
TEST_P(Diagonal, LandsOnTheExpectedPixels) {
    const DiagonalCase& c = GetParam();
    std::string diagonal;
    for (int pin = 0; pin < c.pins; ++pin) diagonal += c.pins == 24 ? pin24(pin) : pin9(pin);
    std::string full = c.pins == 24 ? column24(0xFFFFFF) : std::string(1, '\xFF');
    auto job = prnview::render_bytes(c.image(diagonal) + c.image(full), settings_for(c.model, c.resolution));
    ASSERT_EQ(job.pages.size(), 1u);

    auto at = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    std::vector<Box> dots;
    for (int i = 0; i < c.pins; ++i)
        dots.push_back({at(c.x, i), std::max(at(c.x, i + 1), at(c.x, i) + 1), at(c.y, i),
                        std::max(at(c.y, i + 1), at(c.y, i) + 1)});
    dots.push_back({at(c.x, c.pins), std::max(at(c.x, c.pins + 1), at(c.x, c.pins) + 1), 0, c.y.back()});
    int width = c.x.back() + 3, height = c.y.back() + 3;
    std::string want = boxes_picture(width, height, dots);
    EXPECT_EQ(picture(job.pages[0], 0, 0, width, height), want);
    // Nothing else on the page.
    EXPECT_EQ(job.pages[0].black_count(), static_cast<std::size_t>(std::count(want.begin(), want.end(), '#')));
    EXPECT_EQ(job.report.model, c.model);
}

INSTANTIATE_TEST_SUITE_P(EachDensity, Diagonal, ::testing::ValuesIn(diagonal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitImage, ReadsBackAsTheColumnBytesSent) {
    std::string data;
    for (int i = 0; i < 40; ++i) data += column24(static_cast<std::uint32_t>(i) * 0x1F3A5Bu & 0xFFFFFF);
    auto job = prnview::render_bytes(esc_star(39, std::string(30, '\0'), 3) + esc_star(39, data, 3));
    ASSERT_EQ(job.pages.size(), 1u);
    prnview::DotGrid grid{10 * 12, 0, 12, 12, 24};  // after 10 blank columns of 1/180 inch
    EXPECT_BYTES(data, prnview::read_columns(job.pages[0], grid, 40));
}

// --- Line spacing and paper movement ---------------------------------------

struct SpacingCase {
    const char* name;
    PrinterModel model;
    int resolution;
    std::string commands;  ///< sent between the two dots, which are each the top pin
    int second_row;        ///< pixel row of the second dot
};

const SpacingCase spacing_cases[] = {
    // 24-pin: ESC 3 n is n/180 inch, one pixel at 180 dpi.
    {"24pin_esc3_24", PrinterModel::pin24, 180, esc_3(24) + crlf, 24},
    {"24pin_esc3_1", PrinterModel::pin24, 180, esc_3(1) + crlf, 1},
    {"24pin_esc3_255", PrinterModel::pin24, 180, esc_3(255) + crlf, 255},
    {"24pin_esc3_0", PrinterModel::pin24, 180, esc_3(0) + crlf, 0},
    {"24pin_two_feeds", PrinterModel::pin24, 180, esc_3(24) + crlf + esc_3(12) + crlf, 36},
    {"24pin_default_sixth_inch", PrinterModel::pin24, 180, crlf, 30},
    // 9-pin: ESC 3 n is n/216 inch: 24/216 = 20 pixels at 180 dpi, 10/3 at 720.
    {"9pin_esc3_24", PrinterModel::pin9, 180, esc_3(24) + crlf, 20},
    {"9pin_esc3_1_at_720", PrinterModel::pin9, 720, esc_3(1) + crlf, 3},
    {"9pin_esc3_3_at_720", PrinterModel::pin9, 720, esc_3(3) + crlf, 10},
    {"9pin_esc3_255_at_720", PrinterModel::pin9, 720, esc_3(255) + crlf, 850},
    {"9pin_draft_band", PrinterModel::pin9, 180, esc_3(1) + crlf + esc_3(23) + crlf, 20},
    {"9pin_esc_a_8", PrinterModel::pin9, 180, esc_a(8) + crlf, 20},
    {"9pin_default_sixth_inch", PrinterModel::pin9, 180, crlf, 30},
    // LF alone returns the head too; CR alone moves no paper.
    {"24pin_lf_alone", PrinterModel::pin24, 180, esc_3(24) + "\n", 24},
    {"24pin_cr_alone", PrinterModel::pin24, 180, "\r", 0},
    // ESC J n feeds n units of ESC 3 at once and leaves the line spacing alone.
    {"24pin_esc_j_24", PrinterModel::pin24, 180, esc_j(24) + "\r", 24},
    {"24pin_esc_j_0", PrinterModel::pin24, 180, esc_j(0) + "\r", 0},
    {"24pin_esc_j_255", PrinterModel::pin24, 180, esc_j(255) + "\r", 255},
    {"9pin_esc_j_24", PrinterModel::pin9, 180, esc_j(24) + "\r", 20},
    {"9pin_esc_j_1_at_720", PrinterModel::pin9, 720, esc_j(1) + "\r", 3},
    {"9pin_two_esc_j", PrinterModel::pin9, 720, esc_j(1) + esc_j(2) + "\r", 10},
    {"24pin_esc_j_keeps_the_spacing", PrinterModel::pin24, 180, esc_3(24) + esc_j(12) + crlf, 36},
    // ESC @ sets the line spacing back to 1/6 inch and moves no paper.
    {"24pin_esc_at_after_esc_3", PrinterModel::pin24, 180, esc_3(24) + esc_at() + crlf, 30},
    {"24pin_esc_at_alone", PrinterModel::pin24, 180, esc_at() + "\r", 0},
    {"9pin_esc_at_after_esc_3", PrinterModel::pin9, 180, esc_3(24) + esc_at() + crlf, 30},
    {"9pin_esc_at_after_esc_a", PrinterModel::pin9, 180, esc_a(8) + esc_at() + crlf, 30},
    {"9pin_esc_3_after_esc_at", PrinterModel::pin9, 180, esc_at() + esc_3(24) + crlf, 20},
};

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

/// Row of the top pin of the second dot, which a blank column puts one column
/// to the right of the first: dot, commands, blank column and dot.
int second_dot_row(PrinterModel model, const ViewSettings& settings, const std::string& commands) {
    bool pin24_model = model == PrinterModel::pin24;
    std::string dot = pin24_model ? esc_star(39, pin24(0), 3) : esc_star(1, pin9(0), 1);
    std::string blank_dot = pin24_model ? esc_star(39, column24(0) + pin24(0), 3) : esc_star(1, '\0' + pin9(0), 1);
    auto job = prnview::render_bytes(dot + commands + blank_dot, settings);
    if (job.pages.size() != 1) return -2;
    int column = static_cast<int>(
        prnview::pixel_of(prnview::column_pitch(pin24_model ? 180 : 120), settings.resolution));
    // Nothing in between: the head went back to the left edge before the second dot.
    EXPECT_EQ(first_black_row(job.pages[0], 2 * column + 1), -1);
    return first_black_row(job.pages[0], column);
}

TEST_P(Spacing, MovesTheNextBandByTheExactAmount) {
    const SpacingCase& c = GetParam();
    EXPECT_EQ(second_dot_row(c.model, settings_for(c.model, c.resolution), c.commands), c.second_row);
}

INSTANTIATE_TEST_SUITE_P(BothPrinters, Spacing, ::testing::ValuesIn(spacing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two 8-pin bands 24/216 inch apart join without gap or overlap (20 + 20 rows
// at 180 dpi), as the 9-pin programs print a 16-dot line.
TEST(Spacing, NinePinBandsJoinWithoutGap) {
    std::string band = esc_star(1, "\xFF", 1);
    auto job = prnview::render_bytes(band + esc_3(24) + crlf + band, settings_for(PrinterModel::pin9));
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(picture(job.pages[0], 0, 0, 3, 42), boxes_picture(3, 42, {{0, 1, 0, 40}}));
}

// The IBM-mode switch: ESC A n only stores n/72 inch there, and ESC 2 makes it
// current; in ESC/P mode ESC A acts at once and ESC 2 sets 1/6 inch.
struct Esc2Case {
    const char* name;
    prnview::CommandSet command_set;
    std::string commands;
    int second_row;  ///< 20 rows for 8/72 inch, 30 for 1/6 inch
};

const Esc2Case esc2_cases[] = {
    {"escp_esc_a_alone", prnview::CommandSet::escp, esc_a(8), 20},
    {"escp_esc_a_then_esc_2", prnview::CommandSet::escp, esc_a(8) + esc_2(), 30},
    {"ibm_esc_a_alone", prnview::CommandSet::ibm, esc_a(8), 30},
    {"ibm_esc_a_then_esc_2", prnview::CommandSet::ibm, esc_a(8) + esc_2(), 20},
    {"ibm_esc_2_without_esc_a", prnview::CommandSet::ibm, esc_3(24) + esc_2(), 30},
    {"ibm_esc_3_acts_at_once", prnview::CommandSet::ibm, esc_3(24), 20},
    // ESC @ clears the stored spacing too: ESC 2 then gives 1/6 inch.
    {"ibm_esc_at_clears_the_stored_spacing", prnview::CommandSet::ibm, esc_a(8) + esc_at() + esc_2(), 30},
    {"ibm_esc_a_after_esc_at", prnview::CommandSet::ibm, esc_at() + esc_a(8) + esc_2(), 20},
};

class Esc2 : public ::testing::TestWithParam<Esc2Case> {};

TEST_P(Esc2, SetsTheSpacingOfItsMode) {
    const Esc2Case& c = GetParam();
    ViewSettings settings = settings_for(PrinterModel::pin9);
    settings.command_set = c.command_set;
    EXPECT_EQ(second_dot_row(PrinterModel::pin9, settings, c.commands + crlf), c.second_row);
}

INSTANTIATE_TEST_SUITE_P(EscpAndIbm, Esc2, ::testing::ValuesIn(esc2_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ESC J moves the paper only: the next image goes on from the column where
// the last one ended, n units lower. ESC @ brings the head back to the left
// edge without moving the paper, and keeps the dots drawn before it.
TEST(Head, StaysOnEscJAndReturnsOnEscAt) {
    struct {
        const char* name;
        PrinterModel model;
        std::string stream;
        std::vector<Box> dots;  ///< at 180 dpi
    } cases[] = {
        {"24pin_esc_j", PrinterModel::pin24,
         esc_star(39, pin24(0), 3) + esc_j(24) + esc_star(39, pin24(0), 3), {{0, 1, 0, 1}, {1, 2, 24, 25}}},
        {"9pin_esc_j", PrinterModel::pin9,
         esc_k(pin9(0)) + esc_j(24) + esc_k(pin9(0)), {{0, 3, 0, 2}, {3, 6, 20, 22}}},
        {"24pin_esc_at", PrinterModel::pin24,
         esc_star(39, pin24(0), 3) + esc_at() + esc_star(39, pin24(5), 3), {{0, 1, 0, 1}, {0, 1, 5, 6}}},
        {"9pin_esc_at", PrinterModel::pin9,
         esc_k(pin9(0)) + esc_at() + esc_k(pin9(2)), {{0, 3, 0, 2}, {0, 3, 5, 7}}},
    };
    for (const auto& c : cases) {
        auto job = prnview::render_bytes(c.stream, settings_for(c.model));
        ASSERT_EQ(job.pages.size(), 1u) << c.name;
        EXPECT_EQ(picture(job.pages[0], 0, 0, 8, 26), boxes_picture(8, 26, c.dots)) << c.name;
        EXPECT_TRUE(job.report.warnings.empty()) << c.name;
    }
}

// ESC J feeds run on into the next form like line feeds.
TEST(Head, EscJRunsOnIntoTheNextForm) {
    ViewSettings settings = settings_for(PrinterModel::pin24);
    settings.form_length = prnview::units_per_inch;  // 180 rows
    std::string dot = esc_star(39, pin24(0), 3);
    auto job = prnview::render_bytes(dot + esc_j(170) + esc_j(20) + dot, settings);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].black_count(), 1u);
    EXPECT_EQ(picture(job.pages[1], 0, 9, 3, 3), boxes_picture(3, 3, {{1, 2, 1, 2}}));
}

// --- The printer from the stream --------------------------------------------

// ESC 3 and ESC J before the first bit image take the units of the printer
// that the bit image reveals.
TEST(Model, FoundFromTheFirstBitImage) {
    struct {
        std::string image;
        PrinterModel model;
        int row;
    } cases[] = {
        {esc_star(39, pin24(0), 3), PrinterModel::pin24, 24},  // 24/180 inch
        {esc_star(33, pin24(0), 3), PrinterModel::pin24, 24},
        {esc_star(32, pin24(0), 3), PrinterModel::pin24, 24},
        {esc_star(38, pin24(0), 3), PrinterModel::pin24, 24},
        {esc_star(40, pin24(0), 3), PrinterModel::pin24, 24},
        {esc_star(1, pin9(0), 1), PrinterModel::pin9, 20},  // 24/216 inch
        {esc_star(2, pin9(0), 1), PrinterModel::pin9, 20},
        {esc_star(3, pin9(0), 1), PrinterModel::pin9, 20},
        {esc_star(5, pin9(0), 1), PrinterModel::pin9, 20},
        {esc_star(7, pin9(0), 1), PrinterModel::pin9, 20},
        {esc_k(pin9(0)), PrinterModel::pin9, 20},
        {esc_l(pin9(0)), PrinterModel::pin9, 20},
        {esc_y(pin9(0)), PrinterModel::pin9, 20},
        {esc_z(pin9(0)), PrinterModel::pin9, 20},
    };
    for (const std::string& feed : {esc_3(24) + crlf, esc_j(24)}) {
        for (const auto& c : cases) {
            auto job = prnview::render_bytes(feed + c.image);
            ASSERT_EQ(job.pages.size(), 1u);
            EXPECT_EQ(job.report.model, c.model);
            EXPECT_EQ(first_black_row(job.pages[0], 0), c.row);
            EXPECT_TRUE(job.report.warnings.empty());
        }
    }
}

// A given printer wins over the stream: a 24-pin image on the 9-pin printer
// is skipped whole with a warning, and what follows is still read in step.
TEST(Model, GivenPrinterSkipsForeignImages) {
    std::string stream = esc_star(39, column24(0xFFFFFF) + column24(0x1B2A01), 3) + esc_star(1, "\x80", 1);
    auto job = prnview::render_bytes(stream, settings_for(PrinterModel::pin9));
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(warnings_of(job, WarningKind::unknown_bit_image_mode), 1);
    EXPECT_EQ(job.pages[0].black_count(), 2u * 1u);  // the one 9-pin dot: 1 x 2 pixels
    EXPECT_TRUE(job.pages[0].black(0, 0));
}

TEST(Model, NoBitImageIsTakenForTwentyFourPins) {
    auto job = prnview::render_bytes(esc_3(24) + "\f");
    EXPECT_EQ(job.report.model, PrinterModel::pin24);
    EXPECT_EQ(warnings_of(job, WarningKind::model_guessed), 1);
    EXPECT_EQ(job.pages.size(), 1u);  // the sheet the FF ejected

    auto empty = prnview::render_bytes("");
    EXPECT_EQ(empty.report.model, PrinterModel::automatic);
    EXPECT_TRUE(empty.pages.empty());
    EXPECT_TRUE(empty.report.warnings.empty());
}

// --- Forms and pages -------------------------------------------------------

TEST(Pages, FormFeedStartsPageTwo) {
    std::string dot = esc_star(39, pin24(0), 3);
    auto job = prnview::render_bytes(esc_3(24) + crlf + dot + "\f" + dot + "\f");
    ASSERT_EQ(job.pages.size(), 2u);  // no third page for the last FF
    EXPECT_EQ(job.pages[0].number(), 1);
    EXPECT_EQ(job.pages[1].number(), 2);
    EXPECT_EQ(first_black_row(job.pages[0], 0), 24);
    EXPECT_EQ(first_black_row(job.pages[1], 0), 0);
    EXPECT_EQ(job.pages[0].height(), 11 * 180);
    EXPECT_EQ(job.pages[0].width(), 8 * 180 + 90);
}

TEST(Pages, EverySheetPassedComesOut) {
    std::string dot = esc_star(39, pin24(0), 3);
    // Two FFs eject a blank sheet between the printed ones.
    auto job = prnview::render_bytes(dot + "\f\f" + dot);
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_TRUE(job.pages[1].blank());
    EXPECT_FALSE(job.pages[2].blank());
    // A stream of form feeds alone ejects blank sheets.
    EXPECT_EQ(prnview::render_bytes(esc_3(0) + dot.substr(0, 0) + "\f\f\f", settings_for(PrinterModel::pin9))
                  .pages.size(),
              3u);
}

// Continuous paper: line feeds run on into the next form, and a band across
// the perforation prints on both sheets.
TEST(Pages, FeedsRunOnIntoTheNextForm) {
    ViewSettings settings = settings_for(PrinterModel::pin24);
    settings.form_length = prnview::units_per_inch;  // 180 rows
    std::string full = esc_star(39, column24(0xFFFFFF), 3);
    // 168/180 inch down, then a 24-dot band: 12 rows on page 1, 12 on page 2.
    auto job = prnview::render_bytes(esc_3(168) + crlf + full + esc_3(180) + crlf + full, settings);
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.pages[0].height(), 180);
    EXPECT_EQ(picture(job.pages[0], 0, 166, 2, 14), boxes_picture(2, 14, {{0, 1, 2, 14}}));
    EXPECT_EQ(picture(job.pages[1], 0, 0, 2, 14), boxes_picture(2, 14, {{0, 1, 0, 12}}));
    // 1 inch further: the second band straddles the next perforation alike.
    EXPECT_EQ(first_black_row(job.pages[1], 0), 0);
    EXPECT_EQ(picture(job.pages[2], 0, 0, 2, 14), boxes_picture(2, 14, {{0, 1, 0, 12}}));
}

TEST(Pages, OffsetsMoveThePrintingAndTheTopOfForm) {
    ViewSettings settings = settings_for(PrinterModel::pin24);
    settings.left_offset = prnview::units_per_inch / 2;  // 90 pixels
    settings.top_offset = prnview::units_per_inch / 4;   // 45 pixels
    std::string dot = esc_star(39, pin24(0), 3);
    auto job = prnview::render_bytes(dot + "\f" + dot, settings);
    ASSERT_EQ(job.pages.size(), 2u);
    for (const auto& page : job.pages) {
        EXPECT_EQ(first_black_row(page, 90), 45);
        EXPECT_EQ(page.black_count(), 1u);
    }
}

// ESC C sets the form length, in lines of the current line spacing or in
// inches, and makes the head's line the top of form; ESC @ puts back the
// form length the viewer was given, with the top of form at the head.
TEST(Pages, EscCAndEscAtSetTheFormAtTheHead) {
    ViewSettings settings = settings_for(PrinterModel::pin24);  // 11-inch forms: 1980 rows
    const std::string dot = esc_star(39, pin24(0), 3);
    const std::string esc_c_lines = "\x1b" "C\x0C";           // 12 lines
    const std::string esc_c_inches = std::string("\x1b" "C\0\x03", 4);  // 3 inches
    struct {
        const char* name;
        std::string stream;
        std::vector<int> heights;  ///< of each page, in rows
        std::vector<int> dot_rows;  ///< the row of the dot on each page
    } cases[] = {
        // 12 lines of 1/6 inch (after ESC @) are 2 inches; of 24/180 inch, 1.6.
        {"lines", esc_at() + esc_c_lines + dot + "\f" + dot, {360, 360}, {0, 0}},
        {"lines of ESC 3 24", esc_3(24) + esc_c_lines + dot + "\f" + dot, {288, 288}, {0, 0}},
        {"inches", esc_c_inches + dot + "\f" + dot, {540, 540}, {0, 0}},
        // Half an inch down, ESC @: the first page ends there, the next
        // starts there with the viewer's 11 inches.
        {"ESC @ below the top of form", esc_c_inches + dot + esc_j(90) + esc_at() + dot, {90, 1980}, {0, 0}},
        {"ESC C below the top of form", dot + esc_j(45) + esc_c_inches + esc_j(30) + dot + "\f" + dot,
         {45, 540, 540}, {0, 30, 0}},
        // At a top of form nothing is cut; a form feed there still ejects.
        {"ESC @ at the top of form", esc_c_inches + dot + "\f" + esc_at() + dot + "\f", {540, 1980}, {0, 0}},
        // A length past 22 inches, or below an inch, is ignored.
        {"23 inches", std::string("\x1b" "C\0\x17", 4) + dot + "\f" + dot, {1980, 1980}, {0, 0}},
        {"0 lines", esc_3(0) + esc_c_lines + dot + "\f" + dot, {1980, 1980}, {0, 0}},
        {"less than an inch", esc_3(10) + esc_c_lines + dot + "\f" + dot, {1980, 1980}, {0, 0}},
    };
    // The dot is in column 0, or in column 1 after ESC J.
    auto dot_row = [](const prnview::PageRaster& page) {
        return std::max(first_black_row(page, 0), first_black_row(page, 1));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = prnview::render_bytes(c.stream, settings);
        ASSERT_EQ(job.pages.size(), c.heights.size());
        for (std::size_t i = 0; i < job.pages.size(); ++i) {
            EXPECT_EQ(job.pages[i].height(), c.heights[i]) << i;
            EXPECT_EQ(dot_row(job.pages[i]), c.dot_rows[i]) << i;
            EXPECT_EQ(job.pages[i].black_count(), 1u) << i;
        }
    }
}

// A band that ran below the line where a new form begins goes on with the
// new sheet: nothing drawn is lost.
TEST(Pages, ABandAcrossANewTopOfFormPrintsOnBothSheets) {
    const std::string full = esc_star(39, column24(0xFFFFFF), 3);
    auto job = prnview::render_bytes(full + esc_j(12) + std::string("\x1b" "C\0\x02", 4), settings_for(PrinterModel::pin24));
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].height(), 12);
    EXPECT_EQ(job.pages[1].height(), 360);
    EXPECT_EQ(job.pages[0].black_count(), 12u);
    EXPECT_EQ(picture(job.pages[1], 0, 0, 2, 14), boxes_picture(2, 14, {{0, 1, 0, 12}}));
}

// --- Bad input ---------------------------------------------------------------

struct BadInputCase {
    const char* name;
    PrinterModel model;
    std::string stream;
    WarningKind kind;
    std::int64_t offset;  ///< of the first one
    int byte;
    std::int64_t count;   ///< occurrences of the kind
};

const BadInputCase bad_input_cases[] = {
    {"text_character", PrinterModel::pin24, esc_star(39, pin24(0), 3) + "AB", WarningKind::text_character, 8, 'A', 2},
    {"control_code", PrinterModel::pin24, "\r\x07\x08", WarningKind::control_code, 1, 0x07, 2},
    {"unknown_command_skips_its_parameter", PrinterModel::pin9, "\x1bM\x1bW\x41", WarningKind::unknown_command, 0,
     'M', 2},
    {"esc_l_on_24_pins", PrinterModel::pin24, "\r" + esc_l("\x80"), WarningKind::unknown_bit_image_mode, 1, 'L', 1},
    {"esc_a_on_24_pins", PrinterModel::pin24, esc_a(8), WarningKind::unknown_command, 0, 'A', 1},
    {"bit_image_cut_short", PrinterModel::pin24, std::string("\x1b*\x27\x05\x00", 5) + column24(1) + "\x01",
     WarningKind::cut_short, 0, '*', 1},
    {"esc_at_the_end", PrinterModel::pin24, "\r\x1b", WarningKind::cut_short, 1, 0x1B, 1},
    {"esc_3_at_the_end", PrinterModel::pin9, "\x1b" "3", WarningKind::cut_short, 0, '3', 1},
    {"esc_j_at_the_end", PrinterModel::pin24, "\x1b" "J", WarningKind::cut_short, 0, 'J', 1},
    {"esc_z_header_at_the_end", PrinterModel::pin9, "\x1bZ\x05", WarningKind::cut_short, 0, 'Z', 1},
    {"esc_star_40_on_9_pins", PrinterModel::pin9, esc_star(40, pin24(0), 3), WarningKind::unknown_bit_image_mode, 0,
     '*', 1},
    {"esc_star_7_on_24_pins", PrinterModel::pin24, "\r" + esc_star(7, pin9(0), 1),
     WarningKind::unknown_bit_image_mode, 1, '*', 1},
    {"header_at_the_end", PrinterModel::pin9, "\x1b*\x01\x05", WarningKind::cut_short, 0, '*', 1},
    {"past_the_right_edge", PrinterModel::pin24, esc_star(39, std::string(3 * 1600, '\x80'), 3),
     WarningKind::past_right_edge, 0, '*', 1},
};

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, WarnsOncePerKindWithOffsetAndByte) {
    const BadInputCase& c = GetParam();
    auto job = prnview::render_bytes(c.stream, settings_for(c.model));
    ASSERT_EQ(job.report.warnings.size(), 1u);
    const prnview::Warning& w = job.report.warnings[0];
    EXPECT_EQ(w.kind, c.kind);
    EXPECT_EQ(w.offset, c.offset);
    EXPECT_EQ(w.byte, c.byte);
    EXPECT_EQ(warnings_of(job, c.kind), c.count);
    EXPECT_EQ(w.message.rfind("offset " + std::to_string(c.offset) + " ", 0), 0u) << w.message;
    EXPECT_EQ(job.report.outcome, RenderOutcome::complete);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadInput, ::testing::ValuesIn(bad_input_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadInput, MessagesNameTheByte) {
    auto job = prnview::render_bytes(esc_star(1, "\x80", 1) + "A\x07\x1bM" + esc_star(39, "", 3));
    ASSERT_EQ(job.report.warnings.size(), 4u);
    EXPECT_EQ(job.report.warnings[0].message, "offset 6 (0x6): character 0x41 'A' ignored: only bit images are drawn");
    EXPECT_EQ(job.report.warnings[1].message, "offset 7 (0x7): control code 0x07 ignored");
    EXPECT_EQ(job.report.warnings[2].message, "offset 8 (0x8): ESC 0x4D 'M' not drawn by this 9-pin printer; ignored");
    EXPECT_EQ(job.report.warnings[3].message,
              "offset 10 (0xA): ESC 0x2A '*' 39 is no bit-image mode of the 9-pin printer; its 0 columns are skipped");
}

// Drawing goes on after bad bytes: the columns of a cut-short image that
// arrived are drawn, and commands after an unknown one still act.
TEST(BadInput, DrawingGoesOn) {
    std::string stream = std::string("AB\x1bM\x1bW\x10", 7) + esc_3(24) + crlf +
                         std::string("\x1b*\x27\x03\x00", 5) + column24(0x800000) + column24(0x800000) + "\x80";
    auto job = prnview::render_bytes(stream);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.report.model, PrinterModel::pin24);
    EXPECT_EQ(picture(job.pages[0], 0, 24, 3, 1), "##.\n");
    EXPECT_EQ(job.pages[0].black_count(), 2u);
}

// --- Caps ------------------------------------------------------------------

TEST(Caps, PagesStopAtTheLimit) {
    ViewSettings settings = settings_for(PrinterModel::pin24);
    settings.max_pages = 3;
    std::string page = esc_star(39, pin24(0), 3) + "\f";
    auto job = prnview::render_bytes(page + page + page, settings);
    EXPECT_EQ(job.report.outcome, RenderOutcome::complete);
    EXPECT_EQ(job.pages.size(), 3u);

    job = prnview::render_bytes(page + page + page + page + page, settings);
    EXPECT_EQ(job.report.outcome, RenderOutcome::page_limit);
    EXPECT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.report.pages, 3);

    // Blank sheets count too: a flood of form feeds stops at the limit.
    job = prnview::render_bytes(std::string(100000, '\f'), settings);
    EXPECT_EQ(job.report.outcome, RenderOutcome::page_limit);
    EXPECT_EQ(job.pages.size(), 3u);
    EXPECT_LT(job.report.bytes_read, 10);
}

/// Counts the pages and forgets them.
class CountingSink : public prnview::PageSink {
public:
    bool take_page(const prnview::PageRaster& page) override {
        blank += page.blank();
        ++pages;
        return true;
    }
    int pages = 0;
    int blank = 0;
};

TEST(Caps, HugeImagesAndFeedsStayBounded) {
    // 65535 columns at 60 dpi reach far past the paper: read, dropped, warned.
    std::string wide = std::string("\x1b*\x00\xFF\xFF", 5) + std::string(65535, '\xFF');
    std::string stream = wide + wide + esc_3(255) + std::string(50000, '\n');
    prnview::MemorySource source(stream);
    CountingSink sink;
    ViewSettings settings = settings_for(PrinterModel::pin9, 20);
    prnview::RenderReport report = prnview::render_stream(source, settings, sink);
    EXPECT_EQ(report.outcome, RenderOutcome::complete);
    EXPECT_EQ(report.warning_counts[static_cast<std::size_t>(WarningKind::past_right_edge)], 2);
    // 50000 feeds of 255/216 inch pass 5366 whole sheets of 11 inches.
    EXPECT_EQ(sink.pages, 5366);
    EXPECT_EQ(sink.blank, 5365);
    EXPECT_EQ(report.bytes_read, static_cast<std::int64_t>(stream.size()));
}

TEST(Caps, SettingsOutsideTheirRangesAreRefused) {
    struct {
        void (*change)(ViewSettings&);
        const char* message;
    } cases[] = {
        {[](ViewSettings& s) { s.resolution = 721; }, "the resolution must be 10 to 720 pixels per inch"},
        {[](ViewSettings& s) { s.resolution = 9; }, "the resolution must be 10 to 720 pixels per inch"},
        {[](ViewSettings& s) { s.form_length = 23 * prnview::units_per_inch; }, "the form length must be 1 to 22 inches"},
        {[](ViewSettings& s) { s.paper_width = prnview::units_per_inch / 2; }, "the paper width must be 1 to 22 inches"},
        {[](ViewSettings& s) { s.left_offset = s.paper_width; },
         "the left offset must be 0 or more and less than the paper width"},
        {[](ViewSettings& s) { s.top_offset = -1; }, "the top offset must be 0 or more and less than the form length"},
        {[](ViewSettings& s) { s.max_pages = 0; }, "the page limit must be 1 to 100000"},
    };
    EXPECT_EQ(prnview::check_settings(ViewSettings{}), "");
    for (const auto& c : cases) {
        ViewSettings settings;
        c.change(settings);
        EXPECT_EQ(prnview::check_settings(settings), c.message);
        auto job = prnview::render_bytes(esc_star(39, pin24(0), 3), settings);
        EXPECT_EQ(job.report.outcome, RenderOutcome::bad_settings);
        EXPECT_TRUE(job.pages.empty());
    }
}

// --- The raster ---------------------------------------------------------------

TEST(PageRaster, FillsSpansAcrossWordsAndClips) {
    prnview::PageRaster page(100, 4, 180, 1);
    page.fill(30, 70, 1, 2);   // across a word boundary
    page.fill(95, 140, 2, 9);  // clipped right and below
    page.fill(-5, 2, -3, 1);   // clipped left and above
    EXPECT_EQ(page.black_count(), 40u + 5u * 2u + 2u);
    EXPECT_TRUE(page.black(30, 1));
    EXPECT_TRUE(page.black(69, 1));
    EXPECT_FALSE(page.black(70, 1));
    EXPECT_FALSE(page.black(29, 1));
    EXPECT_FALSE(page.black(100, 2));
    EXPECT_TRUE(page.black(99, 3));
}

}  // namespace
