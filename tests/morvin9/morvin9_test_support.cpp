/*
 * Builds the printer byte streams that morvin9 tests expect, and runs morvin9 on the fake
 * platform. ascii spreads 8x14 font rows over two 9-column bands, and print_line wraps each band
 * in ESC * headers, margin zeros and feeds. page_foot fills the rest of a page and then prints a
 * centred page number. Morvin9 writes the font files before each run, while start and sent let a
 * test call job stages directly and read the flushed stream.
 */
#include "morvin9_test_support.h"

#include "ascii_font.h"

namespace morvin9_test {

Columns ascii(int code) {
    Columns c{std::string(9, '\0'), std::string(9, '\0')};
    // Space, control codes and codes above 0x7E give nine blank columns; the font table is indexed
    // from 0x20.
    if (code < 0x21 || code > 0x7E) return c;
    const std::uint8_t* rows = common::ascii_font[code - 0x20];
    for (int r = 0; r < 14; ++r) {
        std::string& band = r < 7 ? c.upper : c.lower;
        // Row 0 sets 0x40 of the upper band and row 6 sets 0x01; row 7 sets 0x80 of the lower band
        // and row 13 sets 0x02, so column 8 stays blank.
        int bit = r < 7 ? 0x40 >> r : 0x80 >> (r - 7);
        for (int k = 0; k < 8; ++k)
            if (rows[r] & (0x80 >> k)) band[k] = static_cast<char>(band[k] | bit);
    }
    return c;
}

Columns ascii_text(const std::string& text) {
    Columns c;
    for (char ch : text) c += ascii(static_cast<unsigned char>(ch));
    return c;
}

namespace {
std::string band(const std::string& columns, int mode, int margin, int passes) {
    // The header count covers margin plus columns, low byte first: 60 + 816 = 876 gives 0x6C,
    // 0x03.
    int n = margin + static_cast<int>(columns.size());
    std::string out;
    for (int p = 0; p < passes; ++p)
        out += bytes({0x1B, 0x2A, mode, n % 256, n / 256}) + std::string(margin, '\0') + columns + feed(1);
    // The feeds always total 24/216 per band; with two passes that is 1, 1, then 22.
    return out + feed(24 - passes);
}
}  // namespace

std::string print_line(const Columns& c, int mode, int margin, int passes) {
    return band(c.upper, mode, margin, passes) + band(c.lower, mode, margin, passes);
}

std::string page_foot(int page, int lines, int lines_per_page, int separation, int line_width, int margin,
                      int mode, int passes) {
    std::string out;
    // Each missing line costs two 24/216 bands plus the separation.
    for (; lines < lines_per_page; ++lines) out += feed(separation + 48);
    out += feed(72);
    // The width is 876 and the margin is 60, so the number starts at 60 + 438 - 18 = 480 dots.
    return out + print_line(ascii_text("(" + std::to_string(page) + ")"), mode, margin + line_width / 2 - 18, passes);
}

Morvin9::Morvin9() {
    platform.write_file("ziku16", testing_support::synthetic_ziku());
    platform.write_file("ziku.ext", testing_support::synthetic_extension_font(16));
    platform.write_file("ziku.half", testing_support::synthetic_half_font(16, 8));
}

int Morvin9::print(const std::string& text, std::vector<std::string> options) {
    platform.write_file("text", text);
    options.push_back("text");
    return run(std::move(options));
}

int Morvin9::run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "morvin9");
    status = morvin9::run(platform, arguments);
    return status;
}

std::string Morvin9::messages() const {
    const std::string end_of_banner = "please press Esc key.\n";
    std::size_t at = platform.console_text.find(end_of_banner);
    if (at == std::string::npos) return "<no banner>" + platform.console_text;
    return platform.console_text.substr(at + end_of_banner.size());
}

std::unique_ptr<morvin9::Job> start(testing_support::FakePlatform& platform, std::vector<std::string> options,
                                    const std::string& text) {
    if (!testing_support::path_exists(platform.resolve("ziku16")))
        platform.write_file("ziku16", testing_support::synthetic_ziku());
    platform.write_file("text", text);
    options.insert(options.begin(), "morvin9");
    options.push_back("text");
    // start_job reports through status, which starts as a failure.
    int status = common::failure_status;
    std::unique_ptr<morvin9::Job> job = common::start_job(morvin9::frame, platform, options, status);
    EXPECT_TRUE(job) << platform.console_text;
    return job;
}

const std::string& sent(morvin9::Job& job, testing_support::FakePlatform& platform) {
    // Flushing moves the bytes still buffered in the port to the double, so the stream is
    // complete.
    job.printer.flush();
    return platform.printer;
}

}  // namespace morvin9_test
