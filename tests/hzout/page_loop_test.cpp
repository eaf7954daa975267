// Whole jobs through the fake: pages, their feet, numbers and form feeds.
#include <gtest/gtest.h>

#include <functional>

#include "byte_compare.h"
#include "gb2312.h"
#include "hzout_test_support.h"
#include "synthetic_fonts.h"

namespace {

using hzout_test::Bands;
using hzout_test::Expected;
using hzout_test::HzoutMachine;
using hzout_test::Layout;
using testing_support::bytes;
using testing_support::synthetic_record16;

/// A printed line holding single-byte text from the margin on.
Bands ascii_line(const Layout& l, const std::string& text) {
    Bands b(l.width());
    int x = l.margin_dots();
    for (char c : text) {
        b.ascii(x, static_cast<unsigned char>(c));
        x += 9;
    }
    return b;
}

/// Expected stream of a text whose printed lines are the given single-byte
/// lines, paged as the layout says (no page-break markers).
std::string paged(const Layout& l, const std::vector<std::string>& lines) {
    Expected e(l);
    int page = 1;
    std::size_t i = 0;
    do {
        e.page_start();
        int on_page = 0;
        for (; on_page < l.page_length && i < lines.size(); ++on_page, ++i)
            e.line(ascii_line(l, lines[i]), l.margin_dots() + 9 * static_cast<int>(lines[i].size()));
        e.page_end(on_page, page++);
    } while (i < lines.size());
    e.job_end();
    return e.bytes;
}

// The smallest job: ESC A 8, the two bands with the margin columns, each
// followed by CR LF, the extra CR LF, the form feed and ESC A 12.
TEST(PageLoop, ShortJobStream) {
    HzoutMachine m;
    ASSERT_EQ(m.run({"/np"}, "\xB0\xA1" "A"), 0);
    Layout l;
    l.page_numbers = false;
    Bands b(l.width());
    b.ziku(72, synthetic_record16(658));
    b.ascii(90, 'A');
    std::string expected = bytes({0x1B, 0x41, 8}) + bytes({0x1B, 0x4C, 99, 0}) + b.upper.substr(0, 99) +
                           bytes({0x0D, 0x0A}) + bytes({0x1B, 0x4C, 99, 0}) + b.lower.substr(0, 99) +
                           bytes({0x0D, 0x0A, 0x0D, 0x0A, 0x0C, 0x1B, 0x41, 12});
    EXPECT_BYTES(expected, m.platform.printer);
}

struct JobCase {
    const char* name;
    std::vector<std::string> options;
    std::string text;
    Layout layout;
    std::vector<std::string> lines;  // printed single-byte lines
};

Layout layout(int pl = 27, bool numbers = true, int ibm = 0, int lf = 4, int ll = 45) {
    Layout l;
    l.page_length = pl;
    l.page_numbers = numbers;
    l.ibm = ibm;
    l.left_margin = lf;
    l.line_length = ll;
    return l;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::vector<std::string> lines_of(const std::string& line, int n, std::vector<std::string> tail = {}) {
    std::vector<std::string> v(static_cast<std::size_t>(n), line);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

TEST(PageLoop, PagesFeetAndNumbers) {
    const JobCase cases[] = {
        // page length and feet
        {"empty text: one blank line, numbered", {}, "", layout(), {""}},
        {"short page filled up", {}, "A\nB\nC", layout(), {"A", "B", "C"}},
        {"27 lines then more", {}, repeat("A\n", 27) + "B", layout(), lines_of("A", 27, {"B"})},
        {"last line end on a full page", {}, repeat("A\n", 27), layout(), lines_of("A", 27, {""})},
        {"three pages", {"/ln=2"}, "A\nB\nC\nD\nE", layout(2), {"A", "B", "C", "D", "E"}},
        {"no page numbers", {"/np"}, "A\nB", layout(27, false), {"A", "B"}},
        {"no numbers, pages still counted", {"/np", "/ln=1"}, "A\nB", layout(1, false), {"A", "B"}},
        // "/ibm" follows every line-spacing command
        {"ibm once", {"/ibm"}, "A", layout(27, true, 1), {"A"}},
        {"ibm twice", {"/ibm", "/IBM"}, "A", layout(27, true, 2), {"A"}},
        {"ibm twelve times", std::vector<std::string>(12, "/ibm"), "A\nB", layout(27, true, 12), {"A", "B"}},
        // "/24" and "/ln=" by position
        {"/ln= then /24", {"/ln=3", "/24"}, "A", layout(22), {"A"}},
        {"/24 then /ln=", {"/24", "/ln=3"}, "A", layout(3), {"A"}},
        // the page-number line follows margin and line length
        {"margin 0", {"/lf=0"}, "A", layout(27, true, 0, 0), {"A"}},
        {"line length 2", {"/ll=2"}, "A", layout(27, true, 0, 4, 2), {"A"}},
        {"page 10 of a short line", {"/ll=2", "/ln=1"}, repeat("A\n", 9) + "B", layout(1, true, 0, 4, 2),
         lines_of("A", 9, {"B"})},
        // line length
        {"89 single bytes fill a line", {}, repeat("x", 89) + "\n", layout(), {repeat("x", 89), "", ""}},
        {"the 90th goes on the next line", {}, repeat("x", 90), layout(), {repeat("x", 89), "x"}},
        {"exactly full line, then line end", {"/ll=2"}, "ABC\nD", layout(27, true, 0, 4, 2), {"ABC", "", "D"}},
        {"control bytes are blank cells", {}, "A\rB\x0C" "C\x7F" "D\x80", layout(), {"A\rB\x0C" "C\x7F" "D\x80"}},
        {"CR LF is one line end", {}, "A\r\nB", layout(), {"A", "B"}},
        {"0x1A ends the text", {}, "A\nB\x1A" "C\nD", layout(), {"A", "B"}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        HzoutMachine m;
        ASSERT_EQ(m.run(c.options, c.text), 0);
        EXPECT_BYTES(paged(c.layout, c.lines), m.platform.printer);
    }
}

// The end-of-text byte 0x1A belongs to GB2312 text, from DOS: it ends such
// a text, with one line on what it left unprinted, and is a control byte
// (a blank cell) in UTF-8 text, which goes on after it.
TEST(PageLoop, EndOfTextByteEndsGb2312TextOnly) {
    HzoutMachine gb2312;
    ASSERT_EQ(gb2312.run({}, "A\nB\x1A" "C\nD"), 0);
    EXPECT_BYTES(paged(layout(), {"A", "B"}), gb2312.platform.printer);
    EXPECT_EQ(gb2312.platform.reports,
              "the end-of-text byte 0x1A on line 2 ends the GB2312 text: the 3 bytes after it were not printed\n");

    HzoutMachine utf8, same;
    ASSERT_EQ(utf8.run({}, "A\nB\x1A" "C\n\xE4\xB8\xAD"), 0);
    ASSERT_EQ(same.run({}, "A\nB C\n\xD6\xD0"), 0);
    EXPECT_BYTES(same.platform.printer, utf8.platform.printer);
    EXPECT_EQ(utf8.platform.reports, "");
}

// A full numbered page, spelled out: 27 lines of three band feeds each,
// then the foot feeds at 24/72 (none missing), one more, the number.
TEST(PageLoop, FullPageSpelledOut) {
    HzoutMachine m;
    ASSERT_EQ(m.run({}, repeat("\n", 26)), 0);
    std::string blank_band = bytes({0x1B, 0x4C, 72, 0}) + std::string(72, '\0') + bytes({0x0D, 0x0A});
    std::string expected = bytes({0x1B, 0x41, 8}) + repeat(blank_band + blank_band + bytes({0x0D, 0x0A}), 27) +
                           bytes({0x1B, 0x41, 24, 0x0D, 0x0A, 0x1B, 0x41, 8});
    Expected e{Layout{}};
    expected += e.number_line(1) + bytes({0x0C, 0x1B, 0x41, 12});
    EXPECT_BYTES(expected, m.platform.printer);
}

// The marker 0xA2 0xA1 at the start of a printed line ends the page, which
// is filled up and numbered as a full one; up to two characters after it
// are dropped, up to and including the line end.
TEST(PageLoop, PageBreakMarker) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> pages;  // printed lines of each page
    };
    const Case cases[] = {
        {"at the start of a line", "A\n\xA2\xA1xyB\nC", {{"A"}, {"B", "C"}}},
        {"at the start of the text, CR LF dropped as the line end", "\xA2\xA1\r\nBC", {{}, {"BC"}}},
        {"LF dropped as the line end", "\xA2\xA1\nBC", {{}, {"BC"}}},
        {"one character and the line end dropped", "A\n\xA2\xA1x\r\nBC", {{"A"}, {"BC"}}},
        {"at the very end of the text", "A\n\xA2\xA1", {{"A"}, {""}}},
        {"two in a row", "\xA2\xA1..\xA2\xA1..", {{}, {}, {""}}},
        {"at the start of a continued line", repeat("x", 89) + "\xA2\xA1..B", {{repeat("x", 89)}, {"B"}}},
        {"ends a page early without numbers", "A\n\xA2\xA1..B", {{"A"}, {"B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool numbers : {true, false}) {
            HzoutMachine m;
            ASSERT_EQ(m.run(numbers ? std::vector<std::string>{} : std::vector<std::string>{"/np"}, c.text), 0);
            Layout l = layout(27, numbers);
            Expected e(l);
            int page = 1;
            for (const auto& lines : c.pages) {
                e.page_start();
                for (const std::string& text : lines)
                    e.line(ascii_line(l, text), l.margin_dots() + 9 * static_cast<int>(text.size()));
                e.page_end(static_cast<int>(lines.size()), page++);
            }
            e.job_end();
            EXPECT_BYTES(e.bytes, m.platform.printer);
        }
    }
}

// The marker on a line of its own never takes a character of the next
// line, whatever the line end and the encoding: the next page begins with
// the whole of that line, as after a marker followed by two dots.
TEST(PageLoop, PageBreakMarkerLeavesTheNextLineWhole) {
    const std::string next_page = "\xA2\xA1..\xD6\xD0" "A\n\xB0\xA1";
    const std::string texts[] = {
        "\xA2\xA1\r\n\xD6\xD0" "A\n\xB0\xA1",
        "\xA2\xA1\n\xD6\xD0" "A\r\n\xB0\xA1",
        "\xE2\x85\xB0\r\n\xE4\xB8\xAD" "A\n\xE5\x95\x8A",
    };
    HzoutMachine expected;
    ASSERT_EQ(expected.run({}, next_page), 0);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        HzoutMachine m;
        ASSERT_EQ(m.run({}, text), 0);
        EXPECT_BYTES(expected.platform.printer, m.platform.printer);
        EXPECT_EQ(m.platform.reports, "");
    }
}

// Marker bytes that do not start a line are drawn as the characters they
// are; 0xA2 followed by another byte reads as if no check had been made.
TEST(PageLoop, MarkerBytesElsewhereAreCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(Bands&)> draw;
        int n;  // columns sent
    };
    const Case cases[] = {
        {"later in a line", "A\xA2\xA1",
         [](Bands& b) { b.ascii(72, 'A'), b.ziku(81, synthetic_record16(94)); }, 99},
        {"0xA2 then 0xB0", "\xA2\xB0",
         [](Bands& b) { b.ziku(72, synthetic_record16(common::glyph_index(0xA2, 0xB0))); }, 90},
        {"0xA2 then a line end: a pair without a glyph", "\xA2\r\nA",
         [](Bands& b) { b.cell(72, testing_support::substitute_columns16()), b.ascii(90, 'A'); }, 99},
        {"0xA2 at the end: a pair without a glyph", "\xA2",
         [](Bands& b) { b.cell(72, testing_support::substitute_columns16()); }, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HzoutMachine m;
        ASSERT_EQ(m.run({"/np"}, c.text), 0);
        Layout l = layout(27, false);
        Bands b(l.width());
        c.draw(b);
        Expected e(l);
        e.page_start();
        e.line(b, c.n);
        e.page_end(1, 1);
        e.job_end();
        EXPECT_BYTES(e.bytes, m.platform.printer);
    }
}

// A page number too wide for its line is moved left to end inside the
// bands; one wider than the bands is cut at their edge.
TEST(PageLoop, WidePageNumbersStayInsideTheBands) {
    {
        HzoutMachine m;
        ASSERT_EQ(m.run({"/ll=2", "/ln=1"}, repeat("\n", 99)), 0);
        Layout l = layout(1, true, 0, 4, 2);  // bands of 109 dots
        Bands b(l.width());
        int x = 109 - 45;
        for (char c : std::string("(100)")) b.ascii(x, c), x += 9;
        std::string last_page = b.sent(109) + bytes({0x0C, 0x1B, 0x41, 12});
        ASSERT_GE(m.platform.printer.size(), last_page.size());
        EXPECT_BYTES(last_page, m.platform.printer.substr(m.platform.printer.size() - last_page.size()));
    }
    {
        HzoutMachine m;
        ASSERT_EQ(m.run({"/lf=0", "/ll=2", "/ln=1"}, repeat("\n", 99)), 0);
        Layout l = layout(1, true, 0, 0, 2);  // bands of 37 dots: "(100)" needs 45
        Bands b(l.width() + 9);
        int x = 0;
        for (char c : std::string("(100)")) b.ascii(x, c), x += 9;
        std::string last_page = b.sent(37) + bytes({0x0C, 0x1B, 0x41, 12});
        EXPECT_BYTES(last_page, m.platform.printer.substr(m.platform.printer.size() - last_page.size()));
    }
}

// Two lines to a page here; hzout reads no keys, so nothing is stopped.
TEST(PageLoop, ProgressShowsEachPage) {
    HzoutMachine m;
    ASSERT_EQ(m.run({"/np", "/ln=2"}, "A\nB\nC\nD\nE"), 0);
    EXPECT_EQ(m.platform.progress_shown, (std::vector<std::string>{"page 1", "page 2", "page 3", "page 3 of 3"}));
    EXPECT_TRUE(m.platform.progress_ended.empty());
}

}  // namespace

namespace {

// A text in UTF-8 (with "/aw=2"), GBK or GB18030 prints the bytes of its
// GB2312 form. The
// page-break marker A2A1, which GB2312 leaves unassigned, is written in
// them as U+2170, the character GBK and GB18030 give that code, so a text
// converted through them keeps its page breaks.
TEST(PageLoop, OtherEncodingsPrintAsTheGb2312Form) {
    struct Case {
        const char* name;
        std::string text;
        const char* encoding;
        std::string gb2312;
    } cases[] = {
        {"UTF-8: hanzi, box drawing, the marker at a line start", "\xE4\xB8\xAD\xE2\x94\x80\n\xE2\x85\xB0xyA\n\xE4\xB8\xAD",
         "/enc=auto", "\xD6\xD0\xA9\xA4\n\xA2\xA1xyA\n\xD6\xD0"},
        {"UTF-8: the marker's character later in a line is a character, printed as its close equivalent i",
         "A\xE2\x85\xB0", "/enc=utf8", "A\xA3\xE9"},
        {"GBK: the marker's own bytes", "\xB0\xA1\n\xA2\xA1\r\nA", "/enc=gbk", "\xB0\xA1\n\xA2\xA1\r\nA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HzoutMachine decoded;
        ASSERT_EQ(decoded.run({c.encoding, "/aw=2"}, c.text), 0);
        EXPECT_EQ(decoded.platform.reports, "");
        HzoutMachine plain;
        ASSERT_EQ(plain.run({}, c.gb2312), 0);
        EXPECT_BYTES(plain.platform.printer, decoded.platform.printer);
    }
}

// In GB2312 text a lead byte only GBK has (0x81 to 0xA0) prints as one
// counted substitute, with its second byte when it has one; nothing of it
// vanishes and a line end after it stays a line end.
TEST(PageLoop, GbkOnlyLeadBytesInGb2312TextAreSubstitutes) {
    HzoutMachine m;
    ASSERT_EQ(m.run({"/np", "/enc=gb2312"}, "A\x81\nB\xA0xC\n\x90"), 0);
    Layout l = layout(27, false);
    Expected e(l);
    e.page_start();
    Bands first(l.width()), second(l.width()), third(l.width());
    first.ascii(72, 'A'), first.cell(81, testing_support::substitute_columns16());
    second.ascii(72, 'B'), second.cell(81, testing_support::substitute_columns16()), second.ascii(99, 'C');
    third.cell(72, testing_support::substitute_columns16());
    e.line(first, 99);
    e.line(second, 108);
    e.line(third, 90);
    e.page_end(3, 1);
    e.job_end();
    EXPECT_BYTES(e.bytes, m.platform.printer);
    EXPECT_EQ(m.platform.reports, "3 characters had no glyph and were printed as hollow boxes, on lines 1, 2, 3\n");
}

TEST(PageLoop, WideCharactersFromZikuExt) {
    HzoutMachine m;
    m.platform.write_file("ziku.ext", testing_support::synthetic_extension_font(16));
    ASSERT_EQ(m.run({"/np"}, "\xE9\xAB\x94\xF0\x9F\x98\x80"), 0);
    Layout l = layout(27, false);
    Bands b(l.width());
    b.cell(72, testing_support::synthetic_extension_columns16(0x9AD4));
    b.cell(90, testing_support::substitute_columns16());
    Expected e(l);
    e.page_start();
    e.line(b, 108);
    e.page_end(1, 1);
    e.job_end();
    EXPECT_BYTES(e.bytes, m.platform.printer);
    EXPECT_EQ(m.platform.reports, "1 character had no glyph and was printed as a hollow box, on line 1\n");
}


// Where a full line ends, /kin keeps a full stop on it (hanging past the
// edge, and sent with the line), takes the last character down with a
// closing mark that may not hang or with an opening mark, and keeps a dash
// pair whole: each prints as the same text broken by hand on a line one
// cell wider. A line of one character keeps it.
TEST(PageLoop, ChineseLineBreaking) {
    constexpr int N = 13;  // hanzi on a line of 13 characters
    const std::string hanzi = "\xB0\xA1", full_stop = "\xA1\xA3", closing = "\xA1\xB9", opening = "\xA1\xB8",
                      dash = "\xA1\xAA";
    struct Case {
        const char* name;
        std::string text;
        std::string broken;  // as it prints on a line one cell wider, broken by hand where that line is not full
    } cases[] = {
        {"a full stop hangs", repeat(hanzi, N) + full_stop + "AB", repeat(hanzi, N) + full_stop + "AB"},
        {"a full stop in UTF-8 hangs", repeat("\xE5\x95\x8A", N) + "\xE3\x80\x82" "AB",
         repeat(hanzi, N) + full_stop + "AB"},
        {"a closing quote takes the last hanzi down", repeat(hanzi, N) + closing + "AB",
         repeat(hanzi, N - 1) + "\n" + hanzi + closing + "AB"},
        {"an opening quote goes down", repeat(hanzi, N - 1) + opening + hanzi + "AB",
         repeat(hanzi, N - 1) + "\n" + opening + hanzi + "AB"},
        {"a dash pair stays whole", repeat(hanzi, N - 1) + dash + dash + "AB",
         repeat(hanzi, N - 1) + "\n" + dash + dash + "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HzoutMachine with_rules, by_hand, without_rules;
        ASSERT_EQ(with_rules.run({"/np", "/lf=0", "/ll=13", "/kin"}, c.text), 0);
        ASSERT_EQ(by_hand.run({"/np", "/lf=0", "/ll=14"}, c.broken), 0);
        EXPECT_BYTES(by_hand.platform.printer, with_rules.platform.printer);
        ASSERT_EQ(without_rules.run({"/np", "/lf=0", "/ll=13"}, c.text), 0);
        EXPECT_NE(without_rules.platform.printer, with_rules.platform.printer);
    }
    HzoutMachine narrow, narrow_without;
    ASSERT_EQ(narrow.run({"/np", "/lf=0", "/ll=1", "/kin"}, hanzi + closing), 0);
    ASSERT_EQ(narrow_without.run({"/np", "/lf=0", "/ll=1"}, hanzi + closing), 0);
    EXPECT_BYTES(narrow_without.platform.printer, narrow.platform.printer);
}

// The page-break marker's character is found whatever its columns: in UTF-8
// text read with ambiguous characters one column wide it comes narrow.
TEST(PageLoop, MarkerCharacterOfEitherWidthBreaksThePage) {
    const std::string text = "A\n\xE2\x85\xB0\r\nB";
    HzoutMachine narrow, wide, gb2312;
    ASSERT_EQ(narrow.run({"/enc=utf8", "/aw=1"}, text), 0);
    ASSERT_EQ(wide.run({"/enc=utf8", "/aw=2"}, text), 0);
    ASSERT_EQ(gb2312.run({}, "A\n\xA2\xA1\r\nB"), 0);
    EXPECT_BYTES(gb2312.platform.printer, narrow.platform.printer);
    EXPECT_BYTES(gb2312.platform.printer, wide.platform.printer);
}

}  // namespace
