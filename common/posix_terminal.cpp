#include "posix_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform.h"

namespace common::posix {

bool in_foreground(int fd) {
    pid_t group = ::tcgetpgrp(fd);
    return group != -1 && group == ::getpgrp();
}

namespace {

// The terminal's settings as the user had them, and as the job wants them.
// Kept where the signal handlers can reach them; everything the handlers
// call is async-signal-safe.
struct termios user_settings;
struct termios job_settings;
volatile std::sig_atomic_t taken_over = 0;       // both settings above are filled in
volatile std::sig_atomic_t job_settings_on = 0;  // the terminal has the job's settings

/*
 * From the background the terminal is left alone: the shell has put its
 * own settings back when it took the terminal, and a tcsetattr() from
 * there would stop the job with SIGTTOU.
 */
void give_back() {
    if (job_settings_on) {
        job_settings_on = 0;
        if (in_foreground(STDIN_FILENO)) ::tcsetattr(STDIN_FILENO, TCSANOW, &user_settings);
    }
}

void take_again() {
    if (taken_over && !job_settings_on && in_foreground(STDIN_FILENO)) {
        job_settings_on = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &job_settings);
    }
}

void give_back_at_exit() { give_back(); }

void set_handler(int signal_number, void (*handler)(int), int flags = SA_RESTART,
                 struct sigaction* before = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal_number, &action, before);
}

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
// The handlers that were there before, which the ending signals go on to.
struct sigaction before_ending[5];

/*
 * SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT end the program as they
 * would have, with the terminal given back first. A handler that was there
 * before (the printer's, which leaves the printer ready first) has the
 * signal next, and ends the job itself or when its printer write is over.
 * Otherwise the signal, blocked while its handler runs, is raised again and
 * ends the process on return.
 */
extern "C" void on_ending_signal(int signal_number) {
    give_back();
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        const struct sigaction& before = before_ending[i];
        if (ending_signals[i] != signal_number || (before.sa_flags & SA_SIGINFO) || before.sa_handler == SIG_DFL ||
            before.sa_handler == SIG_IGN)
            continue;
        before.sa_handler(signal_number);
        return;
    }
    set_handler(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// Ctrl-Z: the user's settings while the job is stopped, the job's again
// once it goes on (when it goes on in the foreground).
extern "C" void on_stop_signal(int) {
    const int saved_errno = errno;
    give_back();
    set_handler(SIGTSTP, SIG_DFL);
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, &before);
    ::raise(SIGTSTP);  // stopped here until SIGCONT
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    set_handler(SIGTSTP, on_stop_signal);
    take_again();
    errno = saved_errno;
}

// Also after a stop the job did not see coming (SIGSTOP, SIGTTIN).
extern "C" void on_continue(int) {
    const int saved_errno = errno;
    take_again();
    errno = saved_errno;
}

/// Installs handler unless the signal is ignored: a job that was started
/// with SIGINT or SIGQUIT ignored (as a shell starts background jobs
/// without job control) keeps ignoring them.
void catch_signal(int signal_number, void (*handler)(int)) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    set_handler(signal_number, handler);
}

bool take_over() {
    if (::tcgetattr(STDIN_FILENO, &user_settings) != 0) return false;
    job_settings = user_settings;
    job_settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    job_settings.c_cc[VMIN] = 1;
    job_settings.c_cc[VTIME] = 0;
    // Without SA_RESTART, so that a printer write that a held stop signal
    // interrupts returns (printer_stop.h).
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        struct sigaction current {};
        if (::sigaction(ending_signals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        set_handler(ending_signals[i], on_ending_signal, 0, &before_ending[i]);
    }
    catch_signal(SIGTSTP, on_stop_signal);
    catch_signal(SIGCONT, on_continue);
    std::atexit(give_back_at_exit);
    taken_over = 1;
    take_again();
    return true;
}

/// The next byte from fd: waits without limit when wait_ms is negative,
/// else at most wait_ms. -1 when none came or it cannot be read.
int read_byte(int fd, int wait_ms) {
    if (wait_ms >= 0) {
        struct pollfd p = {fd, POLLIN, 0};
        int ready;
        do ready = ::poll(&p, 1, wait_ms);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) return -1;
    }
    unsigned char byte = 0;
    ssize_t got;
    do got = ::read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

/// Longest run of parameter bytes an escape sequence is read for.
constexpr int longest_sequence = 32;

}  // namespace

bool Keyboard::key_waiting() {
    if (!checked_) {
        checked_ = true;
        is_terminal_ = ::isatty(STDIN_FILENO);
    }
    if (!is_terminal_ || !in_foreground(STDIN_FILENO)) return false;
    if (!taken_over) {
        if (!take_over()) {
            is_terminal_ = false;
            return false;
        }
    } else {
        take_again();  // back in the foreground after bg and fg
    }
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

int Keyboard::read_key() { return read_key_from(STDIN_FILENO); }

void Keyboard::restore() { give_back(); }

int read_key_from(int fd) {
    int key = read_byte(fd, -1);
    if (key != esc_key) return key;
    int next = read_byte(fd, escape_sequence_wait_ms);
    if (next < 0 || next == esc_key) return esc_key;
    if (next == '[') {
        for (int i = 0; i < longest_sequence; ++i) {
            int b = read_byte(fd, escape_sequence_wait_ms);
            if (b < 0 || (b >= 0x40 && b <= 0x7E)) break;
        }
    } else if (next == 'O') {
        read_byte(fd, escape_sequence_wait_ms);
    }
    return sequence_key;
}

}  // namespace common::posix
