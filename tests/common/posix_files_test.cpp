#include "posix_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace testing_support;

std::string read_whole(common::BinaryFile& file) {
    std::string text(static_cast<std::size_t>(file.size()), '\0');
    EXPECT_EQ(file.read_at(0, text.data(), text.size()), static_cast<std::int64_t>(text.size()));
    return text;
}

/*
 * Standard input that is a regular file is read from where it stands, as
 * in "{ read -r h; morvin9 -; } < file", and is left at the end of what
 * was read, as any reader leaves it.
 */
TEST(PosixFiles, StandardInputFileIsReadFromItsOffset) {
    TempDir dir;
    write_bytes(dir.file("text"), "first\nsecond\n");
    const int fd = ::open(dir.file("text").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char line[6];
    ASSERT_EQ(::read(fd, line, sizeof line), 6);
    const int saved_stdin = ::dup(STDIN_FILENO);
    ASSERT_EQ(::dup2(fd, STDIN_FILENO), STDIN_FILENO);
    {
        std::string reason;
        std::unique_ptr<common::BinaryFile> in = common::posix::open_input("-", reason);
        ASSERT_TRUE(in);
        EXPECT_FALSE(in->streamed());
        EXPECT_EQ(in->size(), 7);
        EXPECT_EQ(read_whole(*in), "second\n");
    }
    EXPECT_EQ(::lseek(STDIN_FILENO, 0, SEEK_CUR), 13);
    ::dup2(saved_stdin, STDIN_FILENO);
    ::close(saved_stdin);
    ::close(fd);
}

/*
 * A FIFO (or a directory) where a font file should be is refused at once,
 * with its kind named: opening a FIFO that no one writes would wait for
 * ever. The open runs in a child, which a hang would leave unfinished.
 */
TEST(PosixFiles, OnlyRegularFilesAreFonts) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("ziku24.1").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("ziku16").c_str(), 0700), 0);
    write_bytes(dir.file("ziku"), "font");

    std::string refusal;
    EXPECT_FALSE(common::posix::file_readable(dir.file("ziku24.1"), refusal));
    EXPECT_EQ(refusal, "a FIFO");
    EXPECT_FALSE(common::posix::file_readable(dir.file("ziku16"), refusal));
    EXPECT_EQ(refusal, "a directory");
    EXPECT_TRUE(common::posix::file_readable(dir.file("ziku"), refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_FALSE(common::posix::file_readable(dir.file("missing"), refusal));
    EXPECT_EQ(refusal, "");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        const bool refused = !common::posix::open_binary(dir.file("ziku24.1"), why) && why == "a FIFO" &&
                             !common::posix::open_binary(dir.file("ziku16"), why) && why == "a directory";
        ::_exit(refused ? 0 : 1);
    }
    EXPECT_EQ(wait_for_exit(child), 0);

    std::unique_ptr<common::BinaryFile> font = common::posix::open_binary(dir.file("ziku"), refusal);
    ASSERT_TRUE(font);
    EXPECT_EQ(read_whole(*font), "font");
    EXPECT_EQ(common::posix::refusal_report("ziku24.1", "a FIFO"),
              "ziku24.1 is a FIFO, not a regular file, and is not read");
}

}  // namespace
