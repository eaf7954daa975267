#include "posix_files.h"

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "byte_blocks.h"
#include "printer_stop.h"

namespace common::posix {

namespace {

/*
 * A file read at offsets. Offsets count from base, the place in the file
 * where the text begins: 0, or for standard input the offset it stood at.
 * With leave_offset the file's own offset, which other processes share, is
 * left at the end of what was read, as a plain read would have left it.
 */
class FdBinaryFile final : public BinaryFile {
public:
    explicit FdBinaryFile(int fd, std::int64_t base = 0, bool leave_offset = false)
        : fd_(fd), base_(base), furthest_(base), leave_offset_(leave_offset) {}
    ~FdBinaryFile() override {
        if (leave_offset_) ::lseek(fd_, static_cast<off_t>(furthest_), SEEK_SET);
        ::close(fd_);
    }

    std::int64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return -1;
        return std::max<std::int64_t>(st.st_size - base_, 0);
    }

    std::string error() override { return error_; }

    std::int64_t read_at(std::int64_t offset, void* buffer, std::size_t count) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        offset += base_;
        while (done < count) {
            ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error_ = std::strerror(errno);
                return -1;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        furthest_ = std::max(furthest_, offset + static_cast<std::int64_t>(done));
        return static_cast<std::int64_t>(done);
    }

private:
    int fd_;
    std::int64_t base_;
    std::int64_t furthest_;  // the end of the bytes read so far, in the file
    bool leave_offset_;
    std::string error_;
};

/// What a file that is not a regular file is, in a report's words.
std::string kind_of_file(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

/*
 * Standard input, a pipe or a FIFO: read forwards in blocks, keeping the
 * blocks that lie within streamed_keep_bytes of the furthest place asked
 * for, so a reader can go back over what it has just read. A read error is
 * kept and reported once the bytes before it are used up.
 */
class StreamedFile final : public BinaryFile {
public:
    StreamedFile(int fd, bool close_fd) : fd_(fd), close_fd_(close_fd) {}
    ~StreamedFile() override {
        if (close_fd_) ::close(fd_);
    }

    std::int64_t size() override { return -1; }
    bool streamed() override { return true; }
    std::string error() override { return error_; }

    std::int64_t read_at(std::int64_t offset, void* buffer, std::size_t count) override {
        if (offset < kept_.start()) {
            error_ = "the text cannot be read again so far back";
            return -1;
        }
        while (offset + static_cast<std::int64_t>(count) > kept_.end() && !at_end_ && error_.empty()) read_block();
        kept_.forget_before(offset - static_cast<std::int64_t>(streamed_keep_bytes));
        if (offset >= kept_.end()) return error_.empty() ? 0 : -1;
        return static_cast<std::int64_t>(kept_.copy(offset, buffer, count));
    }

private:
    static constexpr std::size_t block_size = 64 * 1024;

    void read_block() {
        std::vector<std::uint8_t> block(block_size);
        ssize_t got;
        do {
            got = ::read(fd_, block.data(), block.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            error_ = std::strerror(errno);
            return;
        }
        if (got == 0) {
            at_end_ = true;
            return;
        }
        block.resize(static_cast<std::size_t>(got));
        kept_.append(std::move(block));
    }

    int fd_;
    bool close_fd_;
    ByteBlocks kept_;
    bool at_end_ = false;
    std::string error_;
};

class FdOutputFile final : public OutputFile {
public:
    explicit FdOutputFile(int fd) : fd_(fd) { buffer_.reserve(buffer_size); }
    ~FdOutputFile() override {
        if (fd_ >= 0) close();
    }

    bool write(const void* data, std::size_t count) override {
        const auto* bytes = static_cast<const char*>(data);
        if (buffer_.size() + count > buffer_size) flush();
        if (count >= buffer_size) return write_all(bytes, count) && ok_;
        buffer_.insert(buffer_.end(), bytes, bytes + count);
        return ok_;
    }

    bool sync() override {
        flush();
        if (ok_ && ::fsync(fd_) != 0) ok_ = false;
        return ok_;
    }

    bool close() override {
        flush();
        if (fd_ >= 0 && ::close(fd_) != 0) ok_ = false;
        fd_ = -1;
        return ok_;
    }

private:
    static constexpr std::size_t buffer_size = 64 * 1024;

    void flush() {
        if (!buffer_.empty()) write_all(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    bool write_all(const char* data, std::size_t count) {
        while (ok_ && count > 0) {
            ssize_t put = ::write(fd_, data, count);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                ok_ = false;
                break;
            }
            data += put;
            count -= static_cast<std::size_t>(put);
        }
        return ok_;
    }

    int fd_;
    bool ok_ = true;
    std::vector<char> buffer_;
};

/// mkostemp: a new file of mode 0600, its descriptor, or -1 with reason set.
int make_unique_file(const std::string& name_start, std::string& path, std::string& reason) {
    std::string name = name_start + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    path = name;
    return fd;
}

}  // namespace

bool file_readable(const std::string& path, std::string& refusal) {
    refusal.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        refusal = kind_of_file(st.st_mode);
        return false;
    }
    return ::access(path.c_str(), R_OK) == 0;
}

/*
 * O_NONBLOCK makes the open of a FIFO return at once; fstat on the open
 * descriptor then judges the very file that was opened, so nothing can be
 * put in its place between a check and the open.
 */
std::unique_ptr<BinaryFile> open_binary(const std::string& path, std::string& refusal) {
    refusal.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (st.st_mode != 0) refusal = kind_of_file(st.st_mode);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<FdBinaryFile>(fd);
}

std::string refusal_report(const std::string& path, const std::string& refusal) {
    return path + " is " + refusal + ", not a regular file, and is not read";
}

void RefusedFiles::tell(Platform& platform, const std::string& named, const std::string& on_disk,
                        const std::string& refusal) {
    if (refusal.empty()) return;
    char* canonical = ::realpath(on_disk.c_str(), nullptr);
    const std::string key = canonical ? canonical : on_disk;
    std::free(canonical);
    if (told_.insert(key).second) platform.report(refusal_report(named, refusal));
}

/*
 * "-" and "/dev/stdin" are the descriptor the program was given: opening
 * /dev/stdin afresh would open a pipe anew, and wait for ever for a writer
 * when the one that fed it has finished already.
 */
std::unique_ptr<BinaryFile> open_input(const std::string& path, std::string& reason) {
    if (path == "-" || path == "/dev/stdin") {
        struct stat st {};
        if (::fstat(STDIN_FILENO, &st) != 0) {
            reason = std::strerror(errno);
            return nullptr;
        }
        if (S_ISREG(st.st_mode)) {
            const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
            int fd = ::dup(STDIN_FILENO);
            if (fd >= 0 && at >= 0) return std::make_unique<FdBinaryFile>(fd, at, true);
            if (fd >= 0) ::close(fd);
        }
        return streamed_file(STDIN_FILENO, false);
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? "" : std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        reason = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno);
        ::close(fd);
        return nullptr;
    }
    if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return std::make_unique<FdBinaryFile>(fd);
    return streamed_file(fd, true);
}

std::unique_ptr<BinaryFile> streamed_file(int fd, bool close_fd) {
    return std::make_unique<StreamedFile>(fd, close_fd);
}

std::unique_ptr<OutputFile> create_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return std::make_unique<FdOutputFile>(fd);
}

/*
 * mkstemp opens with O_EXCL, so neither an existing file nor a symbolic link
 * planted under the name is ever opened. It gives the file mode 0600; the
 * file then gets the mode that open(2) with 0666 would have given it, as
 * whoever reads it later may be another user.
 */
std::unique_ptr<OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                               std::string& reason) {
    const int fd = make_unique_file(name_start, path, reason);
    if (fd < 0) return nullptr;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    return std::make_unique<FdOutputFile>(fd);
}

std::unique_ptr<OutputFile> create_private_file(const std::string& name_start, std::string& path,
                                                std::string& reason) {
    const int fd = make_unique_file(name_start, path, reason);
    if (fd < 0) return nullptr;
    return std::make_unique<FdOutputFile>(fd);
}

bool create_directories(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    std::size_t slash = trimmed.rfind('/');
    if (slash != std::string::npos && slash > 0 && !create_directories(trimmed.substr(0, slash))) return false;
    return ::mkdir(trimmed.c_str(), 0700) == 0 || errno == EEXIST;
}

bool rename_file(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace common::posix

namespace common {

/*
 * A file made private to the job is a copy of the user's text: nobody else
 * may read it, and a signal that ends the job (CUPS's cancel) removes it as
 * the job's own end would.
 */
std::unique_ptr<OutputFile> PosixFiles::create_unique_file(const std::string& name_start, std::string& path,
                                                           std::string& reason) {
    if (made_ == MadeFiles::as_umask_allows) return posix::create_unique_file(name_start, path, reason);
    // The file is registered before a stop signal can be taken: one that
    // comes while it is made waits until it is registered, then removes it.
    posix::catch_stop_signals();
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, s);
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    std::unique_ptr<OutputFile> file = posix::create_private_file(name_start, path, reason);
    if (file) posix::remove_on_stop(path);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return file;
}

bool PosixFiles::file_readable(const std::string& path) {
    std::string refusal;
    const bool readable = posix::file_readable(path, refusal);
    refused_.tell(reporter_, path, path, refusal);
    return readable;
}

std::unique_ptr<BinaryFile> PosixFiles::open_binary(const std::string& path) {
    std::string refusal;
    std::unique_ptr<BinaryFile> file = posix::open_binary(path, refusal);
    refused_.tell(reporter_, path, path, refusal);
    return file;
}

bool PosixFiles::remove_file(const std::string& path) {
    if (made_ == MadeFiles::private_to_job) posix::keep_on_stop(path);
    return posix::remove_file(path);
}

}  // namespace common
