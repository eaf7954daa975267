// Whole printer streams of morvin24 jobs, case by case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "job.h"
#include "morvin24_test_support.h"
#include "synthetic_fonts.h"

namespace {

using namespace morvin24_test;
using C = Columns;

// One expected printer stream per case; name goes into the failure trace and options come before
// the text file's name.
struct StreamCase {
    const char* name;
    std::vector<std::string> options;
    std::string text;
    std::string expected;
};

// The command words, as the text holds them.
const std::string page_break_word = "\xB7\xD6\xD2\xB3";
const std::string align_left_word = "\xD7\xF3\xC6\xEB";
// The five words ending in '=' take a number after them; page_break_word and align_left_word stand
// alone.
const std::string separation_word = "\xD0\xD0\xBE\xE0=";
const std::string page_number_word = "\xD2\xB3\xCA\xFD=";
const std::string size_word = "\xD7\xD6\xBA\xC5=";
const std::string left_margin_word = "\xD7\xF3\xBF\xD5=";
const std::string right_margin_word = "\xD3\xD2\xBF\xD5=";

// Every embedded command sits between two backslashes.
std::string command(const std::string& body) { return "\\" + body + "\\"; }
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// Every /np job in these cases ends this way: a form feed then the closing command, with no fill
// and no page number.
std::string end_np() { return form_feed() + closing(); }

// Settings that keep lines short: no margins, 10 cells (180 dot columns).
const std::vector<std::string> narrow = {"/w=10", "/lf=0", "/r=0", "/np"};
const std::vector<std::string> no_numbers = {"/np"};

// The printed form of a rejected command: backslash, word, argument, backslash.
C printed(const std::string& word_pairs, const std::string& tail) {
    C c;
    c.text("\\");
    // The loop takes bytes two at a time and stops before a lone last byte, so a five-byte word
    // ending in '=' draws two pairs and leaves the '=' out, which is why the tails passed in start
    // with "=".
    for (std::size_t i = 0; i + 1 < word_pairs.size(); i += 2)
        c.hanzi(static_cast<unsigned char>(word_pairs[i]), static_cast<unsigned char>(word_pairs[i + 1]));
    return c.text(tail + "\\");
}

// Pairs share lead 0xB0 with consecutive trail bytes; 55 from 0xA1 runs up to trail 0xD7.
std::string hanzi_run(int first_trail, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += {'\xB0', static_cast<char>(first_trail + i)};
    return s;
}
// The columns hanzi_run(first_trail, count) should print as, pair for pair.
C hanzi_columns(int first_trail, int count) {
    C c;
    for (int i = 0; i < count; ++i) c.hanzi(0xB0, first_trail + i);
    return c;
}

// The default layout numbers its pages, so the last page is filled down to its foot before the
// number.
std::vector<StreamCase> default_job_cases() {
    std::vector<StreamCase> cases;
    // A normal line takes 48/180 inch, a 24-dot band plus 24 of separation; the text line and the
    // empty line after its line end leave 1728 - 96 to fill. The full-width A prints with the same
    // columns as ASCII "A".
    cases.push_back({"mixed line: ASCII, both font files, full-width A", {},
                     "Ab \xB0\xA1\xD8\xA1\xA3\xC1\n",
                     line(C().text("Ab ").hanzi(0xB0, 0xA1).hanzi(0xD8, 0xA1).text("A")) + line(C()) +
                         numbered_foot(1, 1728 - 96) + closing()});
    cases.push_back({"empty file: one empty line, the foot, the closing command", {}, "",
                     line(C()) + numbered_foot(1, 1728 - 48) + closing()});
    // 36 lines of 48 fill 1728 exactly, so page 1's fill is zero, and the empty line after the
    // last line end begins page 2.
    cases.push_back({"36 lines fill a page; the unread end makes a page of its own", {}, repeat("A\n", 36),
                     repeat(line(C().text("A")), 36) + numbered_foot(1, 0) + line(C()) +
                         numbered_foot(2, 1728 - 48) + closing()});
    cases.push_back({"/np: no fill and no number", no_numbers, "A\n",
                     line(C().text("A")) + line(C()) + end_np()});
    // 54 hanzi fit on a default line; the 55th begins the second line.
    cases.push_back({"55 hanzi: the 55th starts the next line", no_numbers, hanzi_run(0xA1, 55),
                     line(hanzi_columns(0xA1, 54)) + line(hanzi_columns(0xA1 + 54, 1)) + end_np()});
    cases.push_back({"/ls=0: no separation", {"/np", "/ls=0"}, "A",
                     line(C().text("A"), 90, 0) + end_np()});
    // A separation unit is 12/180 inch, so 22 gives 264, over one byte's 255, sent as 180 then 84.
    cases.push_back({"/ls=22: a separation over 255 is fed in steps", {"/np", "/ls=22"}, "A",
                     band(39, 90, C().text("A").bytes()) + feed(180) + feed(84) + end_np()});
    // One line per page puts a form feed between the lines, each line still followed by its
    // separation.
    cases.push_back({"/ln=1: every page holds one line", {"/np", "/ln=1"}, "A\nB",
                     line(C().text("A")) + form_feed() + line(C().text("B")) + end_np()});
    return cases;
}

// A page break ends the page at once; on a page with nothing printed yet its foot fills the whole
// 1728.
std::vector<StreamCase> page_break_cases() {
    std::vector<StreamCase> cases;
    const std::string brk = command(page_break_word);
    cases.push_back({"page break first on a line", {}, brk + "B\n",
                     numbered_foot(1, 1728) + line(C().text("B")) + line(C()) + numbered_foot(2, 1728 - 96) +
                         closing()});
    // The "A" read before the break on the same line is never printed.
    cases.push_back({"page break mid-line drops the text before it", {}, "A" + brk + "B\n",
                     numbered_foot(1, 1728) + line(C().text("B")) + line(C()) + numbered_foot(2, 1728 - 96) +
                         closing()});
    // The break's own line ending begins page 2 with an empty line before "B".
    cases.push_back({"page break last on a line leaves an empty first line", {}, "A\n" + brk + "\nB",
                     line(C().text("A")) + numbered_foot(1, 1728 - 48) + line(C()) + line(C().text("B")) +
                         numbered_foot(2, 1728 - 96) + closing()});
    return cases;
}

std::vector<StreamCase> embedded_command_cases() {
    std::vector<StreamCase> cases;
    const std::string brk = command(page_break_word);
    // Units of 12 make 5 a separation of 60, and the line holding the command already uses it.
    cases.push_back({"line separation from the feed after the current line", no_numbers,
                     "A" + command(separation_word + "5") + "B\nC\n",
                     line(C().text("AB"), 90, 60) + line(C().text("C"), 90, 60) + line(C(), 90, 60) + end_np()});
    // 12 units give 144 and 3 give 36, each from the line holding the command.
    cases.push_back({"line separation 12 then 3", no_numbers,
                     command(separation_word + "12") + "A\n" + command(separation_word + "3") + "B\n",
                     line(C().text("A"), 90, 144) + line(C().text("B"), 90, 36) + line(C(), 90, 36) + end_np()});
    // 30 units give 360, sent as two steps of 180.
    cases.push_back({"line separation 30 is fed in one-inch steps", no_numbers, command(separation_word + "30") + "A",
                     band(39, 90, C().text("A").bytes()) + feed(180) + feed(180) + end_np()});
    // A rejected command prints whole, backslashes and word included, by way of printed().
    cases.push_back({"line separation without a number is text", no_numbers, command(separation_word) + "\n",
                     line(printed(separation_word, "=")) + line(C()) + end_np()});
    cases.push_back({"negative line separation is text", no_numbers, command(separation_word + "-1") + "\n",
                     line(printed(separation_word, "=-1")) + line(C()) + end_np()});
    cases.push_back({"line separation beyond 16 bits is text", no_numbers, command(separation_word + "40000") + "\n",
                     line(printed(separation_word, "=40000")) + line(C()) + end_np()});
    // Numbering goes on from the set value, so the next page shows 8.
    cases.push_back({"page number 7, then 8", {}, command(page_number_word + "7") + "A\n" + brk + "B",
                     line(C().text("A")) + numbered_foot(7, 1728 - 48) + line(C().text("B")) +
                         numbered_foot(8, 1728 - 48) + closing()});
    // The foot takes a 64-bit number, so 32768 is expected after 32767.
    cases.push_back({"page numbers count on past 32767", {}, command(page_number_word + "32767") + "A\n" + brk + "B",
                     line(C().text("A")) + numbered_foot(32767, 1728 - 48) + line(C().text("B")) +
                         numbered_foot(32768, 1728 - 48) + closing()});
    // With numbering off the job ends as under /np, with no fill and no number.
    cases.push_back({"negative page number turns numbering off", {}, command(page_number_word + "-1") + "A\n",
                     line(C().text("A")) + line(C()) + end_np()});
    // A large line takes 72/180 inch, two 24-dot bands plus 24 of separation, so two of them leave
    // 1728 - 144 to fill.
    cases.push_back({"size 1: two bands at 120 dpi, every dot doubled", {},
                     command(size_word + "1") + "A\xB0\xA1\n",
                     large_line(C().text("A").hanzi(0xB0, 0xA1)) + large_line(C()) + numbered_foot(1, 1728 - 144) +
                         closing()});
    // Page of 96/180 inch: after one large line (72) a normal line would
    // still be begun (72 <= 96 - 24), a large one not (72 > 96 - 48).
    cases.push_back({"a large line is begun only when its 48 dots fit on the page", {"/np", "/ln=4"},
                     command(size_word + "1") + "A\nB\n",
                     large_line(C().text("A")) + form_feed() + large_line(C().text("B")) + form_feed() +
                         large_line(C()) + end_np()});
    // Only sizes 0 and 1 are accepted here; 2 prints as text.
    cases.push_back({"size 2 is text", no_numbers, command(size_word + "2") + "\n",
                     line(printed(size_word, "=2")) + line(C()) + end_np()});
    // On a one-line page the large size is refused and the command prints; the empty line after it
    // goes onto its own page.
    cases.push_back({"size 1 on a page too short for it is text", {"/np", "/ln=1"}, command(size_word + "1") + "\n",
                     line(printed(size_word, "=1")) + form_feed() + line(C()) + end_np()});
    // Two blank columns carry the line from the end of "AB" to dot 126, seven cells of 18 counted
    // from the paper's edge with the default margin of 90, and 126 becomes the left margin from
    // the next line on.
    cases.push_back({"align left: next cell, then the margin from the next line on", no_numbers,
                     "AB" + command(align_left_word) + "CD\nEF\n",
                     line(C().text("AB").blank(2).text("CD")) + line(C().text("EF"), 126) + line(C(), 126) +
                         end_np()});
    // From the margin of 90, "AAAAA" ends at 180, already on a cell boundary, so no blanks are
    // added and 180 becomes the margin.
    cases.push_back({"align left on a cell boundary stays", no_numbers, "AAAAA" + command(align_left_word) + "B\nC",
                     line(C().text("AAAAAB")) + line(C().text("C"), 180) + end_np()});
    // On a ten-cell line nine A's leave no cell to align to, so the command prints as text and
    // wraps: the first backslash ends line one, the word and the closing backslash start line two.
    cases.push_back({"align left that leaves no room is text", narrow,
                     "AAAAAAAAA" + command(align_left_word) + "\n",
                     line(C().text("AAAAAAAAA\\"), 0) + line(C().hanzi(0xD7, 0xF3).hanzi(0xC6, 0xEB).text("\\"), 0) +
                         line(C(), 0) + end_np()});
    // At the start of a line the margin takes effect on that same line.
    cases.push_back({"left margin at the start of a line applies to it", no_numbers,
                     command(left_margin_word + "0") + "A\n", line(C().text("A"), 0) + line(C(), 0) + end_np()});
    cases.push_back({"left margin mid-line applies from the next line", no_numbers,
                     "A" + command(left_margin_word + "0") + "B\nC", line(C().text("AB")) + line(C().text("C"), 0) +
                         end_np()});
    cases.push_back({"negative left margin is text", no_numbers, command(left_margin_word + "-1") + "\n",
                     line(printed(left_margin_word, "=-1")) + line(C()) + end_np()});
    // A margin that would leave one cell is rejected.
    cases.push_back({"left margin leaving one cell is text", no_numbers, command(left_margin_word + "77") + "\n",
                     line(printed(left_margin_word, "=77")) + line(C()) + end_np()});
    // A right margin of 5 leaves 5 cells of 18, 90 dots: three 24-dot hanzi (72) fit and a fourth
    // (96) would not, starting with the line the command is on.
    cases.push_back({"right margin narrows the current line", narrow, command(right_margin_word + "5") + hanzi_run(0xA1, 4),
                     line(hanzi_columns(0xA1, 3), 0) + line(hanzi_columns(0xA4, 1), 0) + end_np()});
    cases.push_back({"right margin leaving one cell is text", narrow, command(right_margin_word + "9") + "\n",
                     line(printed(right_margin_word, "=9"), 0) + line(C(), 0) + end_np()});
    cases.push_back({"unknown word is text", no_numbers, "\\abc\\\n", line(C().text("\\abc\\")) + line(C()) + end_np()});
    cases.push_back({"backslash without a closing one is text", no_numbers, "A\\B",
                     line(C().text("A\\B")) + end_np()});
    // The word's four bytes and 19 x's make 23 bytes between the backslashes, still read as a page
    // break with its trailing bytes dropped.
    cases.push_back({"23 bytes between backslashes are a command", no_numbers,
                     command(page_break_word + repeat("x", 19)) + "A",
                     form_feed() + line(C().text("A")) + end_np()});
    // One byte more, 24, and the whole run prints as text.
    cases.push_back({"24 bytes between backslashes are text", no_numbers,
                     command(page_break_word + repeat("x", 20)) + "\n",
                     line(C().text("\\").hanzi(0xB7, 0xD6).hanzi(0xD2, 0xB3).text(repeat("x", 20) + "\\")) +
                         line(C()) + end_np()});
    // With /ni the page break word prints as text.
    cases.push_back({"/ni: commands are text", {"/np", "/ni"}, brk + "\n",
                     line(C().text("\\").hanzi(0xB7, 0xD6).hanzi(0xD2, 0xB3).text("\\")) + line(C()) + end_np()});
    return cases;
}

// The narrow layout gives 180 dot columns with a zero margin.
std::vector<StreamCase> word_wrap_cases() {
    std::vector<StreamCase> cases;
    // The space stays on the first line and the word that follows moves whole.
    cases.push_back({"a word that does not fit moves whole", narrow, "aaaa bbbbbbbb\n",
                     line(C().text("aaaa "), 0) + line(C().text("bbbbbbbb"), 0) + line(C(), 0) + end_np()});
    // Five hanzi take 120 of the 180 columns; "abc," still fits and "def" moves as one word.
    cases.push_back({"abc,def near the end: comma tested alone, def moves", narrow, hanzi_run(0xA1, 5) + "abc,def\n",
                     line(hanzi_columns(0xA1, 5).text("abc,"), 0) + line(C().text("def"), 0) + line(C(), 0) +
                         end_np()});
    // Ten A's fill all 180 columns, so the line end after them starts an empty line before "B".
    cases.push_back({"a line filled exactly leaves its line feed to the next line", narrow, "AAAAAAAAAA\nB\n",
                     line(C().text("AAAAAAAAAA"), 0) + line(C(), 0) + line(C().text("B"), 0) + line(C(), 0) +
                         end_np()});
    // A run of 71 letters is measured 51 at a time: the first 51 i's fit after the space and the
    // 20 m's begin the next line.
    cases.push_back({"a word longer than 51 characters is measured in pieces", {"/w=60", "/lf=0", "/r=0", "/np"},
                     hanzi_run(0xA1, 20) + " " + repeat("i", 51) + repeat("m", 20) + "\n",
                     line(hanzi_columns(0xA1, 20).text(" " + repeat("i", 51)), 0) + line(C().text(repeat("m", 20)), 0) +
                         line(C(), 0) + end_np()});
    // 45 i's split into lines of 20, 20 and 5.
    cases.push_back({"a word wider than the line breaks where the line is full", narrow, repeat("i", 45) + "\n",
                     line(C().text(repeat("i", 20)), 0) + line(C().text(repeat("i", 20)), 0) +
                         line(C().text(repeat("i", 5)), 0) + line(C(), 0) + end_np()});
    // Stops are counted from the line's first column, here with a zero margin.
    cases.push_back({"tab stops every 48 columns", narrow, "\tA\t\tB\n",
                     line(C().text("\tA\t\tB"), 0) + line(C(), 0) + end_np()});
    // After nine A's (162 columns) the tab runs on to 192, past 180, and stays on the line; the
    // line end then gives an empty line, as for a line filled exactly.
    cases.push_back({"a tab may run past the end of the line", narrow, "AAAAAAAAA\t\n",
                     line(C().text("AAAAAAAAA\t"), 0) + line(C(), 0) + line(C(), 0) + end_np()});
    cases.push_back({"a tab past the widest line is sent blank", {"/w=132", "/lf=0", "/r=0", "/np"},
                     repeat("A", 131) + "\t",
                     line(C().text(repeat("A", 131) + "\t"), 0) + line(C(), 0) + end_np()});
    return cases;
}

std::vector<StreamCase> no_glyph_cases() {
    std::vector<StreamCase> cases;
    // Read as GB2312: row 8 (from ziku24.ext), a trail byte below 0xA1, a
    // control byte, 0x7F, 0x80, a lead byte past the last row, and a lead
    // byte at the end.
    std::vector<std::string> gb2312 = narrow;
    gb2312.push_back("/enc=gb2312");
    // Traced: the row 8 pair prints from the extension font, 0xB0 0x41 is one substitute, the
    // control byte, 0x7F and 0x80 each print 12 blank columns like a space, the pair past the last
    // row is a substitute, X prints, and the lone 0xB0 at the end is a third substitute.
    cases.push_back({"characters without a record", gb2312,
                     "\xA8\xA1\xB0\x41\x01\x7F\x80\xF8\xA1" "X\xB0",
                     line(C().extension(0x0101).substitute().blank(12).blank(12).blank(12).substitute().text("X")
                              .substitute(),
                          0) +
                         end_np()});
    // A lead byte only GBK has (0x81 to 0xA0) is one substitute, with its
    // second byte when it has one; a line end after it stays.
    cases.push_back({"GBK-only lead bytes in GB2312 text", gb2312, "\x81\x40" "A\xA0\nB\x90",
                     line(C().substitute().text("A").substitute(), 0) + line(C().text("B").substitute(), 0) +
                         end_np()});
    // Without /enc this text is read as GB2312, and a trail byte of 0xFF gets the substitute.
    cases.push_back({"a trail byte 0xFF is no glyph", narrow, "\xB0\xFF\n",
                     line(C().substitute(), 0) + line(C(), 0) + end_np()});
    return cases;
}

// Each case runs with JobInput's defaults for keys, fonts and printer; status 0 and the exact
// printer stream are both checked.
void check(const std::vector<StreamCase>& cases) {
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobResult result = run_job({c.options, c.text});
        EXPECT_EQ(result.status, 0);
        EXPECT_BYTES(c.expected, result.printer);
    }
}

// Each group runs under its own test, so a failure names its group as well as its case.
TEST(PageLoop, DefaultJob) { check(default_job_cases()); }
TEST(PageLoop, PageBreaks) { check(page_break_cases()); }
TEST(PageLoop, EmbeddedCommands) { check(embedded_command_cases()); }
TEST(PageLoop, WordWrap) { check(word_wrap_cases()); }
TEST(PageLoop, CharactersWithoutGlyph) { check(no_glyph_cases()); }

// Only the notices on standard error are compared here, not the printer stream.
TEST(PageLoop, SubstitutesAreCountedByLine) {
    const std::string read_as_gb2312 =
        "; the text was read as GB2312: if it is in another encoding, name it with /enc=\n";
    struct {
        const char* name;
        bool extension_font;
        std::string text;
        std::string notices;
    } cases[] = {
        {"every character drawn: no notice", true, "A\xA8\xA1\n", ""},
        {"one substitute", true, "A\n\xB0\xFF\n",
         "1 character had no glyph and was printed as a hollow box, on line 2" + read_as_gb2312},
        {"UTF-8 needs no word on the encoding", true, "A\n\xF0\x9F\x98\x80\n",
         "1 character had no glyph and was printed as a hollow box, on line 2\n"},
        {"lines named once each, five at most", true, "\xF8\xA1\xF8\xA1\n\n\xF8\xA1\n\xF8\xA1\n\xF8\xA1\n\xF8\xA1\n\xF8\xA1\n",
         "7 characters had no glyph and were printed as hollow boxes, on lines 1, 3, 4, 5, 6 and maybe more" +
             read_as_gb2312},
        {"the missing font is named, in each place looked in", false, "\xA8\xA1",
         "1 character had no glyph and was printed as a hollow box, on line 1; the font file " +
             synthetic_font_directory(false) + "/ziku24.ext is missing, and so is " +
             std::filesystem::path(synthetic_font_directory(false)).parent_path().string() +
             "/share/morvin/ziku24.ext" + read_as_gb2312},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobInput input{narrow, c.text};
        input.extension_font = c.extension_font;
        JobResult result = run_job(input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.notices, c.notices);
    }
}

// Without ziku24.mono, /mono still prints ASCII, from the middle 12 columns
// of its proportional glyphs, and the end of the job names the missing file.
TEST(PageLoop, FixedPitchWithoutItsFontSaysSo) {
    testing_support::FakePlatform platform;
    // The program lives in the platform's current directory with only ziku24.1 and ziku24.2 beside
    // it, so no ziku24.mono is found.
    platform.program = platform.current_directory.file("morvin24");
    platform.write_file("ziku24.1", testing_support::synthetic_ziku24_1());
    platform.write_file("ziku24.2", testing_support::synthetic_ziku24_2());
    platform.write_file("text.txt", "AB\n");
    ASSERT_EQ(morvin24::run(platform, {"morvin24", "/mono", "/np", "text.txt"}), 0);
    EXPECT_FALSE(platform.printer.empty());
    // rfind from position 0 can only match at the start, so this checks that the notices begin
    // with this text.
    EXPECT_EQ(platform.reports.rfind("one-column characters were printed from stand-in glyphs: the font file "
                                     "ziku24.mono is missing",
                                     0),
              0u)
        << platform.reports;
    // A missing mono font is not put down to the encoding, so no /enc= hint follows.
    EXPECT_EQ(platform.reports.find("/enc="), std::string::npos) << platform.reports;
}

TEST(PageLoop, EscStopsBeforeTheLineIsSent) {
    struct {
        const char* name;
        int esc_at_poll;
        std::string expected;
    } cases[] = {
        {"Esc at the first line: nothing sent", 1, ""},
        {"Esc at the second line: the first line and its separation", 2, line(C().text("A"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobInput input{{"/np"}, "A\nB\n"};
        input.esc_at_poll = c.esc_at_poll;
        JobResult result = run_job(input);
        // Status 255 marks a job stopped by Esc.
        EXPECT_EQ(result.status, 255);
        EXPECT_BYTES(c.expected, result.printer);
        // One key poll comes before each line is sent, so the poll count equals the poll where Esc
        // came.
        EXPECT_EQ(result.key_polls, c.esc_at_poll);
    }
}

TEST(PageLoop, OtherKeysAreDropped) {
    JobInput input{{"/np"}, "A\n"};
    input.other_key_at_poll = 1;
    JobResult result = run_job(input);
    EXPECT_EQ(result.status, 0);
    // The 'x' press leaves the stream exactly as in a job with no key pressed.
    EXPECT_BYTES(line(C().text("A")) + line(C()) + end_np(), result.printer);
}

// One line to a page here. The total is known once the text has ended.
TEST(PageLoop, ProgressOnEachPageAndWhereEscStopped) {
    using Lines = std::vector<std::string>;
    struct {
        const char* name;
        int esc_at_poll;
        bool printer_broken;
        int status;
        Lines shown;
        Lines ended;
    } cases[] = {
        {"to the end", 0, false, 0, {"page 1", "page 2", "page 3", "page 3 of 3"}, {}},
        {"Esc on the second page", 2, false, 255, {"page 1", "page 2"}, {"stopped by Esc on page 2"}},
        {"a printer fault is no Esc", 0, true, 255, {"page 1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobInput input{{"/np", "/ln=2"}, "A\nB\nC"};
        input.esc_at_poll = c.esc_at_poll;
        input.printer_broken = c.printer_broken;
        JobResult result = run_job(input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.progress_shown, c.shown);
        EXPECT_EQ(result.progress_ended, c.ended);
    }
}

}  // namespace

namespace {

// UTF-8 text, and GBK and GB18030 named with /enc=.
std::vector<StreamCase> encoding_cases() {
    // Same as narrow, with UTF-8 named explicitly.
    const std::vector<std::string> narrow_utf8 = {"/w=10", "/lf=0", "/r=0", "/np", "/enc=utf8"};
    std::vector<StreamCase> cases;
    // Without /enc this text is taken as UTF-8, and a character outside GB2312 prints from
    // ziku24.ext.
    cases.push_back({"a Traditional form from ziku24.ext", narrow, "A\xE9\xAB\x94",
                     line(C().text("A").extension(0x9AD4), 0) + end_np()});
    cases.push_back({"GBK named: a GBK addition and a GB2312 pair", {"/w=10", "/lf=0", "/r=0", "/np", "/enc=gbk"},
                     "\x81\x40\xB0\xA1", line(C().extension(0x4E02).hanzi(0xB0, 0xA1), 0) + end_np()});
    cases.push_back({"an emoji prints the substitute", narrow, "\xF0\x9F\x98\x80" "A",
                     line(C().substitute().text("A"), 0) + end_np()});
    // The cut sequence prints one substitute, and the line end after it still ends the line.
    cases.push_back({"a broken sequence keeps the line end after it", narrow_utf8, "A\xE4\xB8\nB",
                     line(C().text("A").substitute(), 0) + line(C().text("B"), 0) + end_np()});
    // Wide characters take 24 columns: seven take 168 of 180, and the eighth, needing 192, begins
    // the next line.
    cases.push_back({"a wide character that does not fit starts the next line", narrow,
                     "\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94",
                     line(C().extension(0x9AD4).extension(0x9AD4).extension(0x9AD4).extension(0x9AD4).extension(0x9AD4)
                              .extension(0x9AD4).extension(0x9AD4),
                          0) +
                         line(C().extension(0x9AD4), 0) + end_np()});
    return cases;
}

TEST(PageLoop, Encodings) { check(encoding_cases()); }

// A text in UTF-8 prints the bytes of its GB2312 form (or of its GBK form,
// named with /enc=gbk): the embedded commands, word wrap and widths all
// work on the GB2312 codes.
// With ambiguous characters two columns wide ("/aw=2") a UTF-8 text prints
// exactly as its GB2312 form.
TEST(PageLoop, Utf8PrintsAsItsGb2312Form) {
    struct {
        const char* name;
        std::vector<std::string> options;
        std::string utf8, other;
        const char* other_encoding;
    } cases[] = {
        {"page break", {"/np"}, "A\\\xE5\x88\x86\xE9\xA1\xB5\\B", "A\\\xB7\xD6\xD2\xB3\\B", "/enc=gb2312"},
        {"size 1 and back", {}, "\\\xE5\xAD\x97\xE5\x8F\xB7=1\\\xE4\xB8\xAD\n\\\xE5\xAD\x97\xE5\x8F\xB7=0\\A",
         "\\\xD7\xD6\xBA\xC5=1\\\xD6\xD0\n\\\xD7\xD6\xBA\xC5=0\\A", "/enc=gb2312"},
        {"line separation, left align, right margin", narrow,
         "\\\xE8\xA1\x8C\xE8\xB7\x9D=5\\ab\\\xE5\xB7\xA6\xE9\xBD\x90\\cd \\\xE5\x8F\xB3\xE7\xA9\xBA=3\\ef gh ij",
         "\\\xD0\xD0\xBE\xE0=5\\ab\\\xD7\xF3\xC6\xEB\\cd \\\xD3\xD2\xBF\xD5=3\\ef gh ij", "/enc=gb2312"},
        {"wide characters after a command's number, as in GBK", narrow,
         "\\\xE5\xAD\x97\xE5\x8F\xB7=1\xE9\xAB\x94\xE9\xAB\x94\\A",
         "\\\xD7\xD6\xBA\xC5=1\xF3\x77\xF3\x77\\A", "/enc=gbk"},
        {"a command made too long by wide characters is printed, as in GBK", narrow,
         "\\\xE5\xAD\x97\xE5\x8F\xB7=1" + std::string("\xE9\xAB\x94") + "\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94"
             "\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\xE9\xAB\x94\\",
         "\\\xD7\xD6\xBA\xC5=1\xF3\x77\xF3\x77\xF3\x77\xF3\x77\xF3\x77\xF3\x77\xF3\x77\xF3\x77\xF3\x77\\", "/enc=gbk"},
        {"word wrap over pairs, ideographic space and middle dot", narrow,
         "\xE4\xB8\xAD\xE6\x96\x87 words wrap\xE3\x80\x80\xC2\xB7longerword\xE2\x80\x94x",
         "\xD6\xD0\xCE\xC4 words wrap\xA1\xA1\xA1\xA4longerword\xA1\xAAx", "/enc=gb2312"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> utf8_options = c.options;
        // Only the UTF-8 run gets /aw=2; the other run names its encoding, and the two printer
        // streams must match byte for byte.
        utf8_options.push_back("/aw=2");
        JobResult utf8 = run_job({utf8_options, c.utf8});
        EXPECT_EQ(utf8.status, 0);
        std::vector<std::string> other_options = c.options;
        other_options.push_back(c.other_encoding);
        JobResult other = run_job({other_options, c.other});
        EXPECT_BYTES(other.printer, utf8.printer);
    }
}

// Box drawing runs to the cell's edges: a row of horizontal lines is one
// line, and with no separation vertical lines join from line to line; in
// full-width cells ("/aw=2") here.
TEST(PageLoop, BoxDrawingJoins) {
    // /ls=0 leaves no feed between lines, so the bands of successive lines touch.
    const std::vector<std::string> no_gap = {"/w=10", "/lf=0", "/r=0", "/np", "/ls=0", "/aw=2"};
    JobResult row = run_job({no_gap, "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"});
    std::string line_bytes;
    // 72 columns are three 24-column cells with no gap, each column setting only the middle byte's
    // two centre bits.
    for (int x = 0; x < 72; ++x) line_bytes += std::string{'\0', '\x18', '\0'};  // rows 11 and 12
    EXPECT_BYTES(line(C().raw(line_bytes), 0, 0) + end_np(), row.printer);

    JobResult column = run_job({no_gap, "\xE2\x94\x82\n\xE2\x94\x82"});
    std::string cell;
    // Columns 11 and 12 of the cell are set over all 24 rows, so two such cells stacked with no
    // separation form one unbroken line.
    for (int x = 0; x < 24; ++x) cell += x == 11 || x == 12 ? std::string(3, '\xFF') : std::string(3, '\0');
    EXPECT_BYTES(line(C().raw(cell), 0, 0) + line(C().raw(cell), 0, 0) + end_np(), column.printer);
}


// Where a full line ends, /kin keeps a full stop on it (hanging past the
// edge), takes the last character down with a closing mark that may not
// hang or with an opening mark, and keeps a dash pair whole: each prints as
// the same text broken by hand on a line one cell wider. A line of one
// character keeps it. 14 columns of 18 dots hold 10 hanzi.
TEST(PageLoop, ChineseLineBreaking) {
    constexpr int N = 10;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 14 with /kin is compared with width 15, one cell wider, on text broken by hand.
        JobResult with_rules = run_job({{"/np", "/w=14", "/lf=0", "/r=0", "/kin"}, c.text});
        JobResult by_hand = run_job({{"/np", "/w=15", "/lf=0", "/r=0"}, c.broken});
        EXPECT_EQ(with_rules.status, 0);
        EXPECT_BYTES(by_hand.printer, with_rules.printer);
        // The run without /kin must differ, so each case needs the rules to get its result.
        JobResult without_rules = run_job({{"/np", "/w=14", "/lf=0", "/r=0"}, c.text});
        EXPECT_NE(without_rules.printer, with_rules.printer);
    }
    // /w=2 gives 36 dots: the hanzi (24) fits, the hanzi with the closing mark (48) does not, and
    // /kin must print just as the plain break does.
    JobResult narrow = run_job({{"/np", "/w=2", "/lf=0", "/r=0", "/kin"}, hanzi + closing});
    JobResult narrow_without = run_job({{"/np", "/w=2", "/lf=0", "/r=0"}, hanzi + closing});
    EXPECT_EQ(narrow.status, 0);
    EXPECT_BYTES(narrow_without.printer, narrow.printer);
}

}  // namespace
