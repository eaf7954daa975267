// The built morvin24 run as a process, as a user would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "byte_compare.h"
#include "job_model.h"
#include "run_program.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"

namespace {

using namespace morvin24_test;
using testing_support::ProgramOutcome;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;
using testing_support::write_bytes;

void write_synthetic_fonts(const TempDir& folder) {
    write_bytes(folder.file("ziku24.1"), testing_support::synthetic_ziku24_1());
    write_bytes(folder.file("ziku24.2"), testing_support::synthetic_ziku24_2());
}

TEST(Morvin24Program, PrintsToTheFileThatPrnNames) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "Ab\xB0\xA1\r\n\xD8\xA1");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, work.file("printer.out"));
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_BYTES(line(Columns().text("Ab").hanzi(0xB0, 0xA1)) + line(Columns().hanzi(0xD8, 0xA1)) + form_feed() +
                     closing(),
                 o.printer);
    EXPECT_EQ(o.console.rfind("\nMorvin 1.1, 24-pin print utility\n", 0), 0u) << o.console;
}

TEST(Morvin24Program, WithoutPrnPrintsToTheTextFilesPrnFile) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "A");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, std::nullopt);
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_BYTES(line(Columns().text("A")) + form_feed() + closing(), read_bytes(work.file("letter.prn")));
}

TEST(Morvin24Program, RefusalSendsNothing) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "A");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/ln=0", "letter.txt"}, work.file("printer.out"));
    EXPECT_EQ(o.status, 255);
    EXPECT_NE(o.console.find("page length must be at least 1\n"), std::string::npos) << o.console;
    EXPECT_FALSE(o.printer_opened);
}

#ifdef MORVIN24_DEFAULT_FONTS
// The fonts the build makes, found in the program's own directory.
TEST(Morvin24Program, DefaultFontsBesideTheProgram) {
    TempDir work;
    write_bytes(work.file("letter.txt"), "A\xD6\xD0\n");  // A and a level-1 hanzi
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, work.file("printer.out"));
    ASSERT_EQ(o.status, 0) << o.console;
    const std::string& out = o.printer;
    const int columns = 90 + 18 + 24;
    const std::string header{0x1B, 0x2A, 39, static_cast<char>(columns % 256), static_cast<char>(columns / 256)};
    ASSERT_GE(out.size(), header.size() + 270 + 126);
    EXPECT_BYTES(header, out.substr(0, header.size()));
    EXPECT_EQ(out.substr(header.size(), 270), std::string(270, '\0'));
    const std::string a = out.substr(header.size() + 270, 54);
    const std::string hanzi = out.substr(header.size() + 270 + 54, 72);
    EXPECT_NE(a, std::string(54, '\0')) << "A has no dots";
    EXPECT_NE(hanzi, std::string(72, '\0')) << "the hanzi has no dots";
    EXPECT_EQ(out.substr(header.size() + 270 + 126), feed(24) + feed(24) + line(Columns()) + form_feed() + closing());
}

TEST(Morvin24Program, PrintsTheBundledSample) {
    TempDir work;
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {MORVIN24_SAMPLE}, work.file("sample.prn"));
    ASSERT_EQ(o.status, 0) << o.console;
    const std::string& out = o.printer;
    ASSERT_GT(out.size(), 5u);
    EXPECT_EQ(out.substr(0, 3), std::string("\x1B\x2A\x27"));
    EXPECT_EQ(out.substr(out.size() - 4), form_feed() + closing());
}
#endif

/*
 * Esc pressed on a real terminal: the job stops with 255, the lines sent so
 * far reach the printer, and the terminal has its echo and line editing
 * back. The printer is a pipe whose reader starts late, so the job is
 * still running when Esc arrives.
 */
TEST(Morvin24Program, EscOnATerminalStopsAndRestoresIt) {
    TempDir work;
    write_synthetic_fonts(work);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "A\n";
    write_bytes(work.file("letter.txt"), text);

    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    struct termios before {};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ASSERT_TRUE((before.c_lflag & ICANON) && (before.c_lflag & ECHO));

    const testing_support::ProgramLaunch launch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"},
                                                "|sleep 1; cat >printer.out");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        if (::login_tty(slave) != 0) ::_exit(126);
        launch.exec();
    }
    ASSERT_GT(pid, 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char drain[4096];

    // The first keyboard poll turns line editing off; press Esc then.
    bool polled = false;
    for (int i = 0; i < 1000 && !polled; ++i) {
        while (::read(master, drain, sizeof drain) > 0) {
        }
        struct termios now {};
        polled = ::tcgetattr(slave, &now) == 0 && !(now.c_lflag & ICANON);
        if (!polled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(polled) << "the program never polled the keyboard";
    const char esc = 27;
    EXPECT_EQ(::write(master, &esc, 1), 1);

    const int status = testing_support::wait_for_exit(pid, [&] {
        while (::read(master, drain, sizeof drain) > 0) {
        }
    });
    EXPECT_EQ(status, 255);

    struct termios after {};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON) << "line editing not restored";
    EXPECT_TRUE(after.c_lflag & ECHO) << "echo not restored";
    ::close(master);
    ::close(slave);

    // What was sent before the stop reached the printer: the job's stream
    // up to the end of a line or a page, and not the whole of it.
    const std::string one_line = line(Columns().text("A"));
    std::string job;
    for (int i = 1; i <= 3000; ++i) job += one_line + (i % 36 == 0 ? form_feed() : "");
    const std::string out = read_bytes(work.file("printer.out"));
    ASSERT_GT(out.size(), 0u);
    EXPECT_LT(out.size(), job.size());
    EXPECT_TRUE(job.compare(0, out.size(), out) == 0) << "not the start of the job's stream";
    const bool ends_a_line = out.size() >= one_line.size() && out.substr(out.size() - one_line.size()) == one_line;
    EXPECT_TRUE(ends_a_line || out.back() == form_feed()[0]) << "stopped inside a line";
}

}  // namespace
