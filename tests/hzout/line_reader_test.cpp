// Reading printed lines: where each line ends and what it takes.
#include <gtest/gtest.h>

#include <memory>

#include "hzout_test_support.h"
#include "job.h"

namespace {

/// A job set up on a text, ready for read_line.
struct ReadJob {
    ReadJob(const std::string& text, std::vector<std::string> options = {}) {
        machine.platform.write_file("text.txt", text);
        options.insert(options.begin(), "hzout");
        options.push_back("text.txt");
        job = common::start_job(hzout::frame, machine.platform, options, status);
    }
    /// Reads one line; returns its result and dot_column, then resets the
    /// column as send_line does.
    std::pair<int, int> read() {
        int result = static_cast<int>(hzout::read_line(*job));
        int column = job->dot_column;
        job->dot_column = job->settings.left_margin * 18;
        return {result, column};
    }

    hzout_test::HzoutMachine machine;
    std::unique_ptr<hzout::Job> job;
    int status = -1;
};

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, int>> lines;  // (result, dot_column) of each read until the end
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

constexpr int drawn = static_cast<int>(common::LineRead::line_ended);
constexpr int marker = static_cast<int>(common::LineRead::page_break);

TEST(LineReader, WhereLinesEnd) {
    const LineCase cases[] = {
        // line end and end of text
        {"empty text", "", {{drawn, 72}}},
        {"one line without line end", "AB", {{drawn, 90}}},
        {"line end then end of text", "AB\n", {{drawn, 90}, {drawn, 72}}},
        {"CR LF", "A\r\nB", {{drawn, 81}, {drawn, 81}}},
        {"lone CR is a blank cell", "A\rB", {{drawn, 99}}},
        {"0x1A ends the text", "A\x1A\nB", {{drawn, 81}}},
        // GB2312 pairs
        {"pair", "\xB0\xA1" "A", {{drawn, 99}}},
        {"lead byte takes a line end", "\xB0\nA", {{drawn, 99}}},
        {"lead byte at the end", "A\xB0", {{drawn, 99}}},
        // lead bytes only GBK has: one cell each, a line end after one stays
        {"GBK-only pair", "A\x81xB", {{drawn, 108}}},
        {"GBK-only lead byte before a line end", "A\xA0\nB", {{drawn, 99}, {drawn, 81}}},
        {"GBK-only lead byte at the end", "A\x90", {{drawn, 99}}},
        {"0x80 is a single byte", "\x80\n", {{drawn, 81}, {drawn, 72}}},
        // full lines: the test is whether a whole GB2312 cell still fits
        {"89 single bytes, then line end", repeat("x", 89) + "\n", {{drawn, 873}, {drawn, 72}, {drawn, 72}}},
        {"90 single bytes", repeat("x", 90), {{drawn, 873}, {drawn, 81}}},
        {"45 pairs, then line end", repeat("\xB0\xA1", 45) + "\n", {{drawn, 882}, {drawn, 72}, {drawn, 72}}},
        {"a pair never split", repeat("x", 88) + "\xB0\xA1", {{drawn, 882}, {drawn, 72}}},
        {"tab past the bands ends the line", repeat("x", 88) + "\tA", {{drawn, 936}, {drawn, 81}}},
        // the page-break marker
        {"marker drops two bytes", "\xA2\xA1xyA", {{marker, 72}, {drawn, 81}}},
        {"marker at the end", "A\n\xA2\xA1", {{drawn, 81}, {marker, 72}, {drawn, 72}}},
        {"marker later in a line is a pair", "A\xA2\xA1", {{drawn, 99}}},
        {"0xA2 then another byte", "\xA2\xB0" "A", {{drawn, 99}}},
        {"0xA2 then CR LF", "\xA2\r\nA", {{drawn, 99}}},
        {"0xA2 alone", "\xA2", {{drawn, 90}}},
        {"marker starts a continued line", repeat("x", 89) + "\xA2\xA1..A", {{drawn, 873}, {marker, 72}, {drawn, 81}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadJob r(c.text);
        ASSERT_EQ(r.status, 0);
        std::vector<std::pair<int, int>> got;
        while (r.job->more_text && got.size() < c.lines.size() + 2) got.push_back(r.read());
        EXPECT_EQ(got, c.lines);
    }
}

// A page-break marker leaves the bands as they were.
TEST(LineReader, MarkerLeavesTheBandsAlone) {
    ReadJob r("A\n\xA2\xA1..");
    ASSERT_EQ(r.status, 0);
    r.read();
    std::string before(reinterpret_cast<const char*>(r.job->upper_band.get()), 883);
    EXPECT_EQ(r.read(), std::make_pair(marker, 72));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.job->upper_band.get()), 883), before);
    EXPECT_NE(before, std::string(883, '\0'));
}

}  // namespace
