// Whole printer streams of morvin9 jobs.
#include <gtest/gtest.h>

#include "gb2312.h"
#include "morvin9_test_support.h"

namespace morvin9_test {
namespace {

struct StreamCase {
    std::string name;
    std::vector<std::string> options;
    std::string text;
    std::string expected;
};

void expect_streams(const std::vector<StreamCase>& cases) {
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Morvin9 m;
        EXPECT_EQ(m.print(c.text, c.options), 0) << m.platform.console_text;
        EXPECT_BYTES(c.expected, m.platform.printer);
    }
}

/// An unnumbered job of the given print lines, each followed by the default
/// line separation.
std::string unnumbered(const std::vector<std::string>& lines, int separation = 24) {
    std::string out;
    for (const std::string& line : lines) out += line + feed(separation);
    return out + form_feed + closing;
}

const std::string empty_line = feed(48);
// Record numbers of a few pairs in the synthetic ziku16.
constexpr int record_b0a1 = 658;
constexpr int record_f7fe = 7425;
constexpr int record_d7f9 = 4412;

TEST(PageLoop, EmptyTextPrintsOneNumberedPage) {
    // Literal bytes: one empty line, 26 fillers, the gap, "(1)" 480 dots
    // from the left (60 + 438 - 18) with 27 columns, the form feed, 1/6 inch.
    std::string expected = bytes({0x1B, 0x33, 0x30, 0x0D, 0x0A, 0x1B, 0x33, 0x18, 0x0D, 0x0A});
    for (int i = 0; i < 26; ++i) expected += bytes({0x1B, 0x33, 0x48, 0x0D, 0x0A});
    expected += bytes({0x1B, 0x33, 0x48, 0x0D, 0x0A});
    Columns number = ascii_text("(1)");
    for (const std::string* band : {&number.upper, &number.lower}) {
        expected += bytes({0x1B, 0x2A, 0x01, 0xFB, 0x01}) + std::string(480, '\0') + *band;
        expected += bytes({0x1B, 0x33, 0x01, 0x0D, 0x0A, 0x1B, 0x33, 0x17, 0x0D, 0x0A});
    }
    expected += bytes({0x0C, 0x1B, 0x33, 0x24});
    Morvin9 m;
    EXPECT_EQ(m.print(""), 0);
    EXPECT_BYTES(expected, m.platform.printer);
}

TEST(PageLoop, ShortJobsAtEachDensityAndQuality) {
    Columns line = gb(record_b0a1) + letter_a() + gb(record_f7fe);
    expect_streams({
        {"draft, 120 dpi", {"/np"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 1, 60)})},
        {"double strike", {"/np", "/q"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 1, 60, 2)})},
        {"60 dpi", {"/np", "/d60"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 0, 30)})},
        {"72 dpi", {"/np", "/d72"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 5, 35)})},
        {"80 dpi", {"/np", "/d80"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 4, 40)})},
        {"90 dpi", {"/np", "/d90"}, "\xB0\xA1" "A\xF7\xFE", unnumbered({print_line(line, 6, 45)})},
        {"60 dpi double strike", {"/d60", "/q", "/np"}, "\xB0\xA1" "A\xF7\xFE",
         unnumbered({print_line(line, 0, 30, 2)})},
        {"numbered, double strike", {"/q"}, "\xB0\xA1",
         print_line(gb(record_b0a1), 1, 60, 2) + feed(24) + page_foot(1, 1, 27, 24, 876, 60, 1, 2) + form_feed +
             closing},
        {"numbered at 72 dpi", {"/d72"}, "A",
         print_line(letter_a(), 5, 35) + feed(24) + page_foot(1, 1, 27, 24, 525, 35, 5) + form_feed + closing},
    });
}

TEST(PageLoop, HeadersOfTheLineWidths) {
    Morvin9 one;
    one.print("\xB0\xA1", {"/np"});
    EXPECT_BYTES(bytes({0x1B, 0x2A, 0x01, 0x4E, 0x00}), one.platform.printer.substr(0, 5));

    // 49 characters: 48 fill the 876-dot line (864 dots), the last begins the next.
    std::string text;
    Columns full;
    for (int i = 0; i < 49; ++i) {
        text += "\xD7\xF9";
        if (i < 48) full += gb(record_d7f9);
    }
    Morvin9 wide;
    wide.print(text, {"/np"});
    EXPECT_BYTES(bytes({0x1B, 0x2A, 0x01, 0x9C, 0x03}), wide.platform.printer.substr(0, 5));
    EXPECT_BYTES(unnumbered({print_line(full), print_line(gb(record_d7f9))}), wide.platform.printer);
}

TEST(PageLoop, LinesAndTheirEnds) {
    Columns a = letter_a();
    expect_streams({
        {"empty line between two", {"/np"}, "A\n\nA", unnumbered({print_line(a), empty_line, print_line(a)})},
        {"a final line end gives one more empty line", {"/np"}, "A\n", unnumbered({print_line(a), empty_line})},
        {"CR LF is one line end", {"/np"}, "A\r\nA", unnumbered({print_line(a), print_line(a)})},
        {"a lone CR is a blank cell", {"/np"}, "\rA", unnumbered({print_line(blank(9) + a)})},
        {"0x1A ends the text", {"/np"}, "A\x1A\nA", unnumbered({print_line(a)})},
        {"no line separation", {"/np", "/ls=0"}, "A\nA", unnumbered({print_line(a), print_line(a)}, 0)},
        {"line separation 8", {"/np", "/ls=8"}, "A", unnumbered({print_line(a)}, 192)},
        {"96 single-byte characters fill a line",
         {"/np"},
         std::string(97, 'A'),
         unnumbered({print_line(ascii_text(std::string(96, 'A'))), print_line(a)})},
    });
}

TEST(PageLoop, BytesWithoutAGlyph) {
    Columns a = letter_a();
    expect_streams({
        // A lead byte only GBK has is one substitute, with its second byte
        // when it has one; a line end after it stays.
        {"0x81 leaves a line end", {"/np", "/enc=gb2312"}, "A\x81\nA",
         unnumbered({print_line(a + substitute()), print_line(a)})},
        {"0xA0 and its second byte", {"/np", "/enc=gb2312"}, "A\xA0\xB0\xB0\xA1",
         unnumbered({print_line(a + substitute() + gb(record_b0a1))})},
        {"row 8 from ziku.ext", {"/np"}, "\xA8\xA1" "A", unnumbered({print_line(extension(0x0101) + a)})},
        {"unassigned row 0xAF", {"/np"}, "\xAF\xFE" "A", unnumbered({print_line(substitute() + a)})},
        {"unstored row 0xF8", {"/np"}, "\xF8\xA1" "A", unnumbered({print_line(substitute() + a)})},
        {"lead 0xFF", {"/np"}, "\xFF\xFF" "A", unnumbered({print_line(substitute() + a)})},
        {"second byte below 0xA1", {"/np"}, "\xB0" "AA", unnumbered({print_line(substitute() + a)})},
        {"second byte 0xFF", {"/np"}, "\xF7\xFF" "A", unnumbered({print_line(substitute() + a)})},
        {"second byte a line end", {"/np"}, "\xB0\nA", unnumbered({print_line(substitute() + a)})},
        {"second byte 0", {"/np"}, std::string("\xB0\0A", 3), unnumbered({print_line(blank(9) + a)})},
        {"lead byte at the end of the text", {"/np"}, "A\xB0", unnumbered({print_line(a + substitute())})},
        {"0x7F and 0x80", {"/np"}, "\x7F\x80" "A", unnumbered({print_line(blank(18) + a)})},
    });
}

TEST(PageLoop, TabStops) {
    Columns a = letter_a();
    std::string gb47;
    Columns line;
    for (int i = 0; i < 47; ++i) {
        gb47 += "\xB0\xA1";
        line += gb(record_b0a1);
    }
    expect_streams({
        {"tab from 0", {"/np"}, "\tA", unnumbered({print_line(blank(72) + a)})},
        {"tab after seven characters goes to 144", {"/np"}, "AAAAAAA\tA",
         unnumbered({print_line(ascii_text("AAAAAAA") + blank(144 - 63) + a)})},
        {"tab alone on a line", {"/np"}, "\t", unnumbered({print_line(blank(72))})},
        // 47 characters and an A end at 855; the tab goes to 936, beyond the
        // 894 columns of the bands: the line stops at their end.
        {"tab past the band buffers", {"/np"}, gb47 + "A\tA",
         unnumbered({print_line(line + a + blank(894 - 855)), print_line(a)})},
    });
}

TEST(PageLoop, PageBreakCommand) {
    Columns a = letter_a();
    const std::string brk = "\\\xB7\xD6\xD2\xB3=\\";
    expect_streams({
        {"mid-line: the characters before it are dropped", {"/np"}, "A" + brk + "A",
         form_feed + print_line(a) + feed(24) + form_feed + closing},
        {"on its own line: the next page starts with an empty line", {"/np"}, "A\n" + brk + "\nA",
         print_line(a) + feed(24) + form_feed + empty_line + feed(24) + print_line(a) + feed(24) + form_feed + closing},
        {"numbered: the broken page is filled and numbered", {}, "A" + brk + "A",
         page_foot(1, 0) + form_feed + print_line(a) + feed(24) + page_foot(2, 1) + form_feed + closing},
        {"with /ni it is text", {"/np", "/ni"}, "A" + brk,
         unnumbered({print_line(a + ascii('\\') + gb(common::glyph_index(0xB7, 0xD6)) +
                                gb(common::glyph_index(0xD2, 0xB3)) + ascii('=') + ascii('\\'))})},
    });
}

TEST(PageLoop, FullPagesAndPageNumbers) {
    Columns a = letter_a();
    std::string page;
    for (int i = 0; i < 27; ++i) page += print_line(a) + feed(24);
    std::string text;
    for (int i = 0; i < 27; ++i) text += "A\n";
    expect_streams({
        {"a full page and a page holding the final empty line", {}, text,
         page + page_foot(1, 27) + form_feed + empty_line + feed(24) + page_foot(2, 1) + form_feed + closing},
        {"/ln=80: 26 lines a page", {"/ln=80"}, "A",
         print_line(a) + feed(24) + page_foot(1, 1, 26) + form_feed + closing},
        {"/ln=40 /ls=3: 8 lines a page", {"/ln=40", "/ls=3"}, "A",
         print_line(a) + feed(72) + page_foot(1, 1, 8, 72) + form_feed + closing},
    });

    // Page 10 prints (10) starting at the same column as (1).
    std::string nine_pages, expected;
    for (int p = 1; p <= 9; ++p) {
        nine_pages += text;
        expected += page + page_foot(p, 27) + form_feed;
    }
    expected += empty_line + feed(24) + page_foot(10, 1) + form_feed + closing;
    expect_streams({{"ten pages", {}, nine_pages, expected}});
}

TEST(PageLoop, DroppedCommandWords) {
    const std::vector<std::string> words = {
        "\xD7\xF3\xC6\xEB=", "\xD0\xD0\xBE\xE0=", "\xD2\xB3\xCA\xFD=",
        "\xD7\xD6\xBA\xC5=", "\xD7\xF3\xBF\xD5=", "\xD3\xD2\xBF\xD5=",
    };
    Morvin9 plain;
    plain.print("AB", {"/np"});
    for (const std::string& word : words) {
        for (std::string number : {"3", " -12", "+7 and more"}) {
            SCOPED_TRACE(word + number);
            Morvin9 m;
            m.print("A\\" + word + number + "\\B", {"/np"});
            EXPECT_BYTES(plain.platform.printer, m.platform.printer);
        }
    }
    // Without a number only the left-align word is a command; the others,
    // like any text that is no command, print as they would with /ni.
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::string tail : {"x", "", "- 1"}) {
            SCOPED_TRACE(words[i] + tail);
            std::string text = "A\\" + words[i] + tail + "\\B";
            Morvin9 m;
            m.print(text, {"/np"});
            Morvin9 as_text;
            as_text.print(i == 0 ? "AB" : text, i == 0 ? std::vector<std::string>{"/np"}
                                                      : std::vector<std::string>{"/np", "/ni"});
            EXPECT_BYTES(as_text.platform.printer, m.platform.printer);
        }
    }
}

TEST(PageLoop, TextThatIsNoCommand) {
    const std::string left = "\xD7\xF3\xC6\xEB=";
    struct Case {
        std::string name;
        std::string text;
        std::string printed_as;  // the same stream as this text with /ni
    };
    const std::vector<Case> cases = {
        {"page break without =", "A\\\xB7\xD6\xD2\xB3\\B", "A\\\xB7\xD6\xD2\xB3\\B"},
        {"24 bytes between backslashes", "\\" + left + std::string(19, 'x') + "\\B",
         "\\" + left + std::string(19, 'x') + "\\B"},
        {"23 bytes between backslashes is a command", "\\" + left + std::string(18, 'x') + "\\B", "B"},
        {"unterminated", "A\\\xB7\xD6\xD2\xB3=B", "A\\\xB7\xD6\xD2\xB3=B"},
        {"a backslash in the text read again", "\\x\\" + left + "\\A", "\\xA"},
        {"short text", "\\ab\\", "\\ab\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Morvin9 m;
        m.print(c.text, {"/np"});
        Morvin9 reference;
        reference.print(c.printed_as, {"/np", "/ni"});
        EXPECT_BYTES(reference.platform.printer, m.platform.printer);
    }
}

TEST(PageLoop, EscStopsBeforeTheNextLine) {
    Morvin9 m;
    m.platform.press_key_at_poll(2, 27);
    EXPECT_EQ(m.print("A\nA\nA", {"/np"}), 255);
    EXPECT_BYTES(print_line(letter_a()) + feed(24), m.platform.printer);
    EXPECT_EQ(m.platform.key_polls, 2);

    // A key pressed during a page foot is seen before the next page's first line.
    Morvin9 foot;
    foot.platform.press_key_at_poll(2, 27);
    EXPECT_EQ(foot.print("A\\\xB7\xD6\xD2\xB3=\\A"), 255);
    EXPECT_BYTES(page_foot(1, 0) + form_feed, foot.platform.printer);

    Morvin9 other_key;
    other_key.platform.press_key_at_poll(1, 'x');
    EXPECT_EQ(other_key.print("A\nA\nA", {"/np"}), 0);
    EXPECT_BYTES(unnumbered({print_line(letter_a()), print_line(letter_a()), print_line(letter_a())}),
                 other_key.platform.printer);
}

TEST(PageLoop, FailedPrinterEndsTheJob) {
    Morvin9 m;
    m.platform.printer_broken = true;
    EXPECT_EQ(m.print("A\nA\nA"), 255);
    EXPECT_EQ(m.platform.key_polls, 1);
}

// One line to a page here ("/ln=3"). The total is known once the text has
// ended; Esc leaves one line that says where the job stopped.
TEST(PageLoop, ProgressShowsEachPage) {
    using Lines = std::vector<std::string>;
    Morvin9 whole;
    EXPECT_EQ(whole.print("A\nB\nC", {"/np", "/ln=3"}), 0);
    EXPECT_EQ(whole.platform.progress_shown, (Lines{"page 1", "page 2", "page 3", "page 3 of 3"}));
    EXPECT_EQ(whole.platform.progress_ended, Lines{});

    Morvin9 stopped;
    stopped.platform.press_key_at_poll(2, 27);
    EXPECT_EQ(stopped.print("A\nB\nC", {"/np", "/ln=3"}), 255);
    EXPECT_EQ(stopped.platform.progress_shown, (Lines{"page 1", "page 2"}));
    EXPECT_EQ(stopped.platform.progress_ended, Lines{"stopped by Esc on page 2"});

    Morvin9 failed;
    failed.platform.printer_broken = true;
    EXPECT_EQ(failed.print("A\nB\nC", {"/np", "/ln=3"}), 255);
    EXPECT_EQ(failed.platform.progress_ended, Lines{}) << "a printer fault is no Esc";
}

}  // namespace
}  // namespace morvin9_test

namespace morvin9_test {
namespace {

TEST(PageLoop, Encodings) {
    Columns a = letter_a();
    Columns rule;  // a light horizontal line: dot row 7 across the whole cell
    rule.upper = std::string(18, '\x01');
    rule.lower = std::string(18, '\0');
    expect_streams({
        {"a Traditional form from ziku.ext", {"/np"}, "A\xE9\xAB\x94", unnumbered({print_line(a + extension(0x9AD4))})},
        {"GBK named", {"/np", "/enc=gbk"}, "\x81\x40\xB0\xA1", unnumbered({print_line(extension(0x4E02) + gb(record_b0a1))})},
        {"an emoji prints the substitute", {"/np"}, "\xF0\x9F\x98\x80" "A", unnumbered({print_line(substitute() + a)})},
        {"a broken sequence keeps the line end", {"/np", "/enc=utf8"}, "A\xE4\xB8\nA",
         unnumbered({print_line(a + substitute()), print_line(a)})},
        {"a row of box drawing is one line", {"/np"}, "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80",
         unnumbered({print_line(rule + rule + rule)})},
    });
}

// With ambiguous characters two columns wide ("/aw=2") a UTF-8 text prints
// exactly as its GB2312 form.
TEST(PageLoop, Utf8PrintsAsItsGb2312Form) {
    const std::pair<std::string, std::string> texts[] = {
        {"A\\\xE5\x88\x86\xE9\xA1\xB5\\\xE4\xB8\xAD\n\\\xE8\xA1\x8C\xE8\xB7\x9D=3\\B\xE2\x94\x82",
         "A\\\xB7\xD6\xD2\xB3\\\xD6\xD0\n\\\xD0\xD0\xBE\xE0=3\\B\xA9\xA6"},
    };
    for (const auto& [utf8, gb2312] : texts) {
        Morvin9 from_utf8, from_gb2312;
        EXPECT_EQ(from_utf8.print(utf8, {"/aw=2"}), 0);
        EXPECT_EQ(from_gb2312.print(gb2312), 0);
        EXPECT_BYTES(from_gb2312.platform.printer, from_utf8.platform.printer);
    }
}


// --- Chinese line breaking ("/kin") ------------------------------------------

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Where a full line ends, /kin keeps a full stop on it (hanging past the
// edge), takes the last character down with a closing mark that may not
// hang or with an opening mark, and keeps a dash pair whole: each prints as
// the same text broken by hand on a line one cell wider. A line of one
// character keeps it. 20 columns at 120 dots per inch hold 13 hanzi.
TEST(PageLoop, ChineseLineBreaking) {
    const std::string hanzi = "\xB0\xA1", full_stop = "\xA1\xA3", closing = "\xA1\xB9", opening = "\xA1\xB8",
                      dash = "\xA1\xAA";
    struct Case {
        const char* name;
        std::string text;
        std::string broken;  // as it prints on a line one cell wider, broken by hand where that line is not full
    } cases[] = {
        {"a full stop hangs", repeat(hanzi, 13) + full_stop + "AB", repeat(hanzi, 13) + full_stop + "AB"},
        {"a full stop in UTF-8 hangs", repeat("\xE5\x95\x8A", 13) + "\xE3\x80\x82" "AB",
         repeat(hanzi, 13) + full_stop + "AB"},
        {"a closing quote takes the last hanzi down", repeat(hanzi, 13) + closing + "AB",
         repeat(hanzi, 12) + "\n" + hanzi + closing + "AB"},
        {"an opening quote goes down", repeat(hanzi, 12) + opening + hanzi + "AB",
         repeat(hanzi, 12) + "\n" + opening + hanzi + "AB"},
        {"a dash pair stays whole", repeat(hanzi, 12) + dash + dash + "AB", repeat(hanzi, 12) + "\n" + dash + dash + "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Morvin9 with_rules, by_hand, without_rules;
        EXPECT_EQ(with_rules.print(c.text, {"/np", "/w=20", "/lf=0", "/r=0", "/kin"}), 0);
        EXPECT_EQ(by_hand.print(c.broken, {"/np", "/w=22", "/lf=0", "/r=0"}), 0);
        EXPECT_BYTES(by_hand.platform.printer, with_rules.platform.printer);
        EXPECT_EQ(without_rules.print(c.text, {"/np", "/w=20", "/lf=0", "/r=0"}), 0);
        EXPECT_NE(without_rules.platform.printer, with_rules.platform.printer);
    }
    // One hanzi a line: a closing quote that may not hang starts the next
    // line all the same, and the job ends.
    Morvin9 narrow, narrow_without;
    EXPECT_EQ(narrow.print(hanzi + closing, {"/np", "/w=2", "/lf=0", "/r=0", "/kin"}), 0);
    EXPECT_EQ(narrow_without.print(hanzi + closing, {"/np", "/w=2", "/lf=0", "/r=0"}), 0);
    EXPECT_BYTES(narrow_without.platform.printer, narrow.platform.printer);
}

// --- The page-number line ---------------------------------------------------

// On the narrowest line (18 dots, bands of 36) without a margin the number
// would start 9 dots left of the paper's edge: it starts at the edge, and
// is cut at the end of the bands.
TEST(PageLoop, PageNumberNarrowLineKeepsToTheBands) {
    testing_support::FakePlatform platform;
    auto job = start(platform, {"/w=2", "/lf=0", "/r=0", "/d90"});
    morvin9::print_page_number(*job, 12345);
    Columns number = ascii_text("(12345)");
    number.upper.resize(36);
    number.lower.resize(36);
    EXPECT_BYTES(print_line(number, 6, 0), sent(*job, platform));
    EXPECT_EQ(job->left_margin_dots, 0);
    EXPECT_EQ(job->dot_column, 0);
}

// On a line narrower than 36 dots "(" still starts 18 dots left of the
// middle of the text, inside the left margin.
TEST(PageLoop, PageNumberNarrowLineStartsInTheMargin) {
    struct Case {
        std::string name;
        std::vector<std::string> options;
        int mode;
        int margin;  // left_margin_dots + line_width_dots / 2 - 18
    };
    const Case cases[] = {
        {"24-dot line, 12-dot margin", {"/w=4", "/lf=1", "/r=1"}, 1, 12 + 12 - 18},
        {"18-dot line, 9-dot margin", {"/w=3", "/lf=1", "/r=0", "/d90"}, 6, 9 + 9 - 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform platform;
        auto job = start(platform, c.options);
        const int margin = job->left_margin_dots;
        morvin9::print_page_number(*job, 1);
        EXPECT_BYTES(print_line(ascii_text("(1)"), c.mode, c.margin), sent(*job, platform));
        EXPECT_EQ(job->left_margin_dots, margin);
    }
}

TEST(PageLoop, PageNumberCentredUnderTheText) {
    testing_support::FakePlatform platform;
    auto job = start(platform, {"/q"});
    job->dot_column = 0;
    morvin9::draw_character(*job, 0xB0, 0xA1);  // left over from a page break
    job->dot_column = 0;
    morvin9::print_page_number(*job, 12);
    EXPECT_BYTES(print_line(ascii_text("(12)"), 1, 480, 2), sent(*job, platform));
    EXPECT_EQ(job->left_margin_dots, 60);
}

}  // namespace
}  // namespace morvin9_test
