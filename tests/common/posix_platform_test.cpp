#include "posix_platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "temp_dir.h"

namespace {

using namespace testing_support;

// Runs a job of a few printer bytes through the real platform with PRN set
// to prn; returns the exit status and what went to standard error.
int print_job(const std::string& prn, const std::string& text_file, std::string& errors) {
    ::setenv("PRN", prn.c_str(), 1);
    std::string name = "/usr/bin/morvin24";
    char* argv[] = {name.data(), const_cast<char*>(text_file.c_str()), nullptr};
    common::PosixPlatform platform(2, argv);
    const std::uint8_t bytes[] = {0x1B, 0x33, 0x24};
    ::testing::internal::CaptureStderr();
    platform.printer_write(bytes, sizeof bytes);
    int status = platform.finish(common::success_status);
    errors = ::testing::internal::GetCapturedStderr();
    ::unsetenv("PRN");
    return status;
}

TEST(PosixPlatform, PrinterFaultEndsWithOneLineAndStatus255) {
    std::string errors;
    EXPECT_EQ(print_job("/nonexistent/dev", "letter.txt", errors), 255);
    EXPECT_EQ(errors, "morvin24: cannot print to /nonexistent/dev: No such file or directory\n");
}

TEST(PosixPlatform, StatusPassesThroughWhenThePrinterTookEverything) {
    TempDir dir;
    std::string errors;
    EXPECT_EQ(print_job(dir.file("out.prn"), "letter.txt", errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(read_bytes(dir.file("out.prn")), "\x1B\x33\x24");
}

TEST(PosixPlatform, ProgramPathIsTheRunningExecutable) {
    char name[] = "anything";
    char* argv[] = {name, nullptr};
    common::PosixPlatform platform(1, argv);
    ASSERT_TRUE(platform.program_path().has_value());
    std::string path = *platform.program_path();
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "common_tests");
    if (!::isatty(0)) {
        EXPECT_FALSE(platform.key_waiting()) << "bytes that are not typed are not keys";
    }
}

// What the programs add goes to standard error as lines of their own; the
// progress shows only on a terminal.
TEST(PosixPlatform, ReportsAreLinesAndProgressNeedsATerminal) {
    std::string name = "/usr/bin/morvin9";
    char* argv[] = {name.data(), nullptr};
    common::PosixPlatform platform(1, argv);
    ::testing::internal::CaptureStderr();
    platform.show_progress("page 1");
    platform.report("cannot make ziku16 in /opt/: Permission denied");
    platform.show_progress("page 2 of 2");
    platform.end_progress("stopped by Esc on page 2");
    platform.finish(common::success_status);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvin9: cannot make ziku16 in /opt/: Permission denied\n");
}

/*
 * A FIFO without a reader as the printer: one line says the program waits
 * for it. Standard error goes into a pipe here, and the reader comes once
 * that line has been written there.
 */
TEST(PosixPlatform, SaysItWaitsForAFifoPrinter) {
    TempDir dir;
    const std::string fifo = dir.file("printer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int errors[2];
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    std::fflush(stderr);
    const int saved_stderr = ::dup(STDERR_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[1]);

    std::string said, printed;
    std::thread printer([&] {
        char block[256];
        struct pollfd line = {errors[0], POLLIN, 0};
        // After 10 s without the line the reader comes anyway, so that a
        // platform that waits without a word fails the test, not hangs it.
        while (said.find("...\n") == std::string::npos && ::poll(&line, 1, 10000) > 0) {
            ssize_t n = ::read(errors[0], block, sizeof block);
            if (n <= 0) break;
            said.append(block, static_cast<std::size_t>(n));
        }
        int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t n; (n = ::read(reader, block, sizeof block)) > 0;)
            printed.append(block, static_cast<std::size_t>(n));
        ::close(reader);
    });
    ::setenv("PRN", fifo.c_str(), 1);
    std::string name = "/usr/bin/morvin24";
    char* argv[] = {name.data(), nullptr};
    int status;
    {
        common::PosixPlatform platform(1, argv);
        const std::uint8_t bytes[] = {0x1B, 0x33, 0x24};
        platform.printer_write(bytes, sizeof bytes);
        status = platform.finish(common::success_status);
    }
    ::unsetenv("PRN");
    std::fflush(stderr);
    ::dup2(saved_stderr, STDERR_FILENO);
    ::close(saved_stderr);
    printer.join();
    ::close(errors[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "morvin24: waiting for the printer " + fifo + "...\n");
    EXPECT_EQ(printed, "\x1B\x33\x24");
}

}  // namespace
