#include "posix_platform.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>


namespace common {

PosixPlatform::PosixPlatform(int argc, char** argv) {
    argv0_ = argc > 0 ? argv[0] : "";
    program_name_ = argv0_.substr(argv0_.rfind('/') == std::string::npos ? 0 : argv0_.rfind('/') + 1);
    if (argc > 1) text_file_ = argv[argc - 1];
    const char* prn = std::getenv("PRN");
    console_to_stderr_ = prn && std::string_view(prn) == standard_output_printer;
}

PosixPlatform::~PosixPlatform() = default;

void PosixPlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    if (!printer_) {
        printer_ = std::make_unique<PrinterSink>(
            environment("PRN").value_or(""), text_file_,
            [this](const std::string& destination) { report("waiting for the printer " + destination + "..."); });
    }
    printer_->write(data, count);
}

bool PosixPlatform::printer_failed() { return printer_ && printer_->failed(); }

std::string PosixPlatform::default_printer_file() {
    return environment("PRN").value_or("").empty() ? default_printer_name(text_file_) : "";
}

bool PosixPlatform::key_waiting() { return keyboard_.key_waiting(); }

int PosixPlatform::read_key() { return keyboard_.read_key(); }

void PosixPlatform::console(std::string_view text) {
    erase_progress();
    std::fwrite(text.data(), 1, text.size(), console_to_stderr_ ? stderr : stdout);
    if (!text.empty()) console_line_open_ = text.back() != '\n';
}

void PosixPlatform::answer(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void PosixPlatform::write_error(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

/*
 * Most of the programs' own messages end without a line end. A line on
 * standard error that follows one ends that message's line first, so it
 * starts a line of its own wherever the two streams go.
 */
void PosixPlatform::report(std::string_view text) {
    erase_progress();
    if (console_line_open_) console("\n");
    write_error(program_name_ + ": " + std::string(text) + "\n");
}

/*
 * The progress line is rewritten in place: a carriage return, the text, and
 * blanks over whatever the longer line before left. No terminal control
 * sequences are used, so any terminal shows it. A job in the background
 * shows none (it would write over the shell's line, and with "stty tostop"
 * be stopped for it).
 */
void PosixPlatform::show_progress(std::string_view text) {
    if (!::isatty(STDERR_FILENO) || !posix::in_foreground(STDERR_FILENO)) return;
    const std::string line = program_name_ + ": " + std::string(text);
    std::string out = "\r" + line;
    if (line.size() < progress_width_) out += std::string(progress_width_ - line.size(), ' ') + "\r" + line;
    progress_width_ = line.size();
    write_error(out);
}

void PosixPlatform::erase_progress() {
    if (progress_width_ == 0) return;
    write_error("\r" + std::string(progress_width_, ' ') + "\r");
    progress_width_ = 0;
}

void PosixPlatform::end_progress(std::string_view last_line) {
    erase_progress();
    if (!last_line.empty() && ::isatty(STDERR_FILENO)) report(last_line);
}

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
// searching PATH.
std::optional<std::string> PosixPlatform::program_path() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::nullopt;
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
    erase_progress();
    keyboard_.restore();
    std::fflush(stdout);
    if (!printed) {
        report(printer_->error());
        return failure_status;
    }
    return status;
}

}  // namespace common
