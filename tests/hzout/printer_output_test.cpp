// The bytes of one printed line and of the line-spacing commands.
#include <gtest/gtest.h>

#include <memory>

#include "byte_compare.h"
#include "fake_platform.h"
#include "job.h"

namespace {

using testing_support::bytes;

/// A job with bands of the layout's width, filled with a recognisable
/// pattern so that every byte sent shows where it came from.
struct SendJob {
    SendJob(int left_margin, int line_length, int ibm = 0) {
        job = std::make_unique<hzout::Job>(platform);
        job->settings.left_margin = left_margin;
        job->settings.line_length = line_length;
        job->settings.ibm_mode_commands = ibm;
        job->bitmap_width = (left_margin + line_length) * 18 + 1;
        auto width = static_cast<std::size_t>(job->bitmap_width);
        job->upper_band = platform.allocate(width);
        job->lower_band = platform.allocate(width);
        for (std::size_t i = 0; i < width; ++i) {
            job->upper_band[i] = static_cast<std::uint8_t>(i);
            job->lower_band[i] = static_cast<std::uint8_t>(255 - i);
        }
    }
    std::string upper(int n) const { return {reinterpret_cast<const char*>(job->upper_band.get()), static_cast<std::size_t>(n)}; }
    std::string lower(int n) const { return {reinterpret_cast<const char*>(job->lower_band.get()), static_cast<std::size_t>(n)}; }
    std::string sent() {
        job->printer.flush();
        return platform.printer;
    }

    testing_support::FakePlatform platform;
    std::unique_ptr<hzout::Job> job;
};

// Both bands go out up to dot_column, each after an ESC L header of that
// count and followed by CR LF; dot_column goes back to the margin.
TEST(PrinterOutput, BandsUpToTheLastColumn) {
    struct Case {
        const char* name;
        int left_margin;
        int dot_column;
        int n;  // columns sent
        int n1, n2;
    };
    const Case cases[] = {
        {"longest line of pairs", 4, 882, 882, 0x72, 0x03},
        {"empty line", 4, 72, 72, 0x48, 0x00},
        {"empty line, no margin", 0, 0, 0, 0x00, 0x00},
        {"tab past the bands: the count stops at their width", 4, 936, 883, 0x73, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendJob s(c.left_margin, 45);
        s.job->dot_column = c.dot_column;
        hzout::send_line(*s.job);
        EXPECT_EQ(s.job->dot_column, c.left_margin * 18);
        std::string header = bytes({0x1B, 0x4C, c.n1, c.n2});
        EXPECT_BYTES(header + s.upper(c.n) + "\r\n" + header + s.lower(c.n) + "\r\n", s.sent());
    }
}

TEST(PrinterOutput, LineSpacingCarriesOneEsc2PerIbmOption) {
    const int counts[] = {0, 1, 2, 8, 9, 40};
    for (int k : counts) {
        SCOPED_TRACE(k);
        SendJob s(4, 45, k);
        hzout::set_line_spacing(*s.job, 24);
        hzout::set_line_spacing(*s.job, 8);
        std::string esc2;
        for (int i = 0; i < k; ++i) esc2 += "\x1B\x32";
        EXPECT_BYTES("\x1B\x41\x18" + esc2 + "\x1B\x41\x08" + esc2, s.sent());
    }
}

TEST(PrinterOutput, SmallCommands) {
    SendJob s(4, 45, 1);
    hzout::send_crlf(*s.job);
    hzout::form_feed(*s.job);
    hzout::send_bit_image_header(*s.job, 300);
    const std::uint8_t zeros[3] = {0, 0, 0};
    hzout::send_bytes(*s.job, zeros, 3);
    hzout::send_bytes(*s.job, zeros, 0);
    hzout::send_bytes(*s.job, zeros, -1);
    EXPECT_BYTES(bytes({0x0D, 0x0A, 0x0C, 0x1B, 0x4C, 44, 1, 0, 0, 0}), s.sent());
}

}  // namespace
