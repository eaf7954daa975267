#include "posix_filter_platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "posix_files.h"

namespace morvintext {

PosixFilterPlatform::PosixFilterPlatform(std::string bin_directory) : bin_directory_(std::move(bin_directory)) {}

PosixFilterPlatform::~PosixFilterPlatform() = default;

void PosixFilterPlatform::stand_in_for(const std::string& program) { program_ = program; }

void PosixFilterPlatform::log_debug(std::string_view text) { log_lines("DEBUG: ", text); }

void PosixFilterPlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    if (!printer_) printer_ = std::make_unique<common::PrinterSink>(common::standard_output_printer, "");
    printer_->write(data, count);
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

void PosixFilterPlatform::release_held() {
    log_lines("INFO: ", held_);
    held_.clear();
    held_line_open_ = false;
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
}

void PosixFilterPlatform::show_progress(std::string_view text) {
    release_held();
    if (text == last_progress_) return;
    last_progress_ = text;
    log_lines("INFO: ", text);
}

bool PosixFilterPlatform::file_readable(const std::string& path) {
    std::string refusal;
    const bool readable = common::posix::file_readable(path, refusal);
    refused_.tell(*this, path, path, refusal);
    return readable;
}

std::unique_ptr<common::BinaryFile> PosixFilterPlatform::open_input(const std::string& path, std::string& reason) {
    return common::posix::open_input(path, reason);
}

std::unique_ptr<common::BinaryFile> PosixFilterPlatform::open_binary(const std::string& path) {
    std::string refusal;
    std::unique_ptr<common::BinaryFile> file = common::posix::open_binary(path, refusal);
    refused_.tell(*this, path, path, refusal);
    return file;
}

std::unique_ptr<common::OutputFile> PosixFilterPlatform::create_file(const std::string& path) {
    return common::posix::create_file(path);
}

std::unique_ptr<common::OutputFile> PosixFilterPlatform::create_unique_file(const std::string& name_start,
                                                                          std::string& path, std::string& reason) {
    return common::posix::create_unique_file(name_start, path, reason);
}

bool PosixFilterPlatform::create_directories(const std::string& path) {
    return common::posix::create_directories(path);
}

bool PosixFilterPlatform::rename_file(const std::string& from, const std::string& to, std::string& reason) {
    return common::posix::rename_file(from, to, reason);
}

bool PosixFilterPlatform::remove_file(const std::string& path) { return common::posix::remove_file(path); }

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
std::string PosixFilterPlatform::program_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return "";
    return (self.parent_path() / bin_directory_ / program_).lexically_normal().string();
}

int PosixFilterPlatform::finish(int status) {
    if (finished_) return status;
    finished_ = true;
    const bool printed = !printer_ || printer_->close();
    log_lines(status == common::success_status ? "INFO: " : "ERROR: ", held_);
    held_.clear();
    if (!printed) {
        log_lines("ERROR: ", program_ + ": " + printer_->error());
        return common::failure_status;
    }
    return status;
}

}  // namespace morvintext
