// The platform on Linux.
#pragma once

#include <string>

#include "platform.h"
#include "printer_sink.h"

namespace common {

/// The real machine. Built once in main() from the command line: the program
/// name prefixes printer-fault messages, and the last argument, the text
/// file, names the default printer file when PRN is not set.
class PosixPlatform final : public Platform {
public:
    PosixPlatform(int argc, char** argv);
    ~PosixPlatform() override;

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override;
    bool key_waiting() override;
    int read_key() override;
    void console(std::string_view text) override;
    void notice(std::string_view line) override;
    bool file_readable(const std::string& path) override;
    std::unique_ptr<BinaryFile> open_input(const std::string& path, std::string& reason) override;
    std::unique_ptr<BinaryFile> open_binary(const std::string& path) override;
    std::unique_ptr<OutputFile> create_file(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool remove_file(const std::string& path) override;
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    int system_major_version() override;
    std::string program_path() override;
    int finish(int status) override;

private:
    std::string program_name_;
    std::string argv0_;
    std::string text_file_;
    std::unique_ptr<PrinterSink> printer_;
    bool keyboard_ready_ = false;
    bool keyboard_is_terminal_ = false;
    bool finished_ = false;
    bool console_to_stderr_ = false;  // the printer stream has standard output
    bool console_line_open_ = false;  // the last message ended without a line end
};

}  // namespace common
