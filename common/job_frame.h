// The frame every printing program runs in.
//
// morvin24, morvin9 and hzout start and end a run alike: --help and
// --version, the banner, the usage text, the options, the text file, the
// page loop, the end-of-job line. Each fills the frame with its own texts
// and drives it with its own stages, through one small table of functions:
// what differs between the programs lives in the table, never in copies of
// the frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "printer_port.h"
#include "text_decoding.h"
#include "glyph_sources.h"

namespace common {

/// What read_line tells the page loop.
enum class LineRead {
    line_ended,  ///< the line is drawn: it is full, a line end ended it, or the text ended
    page_break,  ///< a page break was read; nothing drawn on the line before it is printed
};

/// A program's own texts, shown exactly as it has always shown them.
struct ProgramTexts {
    std::string_view name;         ///< as --version and the manual page give it
    std::string_view banner;       ///< shown first on every run; empty for none
    std::string_view usage;        ///< shown, with the option help, when no text file is named
    std::string_view option_help;  ///< the lines of option help
    /// Lines on the program's own options that its option help does not
    /// show, for --help alone (more_help_text()).
    std::string_view more_options = {};
};

/*
 * A program in the frame: its texts and its stages, each working on the
 * program's own Job. A Job is made from the Platform and holds at least
 * input_file (the text), settings.encoding, settings.ambiguous_width,
 * glyphs and printer (its PrinterPort).
 *
 * The stages that can refuse a run print their one message and return
 * false; nothing has reached the printer then.
 */
template <class Job>
struct ProgramFrame {
    ProgramTexts texts;
    /// The options (the arguments between the program name and the text
    /// file) into job.settings.
    bool (*read_options)(Job& job, const std::vector<std::string>& args);
    /// Refuses settings that the printing cannot honour.
    bool (*check_settings)(Job& job);
    /// With the text open: the fonts, the line buffers, the settings in the
    /// printer's units.
    bool (*set_up_printing)(Job& job);
    /// Prints the text page by page; returns success_status, or
    /// failure_status when the job was stopped.
    int (*page_loop)(Job& job);
};

/// Shows the option help.
void show_option_help(Platform& platform, const ProgramTexts& texts);

/// When --help, -h or --version stands among the arguments: its answer,
/// and the status to end with (success_status). Nothing otherwise.
std::optional<int> answer_standard_option(Platform& platform, const ProgramTexts& texts,
                                          const std::vector<std::string>& args);

/// The banner, where the program has one; then, when no text file is
/// named, the usage text and the option help, and false.
bool greet(Platform& platform, const ProgramTexts& texts, const std::vector<std::string>& args);

/// Opens the text to print. When it cannot be opened: "\ninput file does
/// not exist." and, on standard error, the reason when there is one.
std::unique_ptr<TextStream> open_text_file(Platform& platform, const std::string& path, Encoding encoding,
                                           AmbiguousWidth ambiguous_width);

/*
 * Ends a job that read its text to the end (or stopped early): one report
 * for the characters printed as the substitute, one for the text that an
 * end-of-text byte 0x1A left unprinted, and one for a read error of the
 * text, which makes the job a failure (status 255), since the rest of the
 * text was not printed. When the automatic rule read the text as GB2312,
 * GBK or GB18030, the first report says so and names the option: a text in
 * some other encoding shows as substitutes. Returns the status to end with.
 */
int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const GlyphSources& glyphs,
               Encoding encoding, int status);

/// When the user chose no destination for the printer stream (PRN not
/// set), one line on standard error that says where it went: "printed 3
/// pages to letter.prn". Nothing when nothing was sent, or the printer
/// failed, which the platform reports itself.
void say_where_printed(Platform& platform, const PrinterPort& printer);

/// The start of a run, up to the page loop: the job ready for it; or null,
/// with status set to what the run ends with (success_status after --help
/// or --version, failure_status after the message of a refused start).
template <class Job>
std::unique_ptr<Job> start_job(const ProgramFrame<Job>& program, Platform& platform,
                               const std::vector<std::string>& args, int& status) {
    status = failure_status;
    if (std::optional<int> answered = answer_standard_option(platform, program.texts, args)) {
        status = *answered;
        return nullptr;
    }
    if (!greet(platform, program.texts, args)) return nullptr;
    auto job = std::make_unique<Job>(platform);
    if (!program.read_options(*job, args) || !program.check_settings(*job)) return nullptr;
    job->input_file =
        open_text_file(platform, args.back(), job->settings.encoding, job->settings.ambiguous_width);
    if (!job->input_file || !program.set_up_printing(*job)) return nullptr;
    status = success_status;
    return job;
}

/// A whole run: the start, the page loop, the end of the job. args[0] is
/// the program's name as typed, args.back() the text file. Returns the
/// exit status: success_status for a complete job and for --help and
/// --version, failure_status for the usage text, a refused start, a job
/// stopped, and a text that could not be read to its end.
template <class Job>
int run_job(const ProgramFrame<Job>& program, Platform& platform, const std::vector<std::string>& args) {
    int status = failure_status;
    std::unique_ptr<Job> job = start_job(program, platform, args, status);
    if (!job) return status;
    status = program.page_loop(*job);
    job->printer.flush();
    status = end_of_job(platform, args.back(), *job->input_file, job->glyphs, job->settings.encoding, status);
    say_where_printed(platform, job->printer);
    return status;
}

}  // namespace common
