#include "printer_stop.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace common::posix {

namespace {

constexpr int stop_signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int stop_signal_count = 3;

// Kept where the handler can reach them. The handler reads the follower only
// outside begin/end_printer_write(), so never while the job changes it.
struct sigaction previous[stop_signal_count];
volatile std::sig_atomic_t installed = 0;
volatile std::sig_atomic_t printer_fd = -1;
std::atomic<const EscpStream*> sent_stream{nullptr};
volatile std::sig_atomic_t writing = 0;   // a printer write and its follower update are under way
volatile std::sig_atomic_t pending = 0;   // the stop signal that came during it, or 0
volatile std::sig_atomic_t stopping = 0;  // the printer is being completed, or was

constexpr int most_files = 4;
char files[most_files][PATH_MAX];
volatile std::sig_atomic_t file_kept[most_files];  // slot i names a file to remove

int slot_of(int signal_number) {
    for (int i = 0; i < stop_signal_count; ++i)
        if (stop_signals[i] == signal_number) return i;
    return 0;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, data, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

/// Sends what leaves the printer ready, as far as the printer takes it.
void complete_printer() {
    const int fd = printer_fd;
    const EscpStream* sent = sent_stream.load();
    if (fd < 0 || !sent) return;
    const EscpCompletion c = sent->completion();
    static const std::uint8_t blank_columns[4096] = {};
    if (!write_all(fd, c.parameters, static_cast<std::size_t>(c.parameter_count))) return;
    for (std::int64_t left = c.zero_bytes; left > 0;) {
        const std::size_t n = left < static_cast<std::int64_t>(sizeof blank_columns) ? static_cast<std::size_t>(left)
                                                                                     : sizeof blank_columns;
        if (!write_all(fd, blank_columns, n)) return;
        left -= static_cast<std::int64_t>(n);
    }
    write_all(fd, c.ending, static_cast<std::size_t>(c.ending_count));
}

void remove_files() {
    for (int i = 0; i < most_files; ++i) {
        if (!file_kept[i]) continue;
        file_kept[i] = 0;
        ::unlink(files[i]);
    }
}

void unblock(int signal_number) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

/// Ends the job by the signal: the handler that was there before (which may
/// give the terminal back first), then the signal's own default action.
void end_by(int signal_number) {
    const struct sigaction& before = previous[slot_of(signal_number)];
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(signal_number);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    ::raise(signal_number);
    unblock(signal_number);
}

/// Completes the printer and removes the files; a second stop signal meanwhile
/// ends the job at once.
void finish_before_the_end() {
    stopping = 1;
    for (int s : stop_signals) unblock(s);
    complete_printer();
    remove_files();
}

extern "C" void on_job_stop_signal(int signal_number) {
    const int saved_errno = errno;
    if (stopping) {
        end_by(signal_number);
    } else if (writing) {
        pending = signal_number;
    } else {
        finish_before_the_end();
        end_by(signal_number);
    }
    errno = saved_errno;
}

}  // namespace

/*
 * No SA_RESTART: a write to a printer that takes nothing (out of paper, a
 * reader that stopped reading) is interrupted, so the stop is not held up
 * by it.
 */
void catch_stop_signals() {
    if (installed) return;
    installed = 1;
    for (int i = 0; i < stop_signal_count; ++i) {
        struct sigaction current {};
        if (::sigaction(stop_signals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_job_stop_signal;
        sigemptyset(&action.sa_mask);
        for (int s : stop_signals) sigaddset(&action.sa_mask, s);
        action.sa_flags = 0;
        ::sigaction(stop_signals[i], &action, &previous[i]);
    }
}

void watch_printer(int fd, const EscpStream* sent) {
    if (fd >= 0) catch_stop_signals();
    sent_stream.store(sent);
    printer_fd = fd;
}

void begin_printer_write() {
    writing = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void end_printer_write() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    writing = 0;
    const int signal_number = pending;
    if (signal_number == 0) return;
    // Through the handlers as they are installed now, so that whatever was
    // set up after this one (the terminal's) has its say too.
    finish_before_the_end();
    ::raise(signal_number);
    end_by(signal_number);
}

bool stop_requested() { return pending != 0; }

void remove_on_stop(const std::string& path) {
    catch_stop_signals();
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < most_files; ++i) {
        if (file_kept[i]) continue;
        std::memcpy(files[i], path.c_str(), path.size() + 1);
        file_kept[i] = 1;
        return;
    }
}

void keep_on_stop(const std::string& path) {
    for (int i = 0; i < most_files; ++i)
        if (file_kept[i] && path == files[i]) file_kept[i] = 0;
}

}  // namespace common::posix
