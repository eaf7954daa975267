// The built morvin24 run as a process, as a user would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "byte_compare.h"
#include "morvin24_test_support.h"
#include "run_program.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"
#include "terminal_job.h"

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
    EXPECT_EQ(o.console.find("printed"), std::string::npos) << "PRN chose the destination: nothing said";
}

TEST(Morvin24Program, WithoutPrnPrintsToTheTextFilesPrnFile) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "A");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, std::nullopt);
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_BYTES(line(Columns().text("A")) + form_feed() + closing(), read_bytes(work.file("letter.prn")));
    const std::string said = "morvin24: printed 1 page to letter.prn\n";
    ASSERT_GE(o.console.size(), said.size()) << o.console;
    EXPECT_EQ(o.console.substr(o.console.size() - said.size()), said) << "the last line says where the stream went";
}

// A check the program adds is a line of its own on standard error; the
// program's own messages stay on standard output.
TEST(Morvin24Program, RefusalSendsNothing) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "A");
    testing_support::ProgramStreams apart;
    apart.output_apart = true;
    ProgramOutcome o =
        run_program(MORVIN24_PROGRAM, work.path(), {"/ln=0", "letter.txt"}, work.file("printer.out"), apart);
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.console, "morvin24: page length must be at least 1\n");
    EXPECT_EQ(o.standard_output.find("page length"), std::string::npos) << o.standard_output;
    EXPECT_FALSE(o.printer_opened);

    o = run_program(MORVIN24_PROGRAM, work.path(), {"/x", "letter.txt"}, work.file("printer.out"), apart);
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.console, "");
    EXPECT_NE(o.standard_output.find("check your options!\n"), std::string::npos) << o.standard_output;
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

using testing_support::is_users_setting;
using testing_support::ProgramLaunch;
using testing_support::TerminalJob;

/// True once the job has turned line editing off for its keyboard.
bool keyboard_taken(const struct termios& t) { return !(t.c_lflag & ICANON); }

/// A text of many one-letter lines: far more than the tests let through.
std::string long_text() {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "A\n";
    return text;
}

/*
 * A FIFO as the printer, whose reading end the test holds from the start
 * and reads only when it says so: the job runs on only as far as the test
 * takes its bytes.
 */
struct HeldPrinter {
    explicit HeldPrinter(const TempDir& folder) : path(folder.file("printer")) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0);
    }
    ~HeldPrinter() { ::close(fd); }
    HeldPrinter(const HeldPrinter&) = delete;
    HeldPrinter& operator=(const HeldPrinter&) = delete;

    /// Takes what the job has sent, until `until` bytes have come in all.
    void take(std::size_t until = SIZE_MAX) {
        char block[65536];
        while (received < until) {
            ssize_t n = ::read(fd, block, std::min(sizeof block, until - received));
            if (n <= 0) return;
            received += static_cast<std::size_t>(n);
            last_bytes = (last_bytes + std::string(block, static_cast<std::size_t>(n))).substr(
                std::max<std::size_t>(last_bytes.size() + static_cast<std::size_t>(n), 2) - 2);
        }
    }

    std::string path;
    int fd = -1;
    std::size_t received = 0;
    std::string last_bytes;  ///< the last two bytes taken
};

bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

/*
 * Arrows and function keys send escape sequences; the job reads each whole
 * and goes on. Esc alone stops it, and on the terminal the progress gives
 * way to one line that says on which page.
 */
TEST(Morvin24Program, EscapeSequencesGoOnEscStopsAndSaysWhere) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), long_text());
    HeldPrinter printer(work);
    TerminalJob job(ProgramLaunch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, printer.path),
                    TerminalJob::Place::foreground);
    ASSERT_TRUE(job.wait_for_settings(keyboard_taken));

    job.type("\x1b[A" "\x1bOB" "\x1b[15~");  // up, down, F5
    // A megabyte more (thousands of lines, each polled) and the job goes on.
    while (printer.received < (1u << 20)) {
        printer.take(1u << 20);
        ASSERT_EQ(job.next_change(5), -1) << "the job ended on an escape sequence";
    }
    job.type("\x1b");
    const int status = job.next_change(60000, [&] { printer.take(); });
    EXPECT_TRUE(exited_with(status, 255)) << status;
    EXPECT_TRUE(is_users_setting(job.settings()));

    const std::string& said = job.output();
    EXPECT_NE(said.find("\rmorvin24: page 1"), std::string::npos) << said;
    const std::size_t stop = said.find("morvin24: stopped by Esc on page ");
    ASSERT_NE(stop, std::string::npos) << said;
    EXPECT_GT(stop, said.find("\rmorvin24: page 2")) << "the stop line before the second page";
    EXPECT_EQ(said.substr(stop - 2, 2), " \r") << "the progress is not erased before the stop line";
    EXPECT_EQ(said.back(), '\n');
}

// A job that ends shows its pages, the last with the total, and erases them.
TEST(Morvin24Program, ProgressOnTheTerminalIsErasedAtTheEnd) {
    TempDir work;
    write_synthetic_fonts(work);
    std::string text;
    for (int i = 0; i < 80; ++i) text += "A\n";  // three pages of 36 lines
    write_bytes(work.file("letter.txt"), text);
    TerminalJob job(ProgramLaunch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, work.file("printer.out")),
                    TerminalJob::Place::foreground);
    EXPECT_TRUE(exited_with(job.next_change(), 0));
    const std::string& said = job.output();
    const std::string last = "\rmorvin24: page 3 of 3";
    EXPECT_NE(said.find("\rmorvin24: page 1"), std::string::npos) << said;
    ASSERT_NE(said.find(last), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.find(last) + last.size()), "\r" + std::string(last.size() - 1, ' ') + "\r");
}

// A job started with '&' prints to its end; it leaves the terminal's
// settings alone and reads no keys, not even an Esc typed meanwhile.
TEST(Morvin24Program, InTheBackgroundPrintsAndLeavesTheTerminalAlone) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), "A\n");
    TerminalJob job(ProgramLaunch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, work.file("printer.out")),
                    TerminalJob::Place::background);
    job.type("\x1b");
    const int status = job.next_change();
    EXPECT_TRUE(exited_with(status, 0)) << (WIFSTOPPED(status) ? "stopped by signal " : "status ")
                                        << (WIFSTOPPED(status) ? WSTOPSIG(status) : status);
    EXPECT_TRUE(is_users_setting(job.settings()));
    EXPECT_BYTES(line(Columns().text("A")) + line(Columns()) + form_feed() + closing(),
                 read_bytes(work.file("printer.out")));
    EXPECT_EQ(job.output().find("page"), std::string::npos) << "progress shown from the background";
}

// Every signal that ends the job gives the terminal back first. SIGINT,
// SIGTERM and SIGHUP also leave the printer ready: its stream ends with a
// reset. (The job is held in a printer write when the signal comes.)
TEST(Morvin24Program, SignalsThatEndTheJobRestoreTheTerminal) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) {
        SCOPED_TRACE(::strsignal(signal_number));
        TempDir work;
        write_synthetic_fonts(work);
        write_bytes(work.file("letter.txt"), long_text());
        HeldPrinter printer(work);
        TerminalJob job(ProgramLaunch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, printer.path),
                        TerminalJob::Place::foreground);
        ASSERT_TRUE(job.wait_for_settings(keyboard_taken));
        // The printer stream has begun.
        while (printer.received == 0) {
            printer.take(1);
            ASSERT_EQ(job.next_change(5), -1);
        }
        ::kill(job.pid(), signal_number);
        const int status = job.next_change(60000, [&] { printer.take(); });
        printer.take();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_TRUE(is_users_setting(job.settings()));
        const bool leaves_ready = signal_number != SIGQUIT && signal_number != SIGABRT;
        EXPECT_EQ(printer.last_bytes == "\x1b@", leaves_ready) << printer.received << " bytes";
    }
}

// Ctrl-Z: while stopped the terminal has the user's settings; once the job
// goes on, its own again, and Esc still stops it.
TEST(Morvin24Program, StoppedJobLeavesTheTerminalAsTheUserHadIt) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), long_text());
    HeldPrinter printer(work);
    TerminalJob job(ProgramLaunch(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, printer.path),
                    TerminalJob::Place::foreground);
    ASSERT_TRUE(job.wait_for_settings(keyboard_taken));

    ::kill(job.pid(), SIGTSTP);
    int status = job.next_change();
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP) << status;
    EXPECT_TRUE(is_users_setting(job.settings()));

    ::kill(job.pid(), SIGCONT);
    EXPECT_TRUE(WIFCONTINUED(job.next_change()));
    EXPECT_TRUE(job.wait_for_settings(keyboard_taken));

    job.type("\x1b");
    status = job.next_change(60000, [&] { printer.take(); });
    EXPECT_TRUE(exited_with(status, 255)) << status;
    EXPECT_TRUE(is_users_setting(job.settings()));
}

// A FIFO printer whose reader goes away: one line and status 255, not a
// death by SIGPIPE.
TEST(Morvin24Program, PrinterFifoWhoseReaderGoesIsAFault) {
    TempDir work;
    write_synthetic_fonts(work);
    write_bytes(work.file("letter.txt"), long_text());
    const std::string fifo = work.file("printer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread reader([&] {
        int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        char block[4096];
        EXPECT_GT(::read(fd, block, sizeof block), 0);
        ::close(fd);
    });
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"/np", "letter.txt"}, fifo);
    reader.join();
    EXPECT_EQ(o.status, 255) << o.console;
    EXPECT_NE(o.console.find("morvin24: cannot print to " + fifo + ": Broken pipe\n"), std::string::npos)
        << o.console;
}

// A ziku24.1 of 4 GB (sparse) is refused at once, without reading it.
TEST(Morvin24Program, HugeFontIsRefused) {
    TempDir work;
    write_synthetic_fonts(work);
    ::truncate(work.file("ziku24.1").c_str(), off_t{1} << 32);
    write_bytes(work.file("letter.txt"), "A");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"letter.txt"}, work.file("printer.out"));
    EXPECT_EQ(o.status, 255);
    EXPECT_NE(o.console.find("Esc key.\nmorvin24: ziku24.1 is damaged: longer than 1048576 bytes\n"),
              std::string::npos)
        << o.console;
    EXPECT_FALSE(o.printer_opened);
}

// A FIFO named like a font in the current directory (a shared folder such
// as /tmp, say) neither hangs the program nor stops it: it is passed over
// with one line, and the fonts beside the program print as they would
// without it.
TEST(Morvin24Program, FifoNamedLikeAFontIsPassedOver) {
    TempDir plain, work;
    for (const TempDir* folder : {&plain, &work}) write_bytes(folder->file("letter.txt"), "A\xD6\xD0\n\xE9\xAB\x94");
    ASSERT_EQ(::mkfifo(work.file("ziku24.1").c_str(), 0600), 0);
    ProgramOutcome expected = run_program(MORVIN24_PROGRAM, plain.path(), {"letter.txt"}, plain.file("printer.out"));
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"letter.txt"}, work.file("printer.out"));
    ASSERT_EQ(expected.status, 0) << expected.console;
    ASSERT_EQ(o.status, 0) << o.console;
    EXPECT_BYTES(expected.printer, o.printer);
    EXPECT_NE(o.console.find("morvin24: ziku24.1 is a FIFO, not a regular file, and is not read\n"), std::string::npos)
        << o.console;
}

}  // namespace
