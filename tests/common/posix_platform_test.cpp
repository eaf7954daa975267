#include "posix_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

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
    std::string path = platform.program_path();
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "common_tests");
    EXPECT_GE(platform.system_major_version(), 3);
    if (!::isatty(0)) {
        EXPECT_FALSE(platform.key_waiting()) << "bytes that are not typed are not keys";
    }
}

}  // namespace
