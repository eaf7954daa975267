/*
 * Exercises PrinterSink, which takes a job's bytes through write() and reports at close(): true on
 * success, or false with error() naming the destination and the system's reason. A destination is
 * a file path, a shell command after a leading '|', or a FIFO, and a sink given a callback calls
 * it with the destination before it waits for a FIFO's reader. The tests also check that a job
 * with no bytes creates nothing and that an existing file is replaced.
 */
#include "printer_sink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "temp_dir.h"

namespace {

using namespace testing_support;

// Seven bytes, the final zero included, so every comparison against sizeof job also checks that a
// zero byte passes through.
const std::uint8_t job[] = {0x1B, 0x33, 0x18, 0x0D, 0x0A, 0x0C, 0x00};

TEST(PrinterSink, DefaultNameReplacesTheExtension) {
    struct Case {
        const char* text;
        const char* printer;
    } cases[] = {
        {"letter.txt", "letter.prn"},
        {"notes", "notes.prn"},
        {"/home/u/book.v2.txt", "book.v2.prn"},
        {"dir.d/plain", "plain.prn"},
        {".hidden", ".hidden.prn"},
    };
    // Only the directory and the last extension go: book.v2.txt keeps .v2, a dot in a folder name
    // is no extension, and a name that only starts with a dot gets .prn added.
    for (const Case& c : cases) EXPECT_EQ(common::default_printer_name(c.text), c.printer) << c.text;
}

TEST(PrinterSink, WritesToAFileOnlyWhenBytesCome) {
    TempDir dir;
    {
        common::PrinterSink idle(dir.file("idle.prn"), "letter.txt");
        EXPECT_TRUE(idle.close());
    }
    EXPECT_FALSE(path_exists(dir.file("idle.prn"))) << "a job that sends nothing creates nothing";

    // The file already holds other bytes, so the exact comparison below shows that the sink
    // replaces them; the two writes append in order, 7 bytes and then the first 2 again.
    write_bytes(dir.file("out.prn"), "old contents that must go");
    common::PrinterSink sink(dir.file("out.prn"), "letter.txt");
    sink.write(job, sizeof job);
    sink.write(job, 2);
    EXPECT_TRUE(sink.close());
    EXPECT_EQ(read_bytes(dir.file("out.prn")), std::string(reinterpret_cast<const char*>(job), sizeof job) + "\x1B\x33");
}

TEST(PrinterSink, RefusesToOverwriteTheTextFile) {
    TempDir dir;
    write_bytes(dir.file("letter.prn"), "the text");
    common::PrinterSink sink(dir.file("letter.prn"), dir.file("letter.prn"));
    sink.write(job, sizeof job);
    // The write reports nothing; refusing to overwrite the text file shows only at close, and the
    // text stays as it was.
    EXPECT_FALSE(sink.close());
    EXPECT_NE(sink.error().find("letter.prn"), std::string::npos) << sink.error();
    EXPECT_EQ(read_bytes(dir.file("letter.prn")), "the text");
}

TEST(PrinterSink, FaultsNameTheDestinationAndTheReason) {
    struct Case {
        const char* name;
        std::string prn;
        const char* reason;
    } cases[] = {
        {"no such folder", "/nonexistent/dev", "No such file or directory"},
        {"a folder", "/", "Is a directory"},
        {"a full device", "/dev/full", "No space left on device"},
        {"a failing command", "|cat >/dev/null; exit 3", "exited with status 3"},
        {"a command that reads nothing", "|exec true", ""},
    };
    for (const Case& c : cases) {
        common::PrinterSink sink(c.prn, "letter.txt");
        // Enough bytes to fill a pipe, so a command that reads nothing shows.
        std::string lots(1 << 20, '\x55');
        sink.write(reinterpret_cast<const std::uint8_t*>(lots.data()), lots.size());
        EXPECT_FALSE(sink.close()) << c.name;
        // A command is named in the error without its leading '|'; the last case's reason is empty
        // and so always found, leaving only the name checked.
        std::string where = c.prn[0] == '|' ? c.prn.substr(1) : c.prn;
        EXPECT_NE(sink.error().find(where), std::string::npos) << c.name << ": " << sink.error();
        EXPECT_NE(sink.error().find(c.reason), std::string::npos) << c.name << ": " << sink.error();
    }
}

TEST(PrinterSink, PipesIntoACommand) {
    TempDir dir;
    common::PrinterSink sink("|cat > '" + dir.file("queue") + "'", "letter.txt");
    sink.write(job, sizeof job);
    EXPECT_TRUE(sink.close()) << sink.error();
    EXPECT_EQ(read_bytes(dir.file("queue")), std::string(reinterpret_cast<const char*>(job), sizeof job));
}

/*
 * A FIFO that nobody reads yet: the sink says it is waiting, then waits,
 * and the bytes reach the reader that comes. The reader opens only once
 * the notice came (or after 10 s, so that a sink that never says so fails
 * the test rather than hanging it).
 */
TEST(PrinterSink, WaitsForAFifosReaderAfterSayingSo) {
    TempDir dir;
    const std::string fifo = dir.file("printer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> told{false};
    std::string told_name;
    common::PrinterSink sink(fifo, "letter.txt", [&](const std::string& destination) {
        told_name = destination;
        told = true;
    });
    // The write runs on its own thread, since opening a FIFO that has no reader blocks.
    std::thread printing([&] {
        sink.write(job, sizeof job);
        sink.close();
    });
    for (int i = 0; i < 1000 && !told; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(told) << "waited for the reader without a word";
    int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string got;
    char block[256];
    // Reads until end of file, which comes only once the sink has closed its end.
    for (ssize_t n; (n = ::read(reader, block, sizeof block)) > 0;) got.append(block, static_cast<std::size_t>(n));
    ::close(reader);
    printing.join();
    EXPECT_EQ(told_name, fifo);
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(job), sizeof job));
    EXPECT_FALSE(sink.failed()) << sink.error();
}

// A FIFO whose reader goes away is a printer fault with its reason, not the
// end of the program by SIGPIPE.
TEST(PrinterSink, FifoReaderGoneIsAFault) {
    ::signal(SIGPIPE, SIG_DFL);
    TempDir dir;
    const std::string fifo = dir.file("printer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets this open succeed with no writer yet, so a reader exists and the callback
    // must not be called.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    common::PrinterSink sink(fifo, "letter.txt", [](const std::string&) { ADD_FAILURE() << "a reader was there"; });
    sink.write(job, sizeof job);
    ::close(reader);
    // With the only reader closed, this write meets a broken pipe; with SIGPIPE at its default,
    // the process survives only if the sink turns that into a fault.
    sink.write(job, sizeof job);
    EXPECT_FALSE(sink.close());
    EXPECT_EQ(sink.error(), "cannot print to " + fifo + ": Broken pipe");
}

}  // namespace
