// The machine as a program's job sees it when CUPS runs it as a filter.
#pragma once

#include <string>
#include <vector>

#include "page_selection.h"
#include "platform.h"
#include "posix_files.h"
#include "printer_sink.h"

namespace morvintext {

/*
 * The platform of a CUPS filter, on Linux. The printer stream goes to
 * standard output. Whatever the job says goes to standard error as the log
 * lines CUPS reads: the programs' own messages as "INFO: " lines; what they
 * report beyond them (substitutes and the /enc= hint, a setting corrected)
 * and what the filter itself could not honour as "WARNING: " lines, which
 * CUPS keeps as the job's state message over later INFO lines; and "ERROR: "
 * lines for the message that ended a failed job. No key is ever waiting.
 * Files and the environment are the real ones.
 *
 * The files it makes are private to the job (mode 0600) and removed when
 * CUPS cancels the job (SIGTERM).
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
    /// Writes a "WARNING: " line: something the user must know about a job
    /// that prints.
    void warn(std::string_view text);
    /// Bytes that go to the printer before the job's first byte (job_start()
    /// of job_options.h); a job that prints nothing sends none of them.
    void begin_job(std::string start) { start_ = std::move(start); }
    /// From now on only the pages the ranges choose reach the printer
    /// (page_selection.h).
    void select_pages(const PageRanges& ranges) { selector_ = std::make_unique<PageSelector>(ranges); }
    /// Ends the stream of one copy of the job, for the page selection.
    void end_copy();
    /// The page selection, when there is one.
    const PageSelector* page_selector() const { return selector_.get(); }

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override;
    bool key_waiting() override { return false; }
    int read_key() override { return 0; }
    void console(std::string_view text) override;
    void report(std::string_view text) override;
    void show_progress(std::string_view text) override;
    void end_progress(std::string_view) override {}
    common::Files& files() override { return files_; }
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    std::optional<std::string> program_path() override;
    /// Writes out the stream, then the held message: as ERROR lines when
    /// status is not 0 (or the stream could not be written), else as it
    /// came (INFO or WARNING). A job that printed with more than one
    /// warning ends with one more WARNING line that holds them all, so the
    /// job's state message shows every one. When the backend has gone
    /// (standard output a pipe without reader), the filter ends by SIGPIPE,
    /// which CUPS leaves to the backend's status.
    int finish(int status) override;

private:
    /// Writes each non-empty line of text to standard error after prefix.
    void log_lines(std::string_view prefix, std::string_view text);
    /// Sends bytes of the job to the printer, the job's start first.
    void send(const std::uint8_t* data, std::size_t count);
    /// Logs the held message (as INFO, or WARNING for a report) and holds
    /// nothing.
    void release_held();

    std::string bin_directory_;
    std::string start_;  ///< still to be sent before the first byte of the job
    std::unique_ptr<PageSelector> selector_;
    std::string program_ = "morvintext";
    common::PosixFiles files_{*this, common::MadeFiles::private_to_job};
    std::unique_ptr<common::PrinterSink> printer_;
    /// The job's last message, held until it is known whether the job
    /// failed with it: the text of the last console() call and the report
    /// lines that complete it.
    std::string held_;
    bool held_line_open_ = false;  // the held console text ended without a line end
    bool held_is_report_ = false;  // the held message is a report of its own: a warning
    std::vector<std::string> warnings_;  // every warning given, in order
    std::string last_progress_;
    bool finished_ = false;
};

}  // namespace morvintext
