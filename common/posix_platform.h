// The platform on Linux.
#pragma once

#include <string>

#include "platform.h"
#include "posix_files.h"
#include "posix_terminal.h"
#include "printer_sink.h"

namespace common {

/// The real machine. Built once in main() from the command line: the program
/// name prefixes the lines on standard error, and the last argument, the
/// text file, names the default printer file when PRN is not set.
class PosixPlatform final : public Platform {
public:
    PosixPlatform(int argc, char** argv);
    ~PosixPlatform() override;

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override;
    std::string default_printer_file() override;
    bool key_waiting() override;
    int read_key() override;
    void console(std::string_view text) override;
    void answer(std::string_view text) override;
    void report(std::string_view text) override;
    void show_progress(std::string_view text) override;
    void end_progress(std::string_view last_line) override;
    Files& files() override { return files_; }
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    std::optional<std::string> program_path() override;
    int finish(int status) override;

private:
    /// Writes text to standard error as it is.
    void write_error(std::string_view text);
    /// Blanks the progress line, if one is shown.
    void erase_progress();

    std::string program_name_;
    std::string argv0_;
    std::string text_file_;
    std::unique_ptr<PrinterSink> printer_;
    PosixFiles files_{*this};
    posix::Keyboard keyboard_;
    std::size_t progress_width_ = 0;  // characters of the progress line shown; 0 for none
    bool console_line_open_ = false;  // the last console text ended without a line end
    bool finished_ = false;
    bool console_to_stderr_ = false;  // the printer stream has standard output
};

}  // namespace common
