#include "posix_filter_platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "printer_stop.h"

namespace morvintext {

PosixFilterPlatform::PosixFilterPlatform(std::string bin_directory) : bin_directory_(std::move(bin_directory)) {}

PosixFilterPlatform::~PosixFilterPlatform() = default;

void PosixFilterPlatform::stand_in_for(const std::string& program) { program_ = program; }

void PosixFilterPlatform::log_debug(std::string_view text) { log_lines("DEBUG: ", text); }

void PosixFilterPlatform::send(const std::uint8_t* data, std::size_t count) {
    if (count == 0) return;
    if (!printer_) printer_ = std::make_unique<common::PrinterSink>(common::standard_output_printer, "");
    if (!start_.empty()) {
        printer_->write(reinterpret_cast<const std::uint8_t*>(start_.data()), start_.size());
        start_.clear();
    }
    printer_->write(data, count);
}

void PosixFilterPlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    if (!selector_) {
        send(data, count);
        return;
    }
    selector_->feed(data, count, [this](const std::uint8_t* d, std::size_t n) { send(d, n); });
}

void PosixFilterPlatform::end_copy() {
    if (selector_) selector_->end_copy([this](const std::uint8_t* d, std::size_t n) { send(d, n); });
}

bool PosixFilterPlatform::printer_failed() { return printer_ && printer_->failed(); }

void PosixFilterPlatform::log_lines(std::string_view prefix, std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out.append(prefix);
            out.append(line);
            out.push_back('\n');
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void PosixFilterPlatform::warn(std::string_view text) {
    log_lines("WARNING: ", text);
    warnings_.emplace_back(text);
}

void PosixFilterPlatform::release_held() {
    if (held_is_report_) {
        while (!held_.empty() && held_.back() == '\n') held_.pop_back();
        warn(held_);
    } else {
        log_lines("INFO: ", held_);
    }
    held_.clear();
    held_line_open_ = false;
    held_is_report_ = false;
}

/*
 * The programs' messages come whole from one call, but for a text that
 * goes on the line an earlier call left open. Whether a message is the one
 * that ended a failed job is known only when the next one comes, or at the
 * end; so the last one is held until then.
 */
void PosixFilterPlatform::console(std::string_view text) {
    if (text.empty()) return;
    if (!(held_line_open_ && text.front() != '\n')) release_held();
    held_.append(text);
    held_line_open_ = text.back() != '\n';
}

/*
 * A report that follows a message left without its line end ("input file
 * does not exist.") gives its reason, and shares its fate; any other report
 * is a message of its own.
 */
void PosixFilterPlatform::report(std::string_view text) {
    const std::string line = program_ + ": " + std::string(text) + "\n";
    if (held_line_open_) {
        held_ += "\n" + line;
        held_line_open_ = false;
        return;
    }
    release_held();
    held_ = line;
    held_is_report_ = true;
}

void PosixFilterPlatform::show_progress(std::string_view text) {
    release_held();
    if (text == last_progress_) return;
    last_progress_ = text;
    log_lines("INFO: ", text);
}

std::unique_ptr<std::uint8_t[]> PosixFilterPlatform::allocate(std::size_t count) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[count]());
}

std::optional<std::string> PosixFilterPlatform::environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// The filter's own path as the system resolves it (through any symbolic
// link to it); without /proc it is unknown, and the job then looks for its
// fonts in the current directory.
std::optional<std::string> PosixFilterPlatform::program_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return "";
    return (self.parent_path() / bin_directory_ / program_).lexically_normal().string();
}

namespace {

/*
 * CUPS takes the job's state message from the lines it reads; but once it
 * sees a filter end with a failure before it has read the filter's ERROR
 * line, it sets "Filter failed" instead, and keeps that. So a failing
 * filter waits (a little while at most) until the server has read what it
 * wrote to standard error, when that is a pipe.
 */
void wait_until_read(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    for (int i = 0; i < 200; ++i) {
        int unread = 0;
        if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return;
        ::usleep(10000);
    }
}

}  // namespace

int PosixFilterPlatform::finish(int status) {
    if (finished_) return status;
    finished_ = true;
    const bool printed = !printer_ || printer_->close();
    if (status == common::success_status) {
        release_held();
        if (warnings_.size() > 1) {
            std::string all;
            for (const std::string& w : warnings_) all += (all.empty() ? "" : "; ") + w;
            log_lines("WARNING: ", all);
        }
    } else {
        log_lines("ERROR: ", held_);
        held_.clear();
    }
    if (!printed && printer_->error_number() == EPIPE) {
        // The backend went away: a printer fault that the backend's own
        // status reports (and CUPS retries by the queue's error policy).
        // A filter ended by SIGPIPE is no failure of the job to CUPS.
        log_debug(program_ + ": " + printer_->error());
        std::fflush(stderr);
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    if (!printed) log_lines("ERROR: ", program_ + ": " + printer_->error());
    if (!printed || status != common::success_status) {
        std::fflush(stderr);
        wait_until_read(STDERR_FILENO);
    }
    return printed ? status : common::failure_status;
}

}  // namespace morvintext
