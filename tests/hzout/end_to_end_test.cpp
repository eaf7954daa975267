// The built hzout program, run as a process with PRN set to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "gb2312.h"
#include "hzout_test_support.h"
#include "run_program.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hzout_test::Bands;
using hzout_test::Expected;
using hzout_test::Layout;
using testing_support::ProgramOutcome;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;
using testing_support::write_bytes;

/// A copy of the built program in a folder of its own.
struct ProgramCopy {
    // Copying the built program into a temporary folder lets a test choose whether a ziku sits
    // beside that copy, without touching the files next to the build.
    ProgramCopy() {
        program = folder.file("hzout");
        fs::copy_file(HZOUT_PROGRAM, program);
    }
    TempDir folder;
    std::string program;
};

// With no arguments the program prints its usage and option list, exits with 255, and never opens
// the printer file that PRN names.
TEST(HzoutProgram, UsageWithoutArguments) {
    TempDir work;
    ProgramOutcome o = run_program(HZOUT_PROGRAM, work.path(), {}, "out.prn");
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.console,
              "usage: hzout [options] <filename>\n"
              "The options are:\n"
              "/ibm\tfor IBM print mode\n"
              "/np\tdo not put page number at bottom of the page\n"
              "/lf=n\tset left margin in number of characters\n"
              "/ll=n\tset line length in number of characters\n"
              "/ln=n\tset number of lines per page\n");
    EXPECT_FALSE(o.printer_opened);
}

// ziku in the current directory is not looked at: only the program's own.
TEST(HzoutProgram, ZikuOnlyNextToTheProgram) {
    // The copy's folder holds no ziku, so the run fails with "ziku not in directory" even though
    // the working directory has one.
    ProgramCopy copy;
    TempDir work;
    write_bytes(work.file("ziku"), testing_support::synthetic_ziku());
    write_bytes(work.file("text.txt"), "A\n");
    ProgramOutcome o = run_program(copy.program, work.path(), {"text.txt"}, "out.prn");
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.console, "ziku not in directory");
    EXPECT_FALSE(o.printer_opened);
}

// Each case fails before printing starts. In the second case the file name comes first, so
// "text.txt" is read as an option. In the third, a line length of 0 is refused by the bound check.
TEST(HzoutProgram, StartFailuresSendNothing) {
    ProgramCopy copy;
    write_bytes(copy.folder.file("ziku"), testing_support::synthetic_ziku());
    TempDir work;
    write_bytes(work.file("text.txt"), "A\n");
    struct Case {
        std::vector<std::string> args;
        std::string console;
    };
    const Case cases[] = {
        {{"missing.txt"}, "\ninput file does not exist."},
        {{"text.txt", "/np"}, "option text.txt does not exist"},
        {{"/ll=0", "text.txt"}, "hzout: line length (/ll=n) must be at least 1\n"},
    };
    // All cases share one program copy and one working directory; SCOPED_TRACE names the arguments
    // of a failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ProgramOutcome o = run_program(copy.program, work.path(), c.args, "out.prn");
        EXPECT_EQ(o.status, 255);
        EXPECT_EQ(o.console, c.console);
        EXPECT_FALSE(o.printer_opened);
    }
}

// A short job with the synthetic font next to a copy of the program.
TEST(HzoutProgram, ShortJobWithSyntheticFont) {
    // Left margin 1 is 18 dots, so 'A' fills dots 18-27 and the pair B0 A1 fills 27-45, and the
    // first line sends 45 columns. On the second line the tab moves from 18 to the stop at 72, and
    // 'B' ends at 81.
    ProgramCopy copy;
    write_bytes(copy.folder.file("ziku"), testing_support::synthetic_ziku());
    TempDir work;
    write_bytes(work.file("text.txt"), "A\xB0\xA1\r\n\tB");
    ProgramOutcome o =
        run_program(copy.program, work.path(), {"/IBM", "/lf=1", "/ll=10", "/ln=3", "text.txt"}, "out.prn");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.console, "");
    // The Layout mirrors the options given: ibm = 1 puts one ESC 2 after each spacing command.
    Layout l;
    l.left_margin = 1;
    l.line_length = 10;
    l.page_length = 3;
    l.ibm = 1;
    Expected e(l);
    e.page_start();
    Bands first(l.width());
    first.ascii(18, 'A');
    first.ziku(27, testing_support::synthetic_record16(658));
    e.line(first, 45);
    Bands second(l.width());
    second.ascii(72, 'B');  // the tab from 18 stops at 72
    e.line(second, 81);
    // Two lines are printed on a page of 3, so the numbered foot pads one line before "(1)".
    e.page_end(2, 1);
    e.job_end();
    EXPECT_BYTES(e.bytes, o.printer);
}

#ifdef HZOUT_DEFAULT_FONTS
// The program where it was built, with the default ziku beside it.
TEST(HzoutProgram, DefaultFontBesideTheProgram) {
    // The expected dots come from the ziku actually installed beside the built program. 237632
    // bytes is the smallest size the program accepts.
    std::string font = read_bytes(fs::path(HZOUT_PROGRAM).parent_path() / "ziku");
    ASSERT_GE(font.size(), 237632u);
    TempDir work;
    write_bytes(work.file("text.txt"), "\xB0\xA1\xD6\xD0 Az\n\xA1\xA3");
    ProgramOutcome o = run_program(HZOUT_PROGRAM, work.path(), {"/np", "text.txt"}, "out.prn");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.console, "");
    // Each glyph is a 32-byte record at glyph_index times 32 in ziku.
    auto record = [&](int lead, int trail) {
        return font.substr(static_cast<std::size_t>(common::glyph_index(lead, trail)) * 32, 32);
    };
    // The default margin of 4 characters is 72 dots. The two pairs fill 72-90 and 90-108, the
    // space takes 108-117, and 'A' and 'z' end at 126 and 135.
    Layout l;
    l.page_numbers = false;
    Expected e(l);
    e.page_start();
    Bands first(l.width());
    first.ziku(72, record(0xB0, 0xA1));
    first.ziku(90, record(0xD6, 0xD0));
    first.ascii(117, 'A');
    first.ascii(126, 'z');
    e.line(first, 135);
    Bands second(l.width());
    second.ziku(72, record(0xA1, 0xA3));
    e.line(second, 90);
    e.page_end(2, 1);
    e.job_end();
    EXPECT_BYTES(e.bytes, o.printer);
    // The default font is a real one: its characters have dots.
    EXPECT_NE(first.upper.substr(72, 36) + first.lower.substr(72, 36), std::string(72, '\0'));
}
#endif

}  // namespace
