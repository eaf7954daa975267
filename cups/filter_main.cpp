// morvintext: the CUPS filter that prints text/plain jobs through morvin24,
// morvin9 or hzout, the program that the printer's PPD names.
//
//   morvintext job-id user title copies options [file]
//
// CUPS names the PPD in the environment (PPD) and the text's charset in
// CHARSET; without a file the text comes on standard input. The printer
// stream goes to standard output: a reset and the form length of the job's
// page size, then the program's stream. The messages go to standard error as
// CUPS log lines; a failed job ends with a status other than 0.
#include <string>
#include <vector>

#include "filter_job.h"
#include "job_options.h"
#include "posix_filter_platform.h"
#include "printer_description.h"

namespace {

/// Logs message as the reason the job failed, and ends it.
int fail(morvintext::PosixFilterPlatform& platform, const std::string& message) {
    platform.console(message + "\n");
    return platform.finish(common::failure_status);
}

}  // namespace

int main(int argc, char** argv) {
    morvintext::PosixFilterPlatform platform(MORVINTEXT_BIN_DIRECTORY);
    if (argc < 6 || argc > 7) return fail(platform, "usage: morvintext job-id user title copies options [file]");
    int copies = 1;
    if (!morvintext::read_copies(argv[4], copies))
        return fail(platform, std::string("the number of copies must be from 1 to 9999, not \"") + argv[4] + "\"");
    const std::string ppd = platform.environment("PPD").value_or("");
    if (ppd.empty()) return fail(platform, "no PPD: CUPS names the printer's PPD file in the variable PPD");

    morvintext::JobRequest request;
    std::string error;
    if (!morvintext::read_printer_description(ppd, argv[5], request, error)) return fail(platform, error);
    request.charset = morvintext::job_charset(platform.environment("CONTENT_TYPE"), platform.environment("CHARSET"));
    std::vector<std::string> args;
    std::vector<std::string> warnings = request.warnings;
    if (!morvintext::program_arguments(request, argc == 7 ? argv[6] : "-", args, error, &warnings))
        return fail(platform, error);
    for (const std::string& w : morvintext::unhonoured_options(request.job_options)) warnings.push_back(w);
    std::string page_ranges;
    for (const auto& [name, value] : request.job_options)
        if (name == "page-ranges") page_ranges = value;
    if (!page_ranges.empty()) {
        morvintext::PageRanges ranges;
        if (!morvintext::read_page_ranges(page_ranges, ranges))
            return fail(platform, "page-ranges=" + page_ranges + " names no pages: ranges such as 1-3,5 or 7-");
        platform.select_pages(ranges);
    }

    platform.stand_in_for(args.front());
    for (const std::string& w : warnings) platform.warn(w);
    platform.begin_job(morvintext::job_start(request.paper_length_points));
    std::string command_line;
    for (const std::string& arg : args) command_line += (command_line.empty() ? "" : " ") + arg;
    platform.log_debug(command_line);
    const int status = morvintext::print_copies(platform, args, copies, [&platform] { platform.end_copy(); });
    const morvintext::PageSelector* selector = platform.page_selector();
    if (status == common::success_status && selector && selector->pages_passed() == 0)
        platform.warn("page-ranges=" + page_ranges + " chooses none of the " + std::to_string(selector->pages_seen()) +
                      " pages of the job: nothing was printed");
    return platform.finish(status);
}
