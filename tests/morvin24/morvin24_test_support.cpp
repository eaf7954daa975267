/*
 * Runs morvin24 jobs on a FakePlatform and builds, piece by piece, the printer stream a job is
 * expected to send, for tests to compare with what the platform recorded. run_job points the
 * program at a shared folder of synthetic fonts, writes the text as "text.txt", arms any key
 * presses and the printer failure, calls morvin24::run and copies the platform's records into a
 * JobResult. Columns gathers dot columns three bytes each from the synthetic glyph records; band,
 * line, large_line and numbered_foot wrap those bytes in image headers, margins and feeds. doubled
 * splits one byte into two for the large size.
 */
#include "morvin24_test_support.h"

#include <memory>

#include "gb2312.h"
#include "ascii_width_table.h"
#include "job.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"

namespace morvin24_test {

using testing_support::FakePlatform;

// Both folders are held by pointer in function-local statics, so they and the returned path
// references last for the rest of the test program; the first call builds both, whichever one is
// asked for.
const std::string& synthetic_font_directory(bool with_extension) {
    auto make = [](bool extension) {
        auto* dir = new testing_support::TempDir;
        testing_support::write_bytes(dir->file("ziku24.1"), testing_support::synthetic_ziku24_1());
        testing_support::write_bytes(dir->file("ziku24.2"), testing_support::synthetic_ziku24_2());
        // Only ziku24.ext depends on the flag; ziku24.half and ziku24.mono are written into both
        // folders, from synthetic_half_font with different second arguments.
        if (extension) testing_support::write_bytes(dir->file("ziku24.ext"), testing_support::synthetic_extension_font(24));
        testing_support::write_bytes(dir->file("ziku24.half"), testing_support::synthetic_half_font(24, 24));
        testing_support::write_bytes(dir->file("ziku24.mono"), testing_support::synthetic_half_font(24, 12));
        return dir;
    };
    static testing_support::TempDir* with = make(true);
    static testing_support::TempDir* without = make(false);
    return (with_extension ? with : without)->path();
}

JobResult run_job(const JobInput& input) {
    auto platform = std::make_unique<FakePlatform>();
    // Only the program's path is set; no file named morvin24 is written.
    platform->program = synthetic_font_directory(input.extension_font) + "/morvin24";
    platform->write_file("text.txt", input.text);
    // A poll of zero or less means no press; 27 is the key code of Esc.
    if (input.esc_at_poll > 0) platform->press_key_at_poll(input.esc_at_poll, 27);
    if (input.other_key_at_poll > 0) platform->press_key_at_poll(input.other_key_at_poll, 'x');
    platform->printer_broken = input.printer_broken;
    // The arguments run as on a command line: program name, the options in their given order, then
    // the text file last.
    std::vector<std::string> args = {"morvin24"};
    args.insert(args.end(), input.options.begin(), input.options.end());
    args.push_back("text.txt");
    JobResult result;
    result.status = morvin24::run(*platform, args);
    result.printer = platform->printer;
    result.console = platform->console_text;
    result.notices = platform->reports;
    result.key_polls = platform->key_polls;
    result.progress_shown = platform->progress_shown;
    result.progress_ended = platform->progress_ended;
    return result;
}

// ESC 3 sets the spacing and CR LF moves by it; n must lie within 0 to 255 to fit its one byte,
// which is why numbered_foot splits longer fills into steps of 180.
std::string feed(int n) { return std::string{0x1B, 0x33, static_cast<char>(n), 0x0D, 0x0A}; }
std::string closing() { return std::string{0x1B, 0x33, 36}; }
std::string form_feed() { return std::string(1, 0x0C); }

namespace {
// Cuts 1-based columns first through last + 1 (last - first + 2 columns) out of record g's 24; for
// example first 5, last 10 takes bytes 12 to 32, seven columns.
std::string record_columns(int g, int first, int last) {
    std::string record = testing_support::synthetic_record24(g);
    return record.substr(static_cast<std::size_t>(first - 1) * 3, static_cast<std::size_t>(last - first + 2) * 3);
}
}  // namespace

Columns& Columns::text(const std::string& ascii) {
    for (unsigned char c : ascii) {
        if (c == ' ') {
            blank(12);
        } else if (c == '\t') {
            // Blanks up to the next multiple of 48 of the columns so far: at width 30 it adds 18,
            // and at width 48 a full 48, never none.
            blank(48 - width() % 48);
        } else {
            // ASCII records follow two 94-entry rows, indexed from 0x21, so 'A' (0x41) is record
            // 188 + 32 = 220; the width table gives the columns the character's glyph spans.
            const common::AsciiWidth span = common::ascii_width_table[c - 0x21];
            bytes_ += record_columns(94 * 2 + (c - 0x21), span.first, span.last);
        }
    }
    return *this;
}

Columns& Columns::hanzi(int lead, int trail) {
    // Takes the whole 24-column record the pair maps to, with no width trimming.
    bytes_ += testing_support::synthetic_record24(common::glyph_index(lead, trail));
    return *this;
}

Columns& Columns::blank(int n) {
    // Three zero bytes per column leave all 24 rows of each column blank.
    bytes_.append(static_cast<std::size_t>(n) * 3, '\0');
    return *this;
}

Columns& Columns::raw(const std::string& column_bytes) {
    bytes_ += column_bytes;
    return *this;
}

Columns& Columns::extension(char32_t c) {
    bytes_ += testing_support::synthetic_extension_record(c, 24);
    return *this;
}

// Row y sits at bit 31 - y of a 32-bit word and only the top three bytes are sent, so row 0 is the
// first byte's top bit; row 2 alone gives 0x20 in the first byte. Columns 3 and 20 set rows 2 to
// 21, columns 4 to 19 set only rows 2 and 21, and the rest stay blank.
Columns& Columns::substitute() {
    for (int x = 0; x < 24; ++x) {
        std::uint32_t column = 0;
        if (x == 3 || x == 20) {
            for (int y = 2; y <= 21; ++y) column |= 1u << (31 - y);
        } else if (x > 3 && x < 20) {
            column = 1u << (31 - 2) | 1u << (31 - 21);
        }
        for (int i = 0; i < 3; ++i) bytes_ += static_cast<char>(column >> (24 - 8 * i));
    }
    return *this;
}

// The dot count covers margin and columns and goes low byte first: a margin of 90 with 40 columns
// gives n = 130, bytes 130 and 0, while 300 dots give 44 and 1. Each band ends with a 24/180 inch
// feed of its own.
std::string band(int density, int margin_dots, const std::string& column_bytes) {
    int n = margin_dots + static_cast<int>(column_bytes.size() / 3);
    std::string out{0x1B, 0x2A, static_cast<char>(density), static_cast<char>(n % 256), static_cast<char>(n / 256)};
    out.append(static_cast<std::size_t>(margin_dots) * 3, '\0');
    return out + column_bytes + feed(24);
}

std::string line(const Columns& c, int margin_dots, int separation) {
    return band(39, margin_dots, c.bytes()) + feed(separation);
}

// Each source bit becomes two equal bits, bit 7 landing at the top of upper: 0x81 gives 0xC003, so
// upper is 0xC0 and lower 0x03.
void doubled(std::uint8_t byte, std::uint8_t& upper, std::uint8_t& lower) {
    unsigned out = 0;
    for (int bit = 7; bit >= 0; --bit) out = (out << 2) | ((byte >> bit) & 1u ? 3u : 0u);
    upper = static_cast<std::uint8_t>(out >> 8);
    lower = static_cast<std::uint8_t>(out & 0xFF);
}

// Each source column gives one column in each band; doubling runs along the 24 rows, rows 0 to 11
// going to the upper band and rows 12 to 23 to the lower.
std::string large_line(const Columns& c, int margin_dots, int separation) {
    std::string upper_band, lower_band;
    const std::string& b = c.bytes();
    for (std::size_t j = 0; j < b.size(); j += 3) {
        std::uint8_t rows[6];
        for (int i = 0; i < 3; ++i) doubled(static_cast<std::uint8_t>(b[j + i]), rows[2 * i], rows[2 * i + 1]);
        upper_band.append({static_cast<char>(rows[0]), static_cast<char>(rows[1]), static_cast<char>(rows[2])});
        lower_band.append({static_cast<char>(rows[3]), static_cast<char>(rows[4]), static_cast<char>(rows[5])});
    }
    return band(33, margin_dots, upper_band) + band(33, margin_dots, lower_band) + feed(separation);
}

// The fill is split into whole 180 steps plus a remainder that is always sent, even at zero: rest
// 1632 gives nine feeds of 180 and a feed of 12, and rest 0 gives only feed(0).
std::string numbered_foot(std::int64_t n, int rest, int paper_width) {
    std::string out;
    for (int i = 0; i < rest / 180; ++i) out += feed(180);
    out += feed(rest % 180);
    out += feed(24);
    // The number is drawn as ASCII text whose left edge is half the paper width times 18 dots, 720
    // for the default of 80.
    out += band(39, paper_width / 2 * 18, Columns().text("(" + std::to_string(n) + ")").bytes());
    return out + form_feed();
}

}  // namespace morvin24_test
