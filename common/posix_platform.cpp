#include "posix_platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "posix_files.h"

namespace common {

namespace {

// The terminal's settings as they were before the keyboard was first
// polled. Kept where a signal handler can reach them.
struct termios saved_terminal;
volatile std::sig_atomic_t terminal_changed = 0;

void restore_terminal() {
    if (terminal_changed) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
        terminal_changed = 0;
    }
}

// SIGINT, SIGTERM and SIGHUP end the program as they would have, but with
// the terminal given back its echo and line editing first.
extern "C" void restore_terminal_and_reraise(int signal_number) {
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

PosixPlatform::PosixPlatform(int argc, char** argv) {
    argv0_ = argc > 0 ? argv[0] : "";
    program_name_ = argv0_.substr(argv0_.rfind('/') == std::string::npos ? 0 : argv0_.rfind('/') + 1);
    if (argc > 1) text_file_ = argv[argc - 1];
    const char* prn = std::getenv("PRN");
    console_to_stderr_ = prn && std::string_view(prn) == standard_output_printer;
}

PosixPlatform::~PosixPlatform() { restore_terminal(); }

void PosixPlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    if (!printer_) printer_ = std::make_unique<PrinterSink>(environment("PRN").value_or(""), text_file_);
    printer_->write(data, count);
}

bool PosixPlatform::printer_failed() { return printer_ && printer_->failed(); }

/*
 * The first poll puts a terminal into non-canonical mode without echo, so a
 * key is seen as soon as it is pressed and Esc does not show. Standard input
 * that is no terminal (a pipe, a file, /dev/null) never has a key waiting:
 * its bytes are not keys.
 */
bool PosixPlatform::key_waiting() {
    if (!keyboard_ready_) {
        keyboard_ready_ = true;
        keyboard_is_terminal_ = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_terminal) == 0;
        if (keyboard_is_terminal_) {
            struct termios raw = saved_terminal;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            std::signal(SIGINT, restore_terminal_and_reraise);
            std::signal(SIGTERM, restore_terminal_and_reraise);
            std::signal(SIGHUP, restore_terminal_and_reraise);
            std::atexit(restore_terminal);
            terminal_changed = 1;
            ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
    }
    if (!keyboard_is_terminal_) return false;
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

int PosixPlatform::read_key() {
    unsigned char key = 0;
    if (::read(STDIN_FILENO, &key, 1) != 1) return -1;
    return key;
}

void PosixPlatform::console(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), console_to_stderr_ ? stderr : stdout);
    if (!text.empty()) console_line_open_ = text.back() != '\n';
}

/*
 * Several of the programs' own messages end without a line end; a notice
 * after one of them ends that line first, so it starts a line of its own.
 */
void PosixPlatform::notice(std::string_view line) {
    if (console_line_open_) console("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.*s\n", program_name_.c_str(), static_cast<int>(line.size()), line.data());
}

bool PosixPlatform::file_readable(const std::string& path) { return posix::file_readable(path); }

std::unique_ptr<BinaryFile> PosixPlatform::open_input(const std::string& path, std::string& reason) {
    return posix::open_input(path, reason);
}

std::unique_ptr<BinaryFile> PosixPlatform::open_binary(const std::string& path) {
    return posix::open_binary(path);
}

std::unique_ptr<OutputFile> PosixPlatform::create_file(const std::string& path) {
    return posix::create_file(path);
}

bool PosixPlatform::rename_file(const std::string& from, const std::string& to) {
    return posix::rename_file(from, to);
}

bool PosixPlatform::remove_file(const std::string& path) { return posix::remove_file(path); }

std::unique_ptr<std::uint8_t[]> PosixPlatform::allocate(std::size_t count) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[count]());
}

std::optional<std::string> PosixPlatform::environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// The program's own path is what the system resolves for the running
// executable. Without /proc it is unknown, and the programs fall back on
// searching PATH, as they do on systems that cannot tell them.
int PosixPlatform::system_major_version() { return program_path().empty() ? 2 : 3; }

std::string PosixPlatform::program_path() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

int PosixPlatform::finish(int status) {
    if (finished_) return status;
    finished_ = true;
    bool printed = !printer_ || printer_->close();
    restore_terminal();
    std::fflush(stdout);
    if (!printed) {
        std::fprintf(stderr, "%s: %s\n", program_name_.c_str(), printer_->error().c_str());
        return failure_status;
    }
    return status;
}

}  // namespace common
