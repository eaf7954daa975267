/*
 * Runs a program under a small forked shell on a new pseudo-terminal so tests can watch job
 * control. The shell forks the program into its own process group and reports over a close-on-exec
 * pipe: first the program's pid, then each waitpid status. A second pipe holds the program until
 * its group and the terminal's foreground are set. Terminal output is read from the non-blocking
 * master into output_. The destructor kills an unfinished program and reaps the shell.
 */
#include "terminal_job.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace testing_support {

namespace {

void write_all(int fd, const void* data, std::size_t count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        // Gives up silently on an error or a zero-byte write.
        if (n <= 0) return;
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

/// The shell, after fork(): only calls that are safe there.
[[noreturn]] void run_shell(const ProgramLaunch& launch, TerminalJob::Place place, int slave, int report,
                            int go_read, int go_write) {
    // login_tty makes the slave the controlling terminal and the standard streams of a new
    // session; 126 and 125 mark a setup failure.
    if (::login_tty(slave) != 0) ::_exit(126);
    ::signal(SIGTTOU, SIG_IGN);  // so the shell may hand the terminal over
    pid_t program = ::fork();
    if (program == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_DFL);
        struct rlimit no_core = {0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        char go = 0;
        // Blocks until the shell writes "g", so the program cannot exec before its process group
        // and foreground are set.
        while (::read(go_read, &go, 1) < 0 && errno == EINTR) {
        }
        ::close(go_read);
        ::close(go_write);
        ::close(report);
        launch.exec();
    }
    if (program < 0) ::_exit(125);
    ::setpgid(program, program);
    if (place == TerminalJob::Place::foreground) ::tcsetpgrp(STDIN_FILENO, program);
    // The pid goes first; the constructor reads exactly that before any status.
    write_all(report, &program, sizeof program);
    write_all(go_write, "g", 1);
    for (;;) {
        int status = 0;
        // WUNTRACED and WCONTINUED make stops and continues reported, not only the end.
        pid_t r = ::waitpid(program, &status, WUNTRACED | WCONTINUED);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ::_exit(0);
        write_all(report, &status, sizeof status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) ::_exit(0);
    }
}

}  // namespace

TerminalJob::TerminalJob(const ProgramLaunch& launch, Place place) {
    int report[2], go[2];
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || ::pipe2(report, O_CLOEXEC) != 0 ||
        ::pipe(go) != 0) {
        ADD_FAILURE() << "no pseudo-terminal or pipe";
        return;
    }
    shell_ = ::fork();
    if (shell_ == 0) {
        ::close(master_);
        ::close(report[0]);
        run_shell(launch, place, slave_, report[1], go[0], go[1]);
    }
    ::close(report[1]);
    ::close(go[0]);
    ::close(go[1]);
    reports_ = report[0];
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    // If the shell dies before reporting, its write end closes and this read comes up short,
    // leaving program_ at -1.
    if (shell_ < 0 || ::read(reports_, &program_, sizeof program_) != sizeof program_) {
        ADD_FAILURE() << "the shell did not start the program";
        program_ = -1;
    }
}

TerminalJob::~TerminalJob() {
    if (program_ > 0 && !ended_) {
        ::kill(program_, SIGKILL);
        // Waits up to 10 s for the kill's status, which sets ended_.
        next_change(10000);
    }
    if (shell_ > 0) ::waitpid(shell_, nullptr, 0);
    for (int fd : {master_, slave_, reports_})
        if (fd >= 0) ::close(fd);
}

struct termios TerminalJob::settings() const {
    struct termios t {};
    ::tcgetattr(slave_, &t);
    return t;
}

bool TerminalJob::wait_for_settings(const std::function<bool(const struct termios&)>& test) {
    // 6000 rounds of 10 ms, about a minute; draining each round reads the master's output into
    // output_ before each look.
    for (int i = 0; i < 6000; ++i) {
        drain();
        if (test(settings())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void TerminalJob::type(std::string_view keys) { write_all(master_, keys.data(), keys.size()); }

int TerminalJob::next_change(int timeout_ms, const std::function<void()>& while_waiting) {
    // After the end status, or with no report pipe, no further change can come.
    if (ended_ || reports_ < 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        drain();
        if (while_waiting) while_waiting();
        struct pollfd p = {reports_, POLLIN, 0};
        // Each poll waits 10 ms, so drain and while_waiting run about every 10 ms until the
        // deadline.
        if (::poll(&p, 1, 10) > 0) {
            int status = 0;
            if (::read(reports_, &status, sizeof status) != sizeof status) return -1;
            if (WIFEXITED(status) || WIFSIGNALED(status)) ended_ = true;
            return status;
        }
    }
    return -1;
}

const std::string& TerminalJob::output() {
    drain();
    return output_;
}

void TerminalJob::drain() {
    char block[4096];
    // Stops at the first read that gives no bytes, such as when none are waiting on the
    // non-blocking master.
    for (ssize_t n; (n = ::read(master_, block, sizeof block)) > 0;) output_.append(block, static_cast<std::size_t>(n));
}

bool is_users_setting(const struct termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

}  // namespace testing_support
