// The built programs reading their text from standard input, a pipe, a
// FIFO, and sending the printer stream to standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "stream_completion.h"
#include "temp_dir.h"

namespace {

using testing_support::ProgramLaunch;
using testing_support::ProgramOutcome;
using testing_support::ProgramStreams;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::completed_start;
using testing_support::TempDir;
using testing_support::write_bytes;

const std::string utf8_text = read_bytes(std::string(TEST_DATA_DIR) + "/corpus-10k.utf8.txt");

/// Writes text into a FIFO once a reader has opened it; gives up after a
/// minute, so a program that never opens it fails the test instead of
/// hanging it.
class FifoWriter {
public:
    FifoWriter(const std::string& path, const std::string& text) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        thread_ = std::thread([path, text] {
            int fd = -1;
            for (int i = 0; i < 6000 && fd < 0; ++i) {
                fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd < 0) return;
            ::fcntl(fd, F_SETFL, 0);
            for (std::size_t done = 0; done < text.size();) {
                ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~FifoWriter() { thread_.join(); }

private:
    std::thread thread_;
};

struct Program {
    const char* name;
    const char* path;
};
const Program programs[] = {{"morvin24", MORVIN24_PROGRAM}, {"morvin9", MORVIN9_PROGRAM}, {"hzout", HZOUT_PROGRAM}};

TEST(TextFromPipes, EveryWayInPrintsTheBytesOfTheFile) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        TempDir work;
        write_bytes(work.file("letter.txt"), utf8_text);
        ProgramOutcome file = run_program(p.path, work.path(), {"letter.txt"}, "file.prn");
        ASSERT_EQ(file.status, 0) << file.console;
        ASSERT_GT(file.printer.size(), 100000u);

        {
            SCOPED_TRACE("- from a pipe");
            FifoWriter writer(work.file("pipe"), utf8_text);
            ProgramOutcome o = run_program(p.path, work.path(), {"-"}, "stdin.out", ProgramStreams{work.file("pipe")});
            EXPECT_EQ(o.status, 0) << o.console;
            EXPECT_TRUE(o.printer == file.printer);
        }
        {
            SCOPED_TRACE("/dev/stdin by name");
            FifoWriter writer(work.file("pipe2"), utf8_text);
            ProgramOutcome o =
                run_program(p.path, work.path(), {"/dev/stdin"}, "devstdin.out", ProgramStreams{work.file("pipe2")});
            EXPECT_EQ(o.status, 0) << o.console;
            EXPECT_TRUE(o.printer == file.printer);
        }
        {
            SCOPED_TRACE("a FIFO by name");
            FifoWriter writer(work.file("fifo"), utf8_text);
            ProgramOutcome o = run_program(p.path, work.path(), {"fifo"}, "fifo.out");
            EXPECT_EQ(o.status, 0) << o.console;
            EXPECT_TRUE(o.printer == file.printer);
        }
        {
            SCOPED_TRACE("PRN=- sends the stream to standard output, the messages to standard error");
            ProgramStreams streams;
            streams.output_apart = true;
            ProgramOutcome o = run_program(p.path, work.path(), {"letter.txt"}, "-", streams);
            EXPECT_EQ(o.status, 0) << o.console;
            EXPECT_TRUE(o.standard_output == file.printer);
            EXPECT_EQ(o.console, file.console);
        }
    }
}

/// Reads what fd holds now, waiting up to wait_ms for the first byte; false at its end.
bool read_some(int fd, std::string& into, int wait_ms, std::size_t most = SIZE_MAX) {
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return true;
    char block[65536];
    const ssize_t n = ::read(fd, block, std::min(sizeof block, most));
    if (n <= 0) return n < 0 && errno == EAGAIN;
    into.append(block, static_cast<std::size_t>(n));
    return true;
}

/*
 * SIGTERM, SIGINT or SIGHUP while a program prints: whatever went out to the
 * printer is followed by exactly what completes it (blank columns for the
 * bit image in flight, CR, FF, ESC @), and the program ends by the signal.
 * The printer here is a FIFO read at the test's pace, or the program's
 * standard output; the signal comes while the program waits for the printer
 * to take more.
 */
TEST(StopSignals, LeaveThePrinterReadyWhereverTheyCome) {
    struct Stop {
        int signal_number;
        std::size_t read_before;  ///< bytes the printer takes before the signal
        bool to_standard_output;
    } stops[] = {{SIGTERM, 1000, false}, {SIGINT, 70001, false}, {SIGHUP, 150003, true}, {SIGTERM, 333333, true}};
    for (const Program& p : programs) {
        TempDir work;
        write_bytes(work.file("letter.txt"), utf8_text + utf8_text + utf8_text + utf8_text);
        ProgramOutcome file = run_program(p.path, work.path(), {"letter.txt"}, "file.prn");
        ASSERT_EQ(file.status, 0) << file.console;
        ASSERT_GT(file.printer.size(), 800000u);
        for (const Stop& stop : stops) {
            SCOPED_TRACE(std::string(p.name) + ", " + ::strsignal(stop.signal_number) + " after " +
                         std::to_string(stop.read_before) + " bytes");
            int printer = -1;
            int output[2] = {-1, -1};
            std::string prn = "-";
            if (stop.to_standard_output) {
                ASSERT_EQ(::pipe(output), 0);
            } else {
                prn = work.file("printer");
                ::unlink(prn.c_str());
                ASSERT_EQ(::mkfifo(prn.c_str(), 0600), 0);
                printer = ::open(prn.c_str(), O_RDONLY | O_NONBLOCK);
            }
            const ProgramLaunch launch(p.path, work.path(), {"letter.txt"}, prn);
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (stop.to_standard_output) ::dup2(output[1], STDOUT_FILENO);
                launch.exec();
            }
            if (stop.to_standard_output) {
                ::close(output[1]);
                printer = output[0];
                ::fcntl(printer, F_SETFL, O_NONBLOCK);
            }
            std::string received;
            while (received.size() < stop.read_before)
                ASSERT_TRUE(read_some(printer, received, 100, stop.read_before - received.size()));
            // The program fills what the printer holds and waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(pid, stop.signal_number);
            int status = 0;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (::waitpid(pid, &status, WNOHANG) != pid) {
                if (std::chrono::steady_clock::now() > give_up) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
                read_some(printer, received, 10);
            }
            while (read_some(printer, received, 100)) {
            }
            ::close(printer);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal_number) << status;
            ASSERT_LT(received.size(), file.printer.size());
            const std::size_t start = completed_start(file.printer, received);
            EXPECT_NE(start, std::string::npos) << received.size() << " bytes received";
            EXPECT_GT(start, stop.read_before);
        }
    }
}

TEST(TextFromPipes, TextFromStandardInputGoesToStdinPrnWithoutPrn) {
    TempDir work;
    write_bytes(work.file("letter.txt"), "A\xE4\xB8\xAD\n");
    ProgramOutcome o = run_program(MORVIN24_PROGRAM, work.path(), {"-"}, std::nullopt, ProgramStreams{work.file("letter.txt")});
    EXPECT_EQ(o.status, 0) << o.console;
    EXPECT_GT(read_bytes(work.file("stdin.prn")).size(), 100u);
}

TEST(TextFromPipes, ReadErrorEndsWith255AndSaysWhy) {
    // /proc/self/mem opens as a file but cannot be read at its start.
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        TempDir work;
        ProgramOutcome o = run_program(p.path, work.path(), {"/proc/self/mem"}, "out.prn");
        EXPECT_EQ(o.status, 255) << o.console;
        EXPECT_NE(o.console.find(std::string(p.name) + ": cannot read /proc/self/mem: Input/output error"),
                  std::string::npos)
            << o.console;
    }
}

TEST(TextFromPipes, AFolderOrAnUnreadableFileSaysWhy) {
    TempDir work;
    ProgramOutcome o = run_program(HZOUT_PROGRAM, work.path(), {"."}, "out.prn");
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.console, "\ninput file does not exist.\nhzout: .: Is a directory\n");
}

}  // namespace
