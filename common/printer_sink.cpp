#include "printer_sink.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "printer_stop.h"

namespace common {

std::string default_printer_name(const std::string& text_file) {
    if (text_file == "-") return "stdin.prn";
    std::string name = text_file;
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name + ".prn";
}

PrinterSink::PrinterSink(std::string prn, std::string text_file, WaitNotice on_wait)
    : text_file_(std::move(text_file)), on_wait_(std::move(on_wait)) {
    if (!prn.empty() && prn[0] == '|') {
        is_pipe_ = true;
        destination_ = prn.substr(1);
    } else if (prn == standard_output_printer) {
        is_stdout_ = true;
        destination_ = "standard output";
    } else if (!prn.empty()) {
        destination_ = std::move(prn);
    } else {
        destination_ = default_printer_name(text_file_);
    }
}

PrinterSink::~PrinterSink() { close(); }

void PrinterSink::fail(const std::string& reason, int error_number) {
    if (error_.empty()) {
        error_number_ = error_number;
        error_ = (is_pipe_ ? "cannot print through command '" : "cannot print to ") +
                 (is_pipe_ ? destination_ + "'" : destination_) + ": " + reason;
    }
}

/*
 * A regular file that is the text file itself (same device and inode) is
 * never opened for writing: printing letter.prn with no PRN set would
 * otherwise empty it before reading it.
 *
 * The open is tried without blocking first. Only a FIFO without a reader
 * refuses that (ENXIO); it is then opened again, blocking, after the wait
 * has been announced. The destination is written to blocking either way.
 */
bool PrinterSink::open() {
    opened_ = true;
    // A print command or FIFO reader that goes away must show as a write
    // error, not end the program before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
    if (is_pipe_) {
        std::fflush(nullptr);
        pipe_ = ::popen(destination_.c_str(), "w");
        if (!pipe_) {
            fail(std::strerror(errno), errno);
            return false;
        }
        // Written past stdio, so that every byte the command took is known.
        fd_ = ::fileno(pipe_);
        posix::watch_printer(fd_, &sent_);
        return true;
    }
    if (is_stdout_) {
        // Graphics bytes on a terminal would only garble it.
        if (::isatty(STDOUT_FILENO)) {
            fail("it is a terminal");
            return false;
        }
        std::fflush(stdout);
        fd_ = STDOUT_FILENO;
        posix::watch_printer(fd_, &sent_);
        return true;
    }
    struct stat target {}, text {};
    if (::stat(destination_.c_str(), &target) == 0 && ::stat(text_file_.c_str(), &text) == 0 &&
        target.st_dev == text.st_dev && target.st_ino == text.st_ino) {
        fail("it is the text file being printed");
        return false;
    }
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    fd_ = ::open(destination_.c_str(), flags | O_NONBLOCK, 0666);
    int open_error = errno;
    if (fd_ >= 0) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    } else if (open_error == ENXIO && ::stat(destination_.c_str(), &target) == 0 && S_ISFIFO(target.st_mode)) {
        if (on_wait_) on_wait_(destination_);
        do fd_ = ::open(destination_.c_str(), flags, 0666);
        while (fd_ < 0 && errno == EINTR);
        open_error = errno;
    }
    if (fd_ < 0) {
        fail(std::strerror(open_error), open_error);
        return false;
    }
    posix::watch_printer(fd_, &sent_);
    return true;
}

/*
 * A stop signal that interrupts a write to a printer that takes nothing ends
 * the loop; end_printer_write() then completes what went out and ends the
 * job.
 */
void PrinterSink::write(const std::uint8_t* data, std::size_t count) {
    if (failed() || count == 0) return;
    if (!opened_ && !open()) return;
    posix::begin_printer_write();
    while (count > 0) {
        const ssize_t put = ::write(fd_, data, count);
        if (put < 0 && errno == EINTR) {
            if (posix::stop_requested()) break;
            continue;
        }
        if (put <= 0) {
            const int error_number = put < 0 ? errno : 0;
            fail(put < 0 ? std::strerror(error_number) : "the device took no bytes", error_number);
            break;
        }
        sent_.feed(data, static_cast<std::size_t>(put));
        data += put;
        count -= static_cast<std::size_t>(put);
    }
    posix::end_printer_write();
}

bool PrinterSink::close() {
    if (opened_) posix::watch_printer(-1, nullptr);
    if (pipe_) {
        fd_ = -1;
        int status = ::pclose(pipe_);
        pipe_ = nullptr;
        if (status == -1) {
            fail(std::strerror(errno), errno);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            fail("the command exited with status " + std::to_string(WEXITSTATUS(status)));
        } else if (WIFSIGNALED(status)) {
            fail(std::string("the command was ended by signal ") + std::to_string(WTERMSIG(status)));
        }
    }
    if (fd_ >= 0) {
        if (!is_stdout_ && ::close(fd_) != 0) fail(std::strerror(errno), errno);
        fd_ = -1;
    }
    return !failed();
}

}  // namespace common
