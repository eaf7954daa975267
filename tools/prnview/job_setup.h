// The prnview command: options, start-up and the run that writes the pages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "job.h"

namespace prnview {

/// Exit status of a run that wrote every page (warnings about the stream
/// included).
inline constexpr int success_status = 0;
/// Exit status when the stream could not be read or printed no page, a page
/// could not be written or the page limit was reached.
inline constexpr int failure_status = 1;
/// Exit status of a wrong command line.
inline constexpr int usage_status = 2;

/// Name of the PDF that --pdf writes into the output folder.
inline constexpr const char* pdf_file_name = "pages.pdf";

/// Everything the command line sets.
struct ToolOptions {
    ViewSettings view;             ///< printer, paper and resolution
    std::string input;             ///< stream file; "-" for standard input
    std::string output_dir = ".";  ///< folder the pages are written into
    bool png = true;               ///< one PNG a page
    bool pdf = false;              ///< all pages in one PDF
};

/// What the command line asks for.
enum class CommandLine { run, help, version, wrong };

/// Reads the arguments (args[0] is the program name) into options. wrong
/// comes with a message in error (without a line end).
CommandLine read_options(const std::vector<std::string>& args, ToolOptions& options, std::string& error);

/// File name of page `number` (from 1) in the output folder: page-001.png,
/// ..., page-999.png, page-1000.png, ...
std::string page_file_name(int number);

/// Writes the usage text.
void show_option_help(std::ostream& out);

/// The whole command: reads the options, draws the stream and writes the
/// pages. Messages go to out (the summary) and err (warnings and errors);
/// returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace prnview
