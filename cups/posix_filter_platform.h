// The machine as a program's job sees it when CUPS runs it as a filter.
#pragma once

#include <string>
#include <vector>

#include "platform.h"
#include "posix_files.h"
#include "printer_sink.h"

namespace morvintext {

/*
 * The platform of a CUPS filter, on Linux. The printer stream goes to
 * standard output. Whatever the job says goes to standard error as the log
 * lines CUPS reads: "INFO: " lines, and "ERROR: " lines for the message that
 * ended a failed job. No key is ever waiting. Files and the environment are
 * the real ones.
 *
 * The program's own path is that of the program the filter runs, installed
 * in the bin folder beside the filter's lib/cups/filter: the job finds its
 * fonts where that program finds them.
 */
class PosixFilterPlatform final : public common::Platform {
public:
    /// bin_directory: the folder of the programs, relative to the filter's
    /// own folder ("../../../bin").
    explicit PosixFilterPlatform(std::string bin_directory);
    ~PosixFilterPlatform() override;

    /// Names the program whose job runs next: its name begins every
    /// report line, and program_path() is its installed path.
    void stand_in_for(const std::string& program);
    /// Writes a "DEBUG: " line, which CUPS keeps in its log only.
    void log_debug(std::string_view text);

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override;
    bool key_waiting() override { return false; }
    int read_key() override { return 0; }
    void console(std::string_view text) override;
    void report(std::string_view text) override;
    void show_progress(std::string_view text) override;
    void end_progress(std::string_view) override {}
    bool file_readable(const std::string& path) override;
    std::unique_ptr<common::BinaryFile> open_input(const std::string& path, std::string& reason) override;
    std::unique_ptr<common::BinaryFile> open_binary(const std::string& path) override;
    std::unique_ptr<common::OutputFile> create_file(const std::string& path) override;
    std::unique_ptr<common::OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                                           std::string& reason) override;
    bool create_directories(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to, std::string& reason) override;
    bool remove_file(const std::string& path) override;
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    int system_major_version() override { return 3; }
    std::string program_path() override;
    /// Writes out the stream, then the held message: as ERROR lines when
    /// status is not 0 (or the stream could not be written), else as INFO.
    int finish(int status) override;

private:
    /// Writes each non-empty line of text to standard error after prefix.
    void log_lines(std::string_view prefix, std::string_view text);
    /// Logs the held message as INFO lines and holds nothing.
    void release_held();

    std::string bin_directory_;
    std::string program_ = "morvintext";
    common::posix::RefusedFiles refused_;
    std::unique_ptr<common::PrinterSink> printer_;
    /// The job's last message, held until it is known whether the job
    /// failed with it: the text of the last console() call and the report
    /// lines that complete it.
    std::string held_;
    bool held_line_open_ = false;  // the held console text ended without a line end
    std::string last_progress_;
    bool finished_ = false;
};

}  // namespace morvintext
