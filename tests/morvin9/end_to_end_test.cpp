// The built morvin9 program, run as a process with PRN set to a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gb2312.h"
#include "make_ziku16.h"
#include "run_program.h"
#include "morvin9_test_support.h"
#include "temp_dir.h"
#include "terminal_job.h"

namespace morvin9_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramOutcome;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;
using testing_support::write_bytes;

const std::string banner_end = "please press Esc key.\n";
std::string after_banner(const std::string& console) {
    std::size_t at = console.find(banner_end);
    return at == std::string::npos ? "<no banner>" + console : console.substr(at + banner_end.size());
}

/// The ziku16 columns of a ziku record, with the two blank columns after.
Columns converted_cell(const std::string& ziku, int record) {
    std::string out(32, '\0');
    morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku.data()) + 32 * record,
                            reinterpret_cast<std::uint8_t*>(out.data()));
    Columns c;
    for (int j = 0; j < 16; ++j) {
        c.upper += out[2 * j];
        c.lower += out[2 * j + 1];
    }
    return c + blank(2);
}

/// The whole ziku16 made from a ziku.
std::string converted_font(const std::string& ziku) {
    std::string out(237632, '\0');
    for (std::size_t i = 0; i < 237632; i += 32)
        morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku.data()) + i,
                                reinterpret_cast<std::uint8_t*>(out.data()) + i);
    return out;
}

TEST(Morvin9Program, PrintsFromZiku16InTheCurrentDirectory) {
    TempDir work;
    write_bytes(work.file("ziku16"), testing_support::synthetic_ziku());
    write_bytes(work.file("text"), "\xB0\xA1" "A\r\n\tA");
    ProgramOutcome o = run_program(MORVIN9_PROGRAM, work.path(), {"/q", "/d72", "text"}, "out.prn");
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_EQ(after_banner(o.console), "");
    EXPECT_BYTES(print_line(gb(658) + letter_a(), 5, 35, 2) + feed(24) + print_line(blank(72) + letter_a(), 5, 35, 2) +
                     feed(24) + page_foot(1, 2, 27, 24, 525, 35, 5, 2) + form_feed + closing,
                 o.printer);

    // The same job on the test double gives the same bytes and messages.
    Morvin9 core;
    core.print("\xB0\xA1" "A\r\n\tA", {"/q", "/d72"});
    EXPECT_BYTES(core.platform.printer, o.printer);
    EXPECT_EQ(core.platform.console_text, o.console);
}

TEST(Morvin9Program, PrinterFileNamedAfterTheTextWithoutPrn) {
    TempDir work;
    write_bytes(work.file("ziku16"), testing_support::synthetic_ziku());
    write_bytes(work.file("story.txt"), "A");
    ProgramOutcome o = run_program(MORVIN9_PROGRAM, work.path(), {"/np", "story.txt"}, std::nullopt);
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_BYTES(print_line(letter_a()) + feed(24) + form_feed + closing, read_bytes(work.file("story.prn")));
    const std::string said = "morvin9: printed 1 page to story.prn\n";
    ASSERT_GE(o.console.size(), said.size()) << o.console;
    EXPECT_EQ(o.console.substr(o.console.size() - said.size()), said) << "the last line says where the stream went";
}

TEST(Morvin9Program, RefusedStartsSendNothing) {
    TempDir work;
    write_bytes(work.file("ziku16"), testing_support::synthetic_ziku());
    write_bytes(work.file("text"), "A");
    struct Case {
        std::vector<std::string> args;
        std::string message_start;
    };
    const Case cases[] = {
        {{}, "usage:\tmorvin9 <options> filename\nOptions are:\n"},
        {{"/D60", "text"}, "Options are:\n"},
        {{"/r=78", "text"}, "left margin + right margin exceed paper width\n"},
        {{"/ls=9", "text"}, "morvin9: line separation must be 0 to 8\n"},
        {{"absent"}, "\ninput file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ProgramOutcome o = run_program(MORVIN9_PROGRAM, work.path(), c.args, "out.prn");
        EXPECT_EQ(o.status, 255);
        EXPECT_EQ(after_banner(o.console).rfind(c.message_start, 0), 0u) << o.console;
        EXPECT_FALSE(o.printer_opened);
    }
}

/// True when a folder holds a work file of the making of ziku16.
bool work_file_left(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(morvin9::ziku16_work_name_start, 0) == 0) return true;
    return false;
}

/// A copy of the built program in a folder of its own, next to a ziku, run
/// from another folder that holds no ziku16.
struct ProgramCopy {
    explicit ProgramCopy(const std::string& ziku) {
        program = home.file("morvin9");
        fs::copy_file(MORVIN9_PROGRAM, program);
        write_bytes(home.file("ziku"), ziku);
    }
    TempDir home;
    TempDir work;
    std::string program;
};

/// Makes ziku16 next to the program copy, then prints text with it; returns
/// the printer stream of the second run.
std::string make_then_print(ProgramCopy& copy, const std::string& text) {
    write_bytes(copy.work.file("text"), text);
    ProgramOutcome making = run_program(copy.program, copy.work.path(), {"/np", "text"}, "out.prn");
    EXPECT_EQ(making.status, 255);
    EXPECT_EQ(after_banner(making.console),
              "ziku16 does not exist, I am trying to make it\n\nziku16 is made, try to print again.");
    EXPECT_FALSE(making.printer_opened);
    EXPECT_EQ(fs::file_size(copy.home.file("ziku16")), 237632u);
    EXPECT_FALSE(work_file_left(copy.home.path()));

    ProgramOutcome printing = run_program(copy.program, copy.work.path(), {"/np", "text"}, "out.prn");
    EXPECT_EQ(printing.status, 0) << printing.console;
    EXPECT_EQ(after_banner(printing.console), "");
    return printing.printer;
}

TEST(Morvin9Program, MakesZiku16ThenPrintsWithIt) {
    ProgramCopy copy(testing_support::synthetic_ziku());
    std::string printed = make_then_print(copy, "\xB0\xA1\xF7\xFE");
    const std::string ziku = testing_support::synthetic_ziku();
    EXPECT_BYTES(print_line(converted_cell(ziku, 658) + converted_cell(ziku, 7425)) + feed(24) + form_feed + closing,
                 printed);
}

TEST(Morvin9Program, ShortZikuIsNotConverted) {
    ProgramCopy copy(testing_support::synthetic_ziku().substr(0, 100000));
    write_bytes(copy.work.file("text"), "A");
    ProgramOutcome o = run_program(copy.program, copy.work.path(), {"text"}, "out.prn");
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(after_banner(o.console), "ziku16 does not exist, I am trying to make it\n"
                                       "morvin9: " + copy.home.file("ziku") + " is damaged: shorter than 237632 bytes\n"
                                       "\ncannot make ziku16");
    EXPECT_FALSE(fs::exists(copy.home.file("ziku16")));
    EXPECT_FALSE(work_file_left(copy.home.path()));
}

/*
 * Runs that start together all find ziku16 missing and make it at once.
 * Each makes it whole in a file of its own: every run either made it or
 * found it made meanwhile and printed with it, none fails, and the ziku16
 * left is the whole conversion of ziku.
 */
TEST(Morvin9Program, RunsMakingZiku16AtOnceLeaveAWholeOne) {
    const std::string ziku = testing_support::synthetic_ziku();
    ProgramCopy copy(ziku);
    write_bytes(copy.work.file("text"), "\xB0\xA1");
    std::vector<ProgramOutcome> outcomes(8);
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        runs.emplace_back([&, i] {
            outcomes[i] = run_program(copy.program, copy.work.path(), {"/np", "text"}, "out" + std::to_string(i));
        });
    }
    for (std::thread& t : runs) t.join();
    const std::string making = "ziku16 does not exist, I am trying to make it\n";
    const std::string printed = print_line(converted_cell(ziku, 658)) + feed(24) + form_feed + closing;
    for (const ProgramOutcome& o : outcomes) {
        if (o.status == 255) {
            EXPECT_EQ(after_banner(o.console), making + "\nziku16 is made, try to print again.");
        } else {
            EXPECT_EQ(o.status, 0);
            EXPECT_TRUE(after_banner(o.console) == making || after_banner(o.console) == "") << o.console;
            EXPECT_BYTES(printed, o.printer);
        }
    }
    EXPECT_TRUE(read_bytes(copy.home.file("ziku16")) == converted_font(ziku));
    EXPECT_FALSE(work_file_left(copy.home.path()));
}

// A job started with '&' from an interactive shell prints to its end and
// leaves the terminal's settings alone.
TEST(Morvin9Program, InTheBackgroundPrintsAndLeavesTheTerminalAlone) {
    TempDir work;
    write_bytes(work.file("ziku16"), testing_support::synthetic_ziku());
    write_bytes(work.file("text"), "A");
    testing_support::TerminalJob job(
        testing_support::ProgramLaunch(MORVIN9_PROGRAM, work.path(), {"/np", "text"}, work.file("out.prn")),
        testing_support::TerminalJob::Place::background);
    const int status = job.next_change();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSTOPPED(status) ? "stopped by signal " + std::to_string(WSTOPSIG(status)) : std::to_string(status));
    EXPECT_TRUE(testing_support::is_users_setting(job.settings()));
    EXPECT_BYTES(print_line(letter_a()) + feed(24) + form_feed + closing, read_bytes(work.file("out.prn")));
}

#ifdef MORVIN9_DEFAULT_ZIKU
// The default ziku of the build, copied beside a copy of the program so the
// build's own folder is left as it is.
TEST(Morvin9Program, DefaultFonts) {
    const std::string ziku = read_bytes(MORVIN9_DEFAULT_ZIKU);
    ASSERT_GE(ziku.size(), 237632u);
    ProgramCopy copy(ziku);
    // "汉字" (0xBA 0xBA, 0xD7 0xD6) and "A".
    std::string printed = make_then_print(copy, "\xBA\xBA\xD7\xD6" "A");
    Columns line = converted_cell(ziku, common::glyph_index(0xBA, 0xBA)) +
                   converted_cell(ziku, common::glyph_index(0xD7, 0xD6)) + letter_a();
    EXPECT_NE(line.upper + line.lower, std::string(2 * 45, '\0'));
    EXPECT_BYTES(print_line(line) + feed(24) + form_feed + closing, printed);
}
#endif

// A FIFO named ziku16 in the current directory neither hangs morvin9 nor
// stops it: it is passed over with one line, and the fonts beside the
// program print.
TEST(Morvin9Program, FifoNamedZiku16IsPassedOver) {
    TempDir plain, work;
    for (const TempDir* folder : {&plain, &work}) write_bytes(folder->file("text"), "A\xD6\xD0\n");
    ASSERT_EQ(::mkfifo(work.file("ziku16").c_str(), 0600), 0);
    ProgramOutcome expected = run_program(MORVIN9_PROGRAM, plain.path(), {"text"}, "out.prn");
    ProgramOutcome o = run_program(MORVIN9_PROGRAM, work.path(), {"text"}, "out.prn");
    ASSERT_EQ(expected.status, 0) << expected.console;
    ASSERT_EQ(o.status, 0) << o.console;
    EXPECT_EQ(expected.printer, o.printer);
    EXPECT_NE(o.console.find("morvin9: ziku16 is a FIFO, not a regular file, and is not read\n"), std::string::npos)
        << o.console;
}

}  // namespace
}  // namespace morvin9_test
