// hzout draws from ziku, turning each record as it goes; morvin9 draws from
// the ziku16 it makes from that ziku. Both must put the same dots down.
#include <gtest/gtest.h>

#include <memory>

#include "byte_compare.h"
#include "fake_platform.h"
#include "gb2312.h"
// Both programs name their header job.h, so each is reached by its folder.
#include "hzout/job.h"
#include "morvin9/job.h"
#include "load_whole_file.h"
#include "morvin9/make_ziku16.h"
#include "synthetic_fonts.h"

namespace {

// Size in bytes of every band buffer, and the bitmap width and band size given to both jobs, so
// the bands compare over the same span.
constexpr int cell = 18;

// Copies the first cell bytes of a band into a string, so two bands compare byte for byte with ==.
std::string band(const std::unique_ptr<std::uint8_t[]>& b) { return {reinterpret_cast<const char*>(b.get()), cell}; }

TEST(CrossCheck, SameDotsAsMorvin9FromTheZiku16MadeFromZiku) {
    testing_support::FakePlatform platform;
    platform.write_file("ziku", testing_support::synthetic_ziku());
    std::string made_in;
    // Asserted first because ziku16 exists only once make_ziku16 has made it from the synthetic
    // ziku; otherwise the later load would fail for an unrelated reason.
    ASSERT_EQ(morvin9::make_ziku16(platform, "", std::nullopt, made_in), morvin9::MakeResult::made);

    hzout::Job hz(platform);
    ASSERT_EQ(common::load_whole_file(platform, "ziku", common::ziku_file_bytes, hz.font),
              common::LoadResult::loaded);
    hz.bitmap_width = cell;
    hz.upper_band = platform.allocate(cell);
    hz.lower_band = platform.allocate(cell);

    morvin9::Job m9(platform);
    ASSERT_EQ(common::load_whole_file(platform, "ziku16", common::ziku_file_bytes, m9.font),
              common::LoadResult::loaded);
    m9.band_size = cell;
    m9.upper_band = platform.allocate(cell);
    m9.lower_band = platform.allocate(cell);

    // Clears all four bands and both dot columns before each character, so a comparison sees only
    // that character's dots. It is true only when both upper and lower bands match, and both jobs
    // must also move the dot column by the same amount.
    auto draw_both = [&](int code, int second) {
        std::fill_n(hz.upper_band.get(), cell, 0);
        std::fill_n(hz.lower_band.get(), cell, 0);
        std::fill_n(m9.upper_band.get(), cell, 0);
        std::fill_n(m9.lower_band.get(), cell, 0);
        hz.dot_column = 0;
        m9.dot_column = 0;
        hzout::draw_character(hz, code, second);
        morvin9::draw_character(m9, code, second);
        EXPECT_EQ(hz.dot_column, m9.dot_column);
        return band(hz.upper_band) == band(m9.upper_band) && band(hz.lower_band) == band(m9.lower_band);
    };

    // Mismatched pairs are counted, but only the first five are reported, to keep the output
    // short; the final check still reports the total.
    int differing = 0;
    // Every lead and trail pair in the GB2312 range is tried, but only those with a stored record
    // are drawn.
    for (int lead = 0xA1; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (common::has_record(lead, trail) && !draw_both(lead, trail)) {
                if (++differing <= 5) ADD_FAILURE() << "pair " << std::hex << lead << " " << trail;
            }
    // Single-byte codes are drawn with a second byte of 0, and each mismatch is reported on its
    // own.
    for (int code = 0x20; code <= 0x7E; ++code)
        if (!draw_both(code, 0)) ADD_FAILURE() << "code " << std::hex << code;
    EXPECT_EQ(differing, 0);
}

}  // namespace
