// Running morvin24 jobs on the test double, and the byte streams they
// should send, built from small pieces that say what each part means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fake_platform.h"

namespace morvin24_test {

/// A folder holding synthetic ziku24.1, ziku24.2 and ziku24.ext, made once
/// per test program; with_extension false gives one without ziku24.ext.
const std::string& synthetic_font_directory(bool with_extension = true);

/// What a job did.
struct JobResult {
    int status = -1;
    std::string printer;
    std::string console;
    std::string notices;  ///< lines to standard error
    int key_polls = 0;
    std::vector<std::string> progress_shown;  ///< as FakePlatform records them
    std::vector<std::string> progress_ended;
};

/// A job on a fresh FakePlatform whose program lives in the synthetic font
/// folder (so the fonts are found there), with text in "text.txt".
struct JobInput {
    std::vector<std::string> options;
    std::string text;
    int esc_at_poll = 0;    ///< press Esc at this poll (0: never)
    int other_key_at_poll = 0;  ///< press 'x' at this poll (0: never)
    bool extension_font = true;  ///< the folder holds a synthetic ziku24.ext
    bool printer_broken = false;  ///< the printer fails from its first byte
};
JobResult run_job(const JobInput& input);

// --- The expected stream -------------------------------------------------

/// ESC 3 n, CR LF: a feed of n/180 inch.
std::string feed(int n);
/// ESC 3 36: the job's closing command.
std::string closing();
/// FF.
std::string form_feed();

/// Text columns of a line at the normal size: 3 bytes per dot column.
class Columns {
public:
    /// ASCII characters as drawn: spaces 12 blank columns, tabs to the next
    /// multiple of 48, other characters their glyph columns from the
    /// synthetic font.
    Columns& text(const std::string& ascii);
    /// The 24 columns of the GB2312 pair's record.
    Columns& hanzi(int lead, int trail);
    /// n blank columns.
    Columns& blank(int n);
    /// Columns given as they are, 3 bytes each.
    Columns& raw(const std::string& column_bytes);
    /// The 24 columns of a character's record in the synthetic ziku24.ext.
    Columns& extension(char32_t c);
    /// The substitute for a character without a glyph: a hollow box, one
    /// dot thick, over columns 3 to 20 and rows 2 to 21 of the cell.
    Columns& substitute();
    /// Dot columns so far.
    int width() const { return static_cast<int>(bytes_.size() / 3); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

/// One band: ESC * m with margin + text columns, the margin's zero bytes,
/// the columns, a 24/180 inch feed.
std::string band(int density, int margin_dots, const std::string& column_bytes);
/// A normal-size line (one band at density 39) followed by its separation.
std::string line(const Columns& c, int margin_dots = 90, int separation = 24);
/// A large-size line (two bands at density 33, every dot doubled) followed
/// by its separation.
std::string large_line(const Columns& c, int margin_dots = 60, int separation = 24);
/// The foot of a numbered page: the fill of rest/180 inch in one-inch steps,
/// a 24/180 inch feed, "(n)" from the middle of the paper, and FF.
std::string numbered_foot(std::int64_t n, int rest, int paper_width = 80);

/// A byte with its dots doubled, counted out bit by bit.
void doubled(std::uint8_t byte, std::uint8_t& upper, std::uint8_t& lower);

}  // namespace morvin24_test
