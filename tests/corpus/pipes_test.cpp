// The built programs reading their text from standard input, a pipe, a
// FIFO, and sending the printer stream to standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

using testing_support::ProgramOutcome;
using testing_support::ProgramStreams;
using testing_support::read_bytes;
using testing_support::run_program;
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
