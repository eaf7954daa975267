// Files on Linux, shared by the real platform and the test double.
#pragma once

#include <memory>
#include <string>

#include "platform.h"

namespace common::posix {

/// True when path exists and is readable.
bool file_readable(const std::string& path);
/// Opens path read-only; null when it cannot be opened or is a directory.
std::unique_ptr<BinaryFile> open_binary(const std::string& path);
/// Opens the text to print: "-" is standard input; a file that cannot
/// seek (pipe, FIFO, terminal) comes back as a streamed_file(). Null with
/// reason set when it cannot be opened or is a directory.
std::unique_ptr<BinaryFile> open_input(const std::string& path, std::string& reason);
/// A streamed source over an open descriptor: it is read once, forwards,
/// and keeps the last streamed_keep_bytes read. close_fd says whether it
/// closes the descriptor when done.
std::unique_ptr<BinaryFile> streamed_file(int fd, bool close_fd);
/// Bytes a streamed source keeps behind the furthest place read: far more
/// than any reader goes back (a line reader returns a few dozen bytes; the
/// encoding check looks 64 KiB ahead).
inline constexpr std::size_t streamed_keep_bytes = 1024 * 1024;
/// Creates or empties path for writing; null when it cannot.
std::unique_ptr<OutputFile> create_file(const std::string& path);
/// A new file named name_start + six unique characters (mkstemp); path
/// gets its name, reason the cause of a failure.
std::unique_ptr<OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                               std::string& reason);
/// The same, but the file stays readable and writable by its owner alone
/// (mode 0600), whatever the umask: for a copy of the user's text.
std::unique_ptr<OutputFile> create_private_file(const std::string& name_start, std::string& path,
                                                std::string& reason);
/// mkdir -p, new directories with mode 0700.
bool create_directories(const std::string& path);
/// rename(2), replacing the target; reason gets the cause of a failure.
bool rename_file(const std::string& from, const std::string& to, std::string& reason);
/// unlink(2).
bool remove_file(const std::string& path);

}  // namespace common::posix

namespace common {

/// Who may read the files a PosixFiles makes with create_unique_file().
enum class MadeFiles {
    as_umask_allows,  ///< as any file the user makes (a ziku16 others print with too)
    private_to_job,   ///< the owner alone (0600), and removed when a signal ends the job
};

/// The files of the real machine: one object that a platform on Linux holds
/// and hands out as its Files.
class PosixFiles final : public Files {
public:
    explicit PosixFiles(MadeFiles made = MadeFiles::as_umask_allows) : made_(made) {}

    bool file_readable(const std::string& path) override { return posix::file_readable(path); }
    std::unique_ptr<BinaryFile> open_input(const std::string& path, std::string& reason) override {
        return posix::open_input(path, reason);
    }
    std::unique_ptr<BinaryFile> open_binary(const std::string& path) override { return posix::open_binary(path); }
    std::unique_ptr<OutputFile> create_file(const std::string& path) override { return posix::create_file(path); }
    std::unique_ptr<OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                                   std::string& reason) override;
    bool create_directories(const std::string& path) override { return posix::create_directories(path); }
    bool rename_file(const std::string& from, const std::string& to, std::string& reason) override {
        return posix::rename_file(from, to, reason);
    }
    bool remove_file(const std::string& path) override;

private:
    MadeFiles made_;
};

}  // namespace common
