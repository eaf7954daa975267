/*
 * Runs a built program as a child process. ProgramLaunch builds argv and environment in the
 * parent; run_program forks, sends the child's streams to temporary files and execs; wait_for_exit
 * polls until the child ends, and then the console, standard output and PRN file are read back.
 */
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "temp_dir.h"

extern char** environ;

namespace testing_support {

namespace {

// The pointers point into strings, which must outlive the result and not be resized; the trailing
// null ends the array for execve.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

/// Everything a file descriptor holds from its start.
std::string read_from_start(int fd) {
    std::string out;
    // The child's writes left the shared offset at the end, so it seeks back first; a failed seek
    // gives "", a failed read what came before it.
    if (::lseek(fd, 0, SEEK_SET) != 0) return out;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) out.append(block, static_cast<std::size_t>(n));
    return out;
}

}  // namespace

ProgramLaunch::ProgramLaunch(const std::string& program, const std::string& folder,
                             const std::vector<std::string>& args, const std::optional<std::string>& prn)
    : folder_(folder) {
    argv_strings_.push_back(program);
    argv_strings_.insert(argv_strings_.end(), args.begin(), args.end());
    // Every inherited PRN entry is dropped, so the child sees PRN only when prn is given.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PRN=", 4) != 0) environment_strings_.emplace_back(*e);
    if (prn) environment_strings_.push_back("PRN=" + *prn);
    argv_ = pointers_to(argv_strings_);
    environment_ = pointers_to(environment_strings_);
}

void ProgramLaunch::exec() const {
    // _exit skips atexit handlers and the stdio buffers copied at fork.
    if (::chdir(folder_.c_str()) != 0) ::_exit(126);
    ::execve(argv_[0], argv_.data(), environment_.data());
    ::_exit(127);
}

int wait_for_exit(pid_t pid, const std::function<void()>& while_waiting) {
    // 6000 polls of 10 ms make the one-minute limit; WNOHANG keeps the loop free to call
    // while_waiting between checks.
    for (int i = 0; i < 6000; ++i) {
        if (while_waiting) while_waiting();
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ADD_FAILURE() << "the program did not end";
    return -1;
}

ProgramOutcome run_program(const std::string& program, const std::string& folder,
                           const std::vector<std::string>& args, const std::optional<std::string>& prn,
                           const ProgramStreams& streams) {
    const ProgramLaunch launch(program, folder, args, prn);
    // The console goes to a file of its own, so a program that writes much
    // never waits on a pipe nobody reads yet.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> console(std::tmpfile(), std::fclose);
    ProgramOutcome o;
    if (!console) {
        ADD_FAILURE() << "no temporary file for the console";
        return o;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(std::tmpfile(), std::fclose);
    const int console_fd = ::fileno(console.get());
    // Without output_apart, or when the second temporary file could not be made, standard output
    // shares the console file, keeping both streams in write order.
    const int output_fd = streams.output_apart && output ? ::fileno(output.get()) : console_fd;
    const std::string input = streams.input;
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only open, dup2 and the prepared exec run in the child; input was copied out of streams
        // before fork.
        int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(output_fd, 1) < 0 || ::dup2(console_fd, 2) < 0) ::_exit(126);
        launch.exec();
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return o;
    }
    o.status = wait_for_exit(pid);
    o.console = read_from_start(console_fd);
    if (output_fd != console_fd) o.standard_output = read_from_start(output_fd);
    // An empty PRN or a command (leading '|') leaves printer "" and printer_opened false; a
    // relative one is found under folder.
    if (prn && !prn->empty() && !prn->starts_with('|')) {
        const std::string file = prn->starts_with('/') ? *prn : folder + "/" + *prn;
        o.printer_opened = path_exists(file);
        struct stat st {};
        const bool fifo = ::stat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
        if (!fifo) o.printer = read_bytes(file);  // a FIFO's bytes went to its reader
    }
    return o;
}

}  // namespace testing_support
