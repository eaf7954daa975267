// Random texts of every kind of byte and command, on narrow and short
// layouts: every job ends, and (under the sanitizers) reads nothing outside
// its data.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "morvin24_test_support.h"

namespace {

using namespace morvin24_test;

// Pieces cover ASCII letters of different widths, a comma, each kind of blank and line end,
// two-byte high pairs, lone high bytes, control bytes, a lone backslash and two backslash-wrapped
// words, so random texts mix ordinary text with what the reader must reject or skip.
const std::vector<std::string> pieces = {
    "A", "i", "m", "Wm", ",", " ", "\t", "\n", "\r\n", "\r", "\xB0\xA1", "\xD8\xA1", "\xF7\xFE", "\xA8\xA1",
    "\xA3\xC1", "\xB0", "\xFF", "\x01", "\x7F", "\x80", "\x85", "\\", "\x1A",
    "\\\xB7\xD6\xD2\xB3\\", "\\\xD7\xF3\xC6\xEB\\"};
// Each word ends in '=' and is joined at the loop below with an entry of numbers and wrapped in
// backslashes, making an embedded command with an argument.
const std::vector<std::string> number_words = {"\xD0\xD0\xBE\xE0=", "\xD2\xB3\xCA\xFD=", "\xD7\xD6\xBA\xC5=",
                                               "\xD7\xF3\xBF\xD5=", "\xD3\xD2\xBF\xD5="};
// Arguments include both signed 16-bit extremes, a value past them and the empty string, so
// commands with rejected or missing numbers are drawn as often as accepted ones.
const std::vector<std::string> numbers = {"-32768", "-1", "0", "1", "2", "3", "8", "21", "22", "77", "32767", "99999", ""};
// Layouts range from one or two lines per page and widths of a few cells to the widest line, with
// /ni in one of them.
const std::vector<std::vector<std::string>> layouts = {
    {"/np"}, {}, {"/w=3", "/lf=0", "/r=0"}, {"/w=4", "/lf=1", "/r=1", "/ln=1"}, {"/ln=2", "/ls=40"},
    {"/w=132", "/lf=0", "/r=0", "/ln=1"}, {"/ni", "/w=5", "/lf=0", "/r=0"}};

TEST(LineReader, EveryJobOfRandomTextEnds) {
    // A fixed seed makes all 300 rounds draw the same texts on every run, so a failing round can
    // be run again by its number.
    std::mt19937 random(24);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // From 0 to 119 draws, so the empty text is among the possible inputs.
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i) {
            if (random() % 6 == 0) {
                text += "\\" + number_words[random() % number_words.size()] + numbers[random() % numbers.size()] + "\\";
            } else {
                std::string p = pieces[random() % pieces.size()];
                // One plain draw in four becomes a run of 0 to 59 copies of the piece's first
                // byte; for a two-byte piece that is a run of lone lead bytes.
                text += random() % 4 == 0 ? std::string(random() % 60, p[0]) : p;
            }
        }
        const std::vector<std::string>& options = layouts[random() % layouts.size()];
        SCOPED_TRACE("round " + std::to_string(round));
        JobResult result = run_job({options, text});
        // The console text is printed only when a round fails.
        EXPECT_EQ(result.status, 0) << result.console;
    }
}

}  // namespace
