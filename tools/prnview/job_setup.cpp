/*
 * The prnview command line, start to finish: arguments are matched against a table of long and
 * short options, applied to ToolOptions and checked as a whole. The stream is then opened and the
 * output folder made. The stream goes to render_stream with a PageFiles sink, which writes each
 * finished page as a PNG and/or a page of one PDF. The stream is opened before the folder is made,
 * so an unreadable stream leaves no new folder. After rendering, the PDF is closed before the
 * outcome is reported. The exit status combines read errors, write errors, the page limit and an
 * empty stream.
 */
#include "job_setup.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "build_config.h"
#include "byte_source.h"
#include "page_image.h"
#include "stream_interpreter.h"

namespace prnview {

namespace {

constexpr const char* program_name = "prnview";

/// Reads a whole decimal number; false when text is not one.
bool read_integer(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    // from_chars takes no leading spaces or '+'. A value too large for an int fails with
    // result_out_of_range. The stop == end test rejects trailing text such as "300x".
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

/// Reads a length in inches ("11", "8.5", "0.25") as 1/2160 inch; false when
/// text is no number from 0 to 1000.
bool read_inches(const std::string& text, std::int64_t& units) {
    double inches = 0;
    const char* end = text.data() + text.size();
    // chars_format::fixed rejects exponent forms such as "1e2".
    auto [stop, error] = std::from_chars(text.data(), end, inches, std::chars_format::fixed);
    // The negated range test also rejects a NaN, since every comparison with it is false. Negative
    // lengths and lengths over 1000 inches fail here.
    if (error != std::errc() || stop != end || text.empty() || !(inches >= 0 && inches <= 1000)) return false;
    // Rounds to the nearest unit: "8.5" gives 8.5 x 2160 = 18360, and "0.0001" gives 0.216, which
    // rounds to 0.
    units = std::llround(inches * static_cast<double>(units_per_inch));
    return true;
}

/// One option of the command line, with its value when it takes one.
struct OptionSpec {
    const char* long_name;
    char short_name;  ///< 0 when there is none
    bool takes_value;
};

// Long names can be shortened to any unique prefix. For example, "--m" fits both "model" and
// "max-pages" and is refused as ambiguous, while "--mo" picks "model".
constexpr OptionSpec option_specs[] = {
    {"output", 'o', true},     {"pdf", 0, false},         {"no-png", 0, false},
    {"dpi", 'r', true},        {"model", 'm', true},      {"ibm", 0, false},
    {"form-length", 0, true},  {"width", 0, true},        {"left", 0, true},
    {"top", 0, true},          {"max-pages", 0, true},    {"help", 'h', false},
    {"version", 0, false},
};

/// Applies one option; empty on success, otherwise the message.
std::string apply_option(const std::string& name, const std::string& value, ToolOptions& options) {
    // Names arrive as a long_name from option_specs, so "help" and "version" never get here. A
    // name with no branch falls through as success.
    ViewSettings& view = options.view;
    std::int64_t units = 0;
    if (name == "output") {
        if (value.empty()) return "--output needs a folder";
        options.output_dir = value;
    } else if (name == "pdf") {
        options.pdf = true;
    } else if (name == "no-png") {
        options.png = false;
    } else if (name == "dpi") {
        // On a bad value, view.resolution may already hold the number that was read, but the
        // message makes read_options return wrong, so that value is never used.
        if (!read_integer(value, view.resolution) || view.resolution < min_resolution ||
            view.resolution > max_resolution)
            return "--dpi takes " + std::to_string(min_resolution) + " to " + std::to_string(max_resolution) +
                   " pixels per inch, not '" + value + "'";
    } else if (name == "model") {
        if (value == "24" || value == "24-pin") view.model = PrinterModel::pin24;
        else if (value == "9" || value == "9-pin") view.model = PrinterModel::pin9;
        else if (value == "auto") view.model = PrinterModel::automatic;
        else return "--model takes 24, 9 or auto, not '" + value + "'";
    } else if (name == "ibm") {
        view.command_set = CommandSet::ibm;
    } else if (name == "form-length" || name == "width") {
        // Width and form length share one range check. The message divides the caps by
        // units_per_inch, giving the whole inches 1 and 22.
        std::int64_t low = name == "width" ? min_paper_width : min_form_length;
        std::int64_t high = name == "width" ? max_paper_width : max_form_length;
        if (!read_inches(value, units) || units < low || units > high)
            return "--" + name + " takes " + std::to_string(low / units_per_inch) + " to " +
                   std::to_string(high / units_per_inch) + " inches, not '" + value + "'";
        (name == "width" ? view.paper_width : view.form_length) = units;
    } else if (name == "left" || name == "top") {
        // Left and top are bounded only by read_inches (0 to 1000 inches). Any tighter limit is
        // left to check_settings at the end of read_options.
        if (!read_inches(value, units)) return "--" + name + " takes inches (such as 0.5), not '" + value + "'";
        (name == "left" ? view.left_offset : view.top_offset) = units;
    } else if (name == "max-pages") {
        if (!read_integer(value, view.max_pages) || view.max_pages < 1 || view.max_pages > max_max_pages)
            return "--max-pages takes 1 to " + std::to_string(max_max_pages) + ", not '" + value + "'";
    }
    return {};
}

/// The long option named, or the only one that the name begins (as "--out"
/// for "--output"); null when there is none or, with `ambiguous` set, when
/// the prefix fits several.
const OptionSpec* find_long(const std::string& name, bool& ambiguous) {
    const OptionSpec* found = nullptr;
    int prefix_of = 0;
    for (const OptionSpec& spec : option_specs) {
        std::string_view long_name = spec.long_name;
        // An exact name wins at once, even when it is also the beginning of a later long name.
        if (name == long_name) return &spec;
        // An empty name, as from "--=x", would be a prefix of every option, so it matches none.
        if (!name.empty() && long_name.substr(0, name.size()) == name) {
            found = &spec;
            ++prefix_of;
        }
    }
    ambiguous = prefix_of > 1;
    // With no match, ambiguous stays false and the caller reports an unknown option.
    return prefix_of == 1 ? found : nullptr;
}

const OptionSpec* find_short(char name) {
    for (const OptionSpec& spec : option_specs)
        if (spec.short_name != 0 && name == spec.short_name) return &spec;
    return nullptr;
}

/// Joins the output folder and a file name.
std::string in_folder(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash: "out/" and "out" both give "out/page-001.png".
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

/// Makes the output folder when it is missing and checks that files can be
/// made in it; empty on success, otherwise the message.
std::string prepare_output_folder(const std::string& folder) {
    struct stat info {};
    // Only a missing folder is made, and only one level. If the parent is missing, mkdir fails and
    // its errno is reported. The 0777 mode is reduced by the umask.
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(folder.c_str(), 0777) != 0)
            return "cannot make the output folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    // Making files needs write and search permission on the folder. access checks these for the
    // real user id.
    if (!S_ISDIR(info.st_mode)) return "cannot write into " + folder + ": it is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the output folder " + folder + ": " + std::strerror(errno);
    return {};
}

/// Writes each page as it comes: a PNG file and/or a page of the PDF.
class PageFiles : public PageSink {
public:
    // Keeps a reference to the options, so they must outlive the sink, as they do in run.
    explicit PageFiles(const ToolOptions& options) : options_(options) {}

    // Returns false with error_ set at the first file that cannot be written. The PNG is written
    // before the PDF page, so a failed PNG skips that page's PDF page.
    bool take_page(const PageRaster& page) override {
        if (options_.png) {
            std::string path = in_folder(options_.output_dir, page_file_name(page.number()));
            std::string problem = write_png(page, path);
            if (!problem.empty()) {
                error_ = "cannot write " + path + ": " + problem;
                return false;
            }
        }
        if (options_.pdf) {
            // Made with the first page, so that a stream without pages leaves no empty PDF.
            if (!pdf_) pdf_ = std::make_unique<PdfDocument>(pdf_path());
            if (!pdf_->add_page(page)) {
                error_ = "cannot write " + pdf_path() + ": " + pdf_->error();
                return false;
            }
        }
        return true;
    }

    /// Closes the PDF; false (with error()) when that failed.
    bool close() {
        // The first error is kept. If a page already failed, a later close failure does not
        // replace its message. Without a PDF, only the earlier result is reported.
        if (pdf_ && !pdf_->close() && error_.empty()) error_ = "cannot write " + pdf_path() + ": " + pdf_->error();
        return error_.empty();
    }

    const std::string& error() const { return error_; }

private:
    std::string pdf_path() const { return in_folder(options_.output_dir, pdf_file_name); }

    const ToolOptions& options_;
    std::unique_ptr<PdfDocument> pdf_;
    std::string error_;
};

/// Plural nouns for the count of repeated warnings of each kind.
const char* repeated_warning_noun(WarningKind kind) {
    switch (kind) {
    case WarningKind::text_character: return "character bytes";
    case WarningKind::control_code: return "control codes";
    case WarningKind::unknown_command: return "commands not drawn";
    case WarningKind::unknown_bit_image_mode: return "bit images in modes the printer lacks";
    case WarningKind::cut_short: return "cut-short commands";
    case WarningKind::past_right_edge: return "bit images past the right edge";
    case WarningKind::model_guessed: return "guesses";
    }
    // Reached only for a value outside the listed kinds.
    return "warnings";
}

const char* printer_name(PrinterModel model) {
    // Any model other than pin9, automatic included, is named 24-pin here.
    return model == PrinterModel::pin9 ? "9-pin" : "24-pin";
}

/// Opens the stream; -1 with a message when it cannot be read.
int open_stream(const std::string& input, std::string& error) {
    // Standard input is handed back as is and never closed by run.
    if (input == "-") return STDIN_FILENO;
    int descriptor = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot read " + input + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Opening a directory read-only can succeed, so fstat catches it and the message uses EISDIR's
    // text.
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        error = "cannot read " + input + ": " + std::strerror(EISDIR);
        return -1;
    }
    return descriptor;
}

}  // namespace

std::string page_file_name(int number) {
    char name[32];
    // Pads to at least three digits: 7 gives "page-007.png" and 1000 gives "page-1000.png". 32
    // bytes fit any int.
    std::snprintf(name, sizeof name, "page-%03d.png", number);
    return name;
}

CommandLine read_options(const std::vector<std::string>& args, ToolOptions& options, std::string& error) {
    bool inputs_only = false;
    bool have_input = false;
    // Starts at 1 because args[0] is the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-", an empty argument, any argument not starting with '-', and everything after "--"
        // count as the stream. The "-" test also guarantees that arg[1] exists for short options.
        if (inputs_only || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) {
                error = "one stream at a time: '" + options.input + "' and '" + arg + "'";
                return CommandLine::wrong;
            }
            options.input = arg;
            have_input = true;
            continue;
        }
        if (arg == "--") {
            inputs_only = true;
            continue;
        }
        const OptionSpec* spec = nullptr;
        bool ambiguous = false;
        std::string value;
        bool has_value = false;
        // This is a starts-with test. A bare "--" was already taken above.
        if (arg.rfind("--", 0) == 0) {
            std::string name = arg.substr(2);
            // Only the first '=' splits the argument. "--dpi=" gives an empty value that still
            // counts as given, and apply_option then refuses it.
            std::size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
                has_value = true;
            }
            spec = find_long(name, ambiguous);
        } else {
            spec = find_short(arg[1]);
            // A short option takes attached text as its value, as in "-r300". "-ho" is refused
            // below because help takes no value.
            if (arg.size() > 2) {
                value = arg.substr(2);
                has_value = true;
            }
        }
        if (!spec) {
            error = (ambiguous ? "ambiguous option '" : "unknown option '") + arg + "'";
            return CommandLine::wrong;
        }
        if (spec->takes_value && !has_value) {
            if (i + 1 >= args.size()) {
                error = "'" + arg + "' needs a value";
                return CommandLine::wrong;
            }
            // The next argument is taken as the value even when it starts with '-': "-o -x" writes
            // into a folder named "-x".
            value = args[++i];
        } else if (!spec->takes_value && has_value) {
            error = "'" + arg + "' takes no value";
            return CommandLine::wrong;
        }
        // Help and version return at once, so arguments after them are not checked. Errors in
        // earlier arguments have already returned.
        if (std::string(spec->long_name) == "help") return CommandLine::help;
        if (std::string(spec->long_name) == "version") return CommandLine::version;
        error = apply_option(spec->long_name, value, options);
        if (!error.empty()) return CommandLine::wrong;
    }
    if (!have_input) {
        error = "no stream given";
        return CommandLine::wrong;
    }
    // Checked after all options, so "--no-png" and "--pdf" may come in either order.
    if (!options.png && !options.pdf) {
        error = "--no-png without --pdf leaves nothing to write";
        return CommandLine::wrong;
    }
    // The last check covers combinations and the ranges left unchecked above. Its empty message
    // means run.
    error = check_settings(options.view);
    return error.empty() ? CommandLine::run : CommandLine::wrong;
}

void show_option_help(std::ostream& out) {
    out << "Usage: prnview [options] STREAM\n"
           "Draws the pages a dot-matrix printer would print from STREAM, a printer\n"
           "byte stream such as the .prn file of morvin24, morvin9 or hzout (\"-\" reads\n"
           "standard input). Only bit-image graphics are drawn, black dots on white.\n"
           "\n"
           "Output:\n"
           "  -o, --output=DIR     folder for the pages, made when missing (default: .)\n"
           "                       Page N is written to DIR/page-NNN.png: page-001.png,\n"
           "                       page-002.png, ... (more digits from page 1000 on).\n"
           "      --pdf            also write all pages into one PDF, DIR/pages.pdf\n"
           "      --no-png         write no PNG files (with --pdf: the PDF alone)\n"
           "  -r, --dpi=N          pixels per inch of the pictures, 10 to 720\n"
           "                       (default: 180, where each 24-pin dot is one pixel)\n"
           "Files of those names are replaced; other files in DIR are left alone.\n"
           "\n"
           "Printer and paper:\n"
           "  -m, --model=MODEL    24: 24-pin ESC/P (ESC * 32, 33, 38, 39 and 40;\n"
           "                           ESC 3 n and ESC J n in 1/180 inch)\n"
           "                       9: 9-pin (ESC * 0 to 7, ESC K, L, Y and Z; ESC 3 n\n"
           "                          and ESC J n in 1/216 inch, ESC A n/72 inch, ESC 2)\n"
           "                       auto: the first bit-image command decides (default)\n"
           "      --ibm            9-pin printer in IBM mode: ESC A only stores its\n"
           "                       spacing and ESC 2 makes it current (default: ESC/P\n"
           "                       mode, where ESC A acts at once and ESC 2 sets 1/6 inch)\n"
           "      --form-length=IN length of a form in inches, 1 to 22 (default: 11);\n"
           "                       the paper is continuous, FF goes to the next form\n"
           "      --width=IN       paper width in inches, 1 to 22 (default: 8.5)\n"
           "      --left=IN        left edge of printing from the paper's edge (default: 0)\n"
           "      --top=IN         top of form below the paper's top edge (default: 0)\n"
           "      --max-pages=N    stop after N pages, 1 to 100000 (default: 10000)\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "Long options may be shortened while they stay unambiguous (--out, --form).\n"
           "\n"
           "Bytes the printer would not draw (text, unknown commands, a bit image cut\n"
           "short) are reported once per kind on standard error, with their offset.\n"
           "Exit status: 0 when every page was written, 1 when the stream could not be\n"
           "read, printed no page, a page could not be written or the page limit was\n"
           "reached, 2 for a wrong command line. A page file is written whole or not at\n"
           "all: one that fails half way (a full disk) is removed.\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ToolOptions options;
    std::string error;
    switch (read_options(args, options, error)) {
    case CommandLine::help:
        show_option_help(out);
        return success_status;
    case CommandLine::version:
        out << program_name << " " << common::version << "\n";
        return success_status;
    case CommandLine::wrong:
        err << program_name << ": " << error << "\n" << "Try 'prnview --help'.\n";
        return usage_status;
    case CommandLine::run:
        break;
    }

    // Opened before the folder is made, so a stream that cannot be read creates nothing.
    int descriptor = open_stream(options.input, error);
    if (descriptor < 0) {
        err << program_name << ": " << error << "\n";
        return failure_status;
    }
    error = prepare_output_folder(options.output_dir);
    if (!error.empty()) {
        if (descriptor != STDIN_FILENO) ::close(descriptor);
        err << program_name << ": " << error << "\n";
        return failure_status;
    }

    // The name is used in read-error messages.
    FileSource source(descriptor, options.input == "-" ? "standard input" : options.input);
    PageFiles files(options);
    auto show_warning = [&err](const Warning& warning) {
        err << program_name << ": warning: " << warning.message << "\n";
    };
    RenderReport report = render_stream(source, options.view, files, show_warning);
    // Closed before anything is reported, so a PDF that fails at its end counts as a write
    // failure.
    bool closed = files.close();
    // The descriptor stays open until rendering and closing are both done.
    if (descriptor != STDIN_FILENO) ::close(descriptor);

    for (int kind = 0; kind < warning_kind_count; ++kind) {
        // Each count includes the warning already printed through show_warning, so a count of 5
        // adds "4 more". A count of 0 or 1 prints nothing.
        std::int64_t more = report.warning_counts[static_cast<std::size_t>(kind)] - 1;
        if (more > 0)
            err << program_name << ": warning: " << more << " more "
                << repeated_warning_noun(static_cast<WarningKind>(kind)) << " after the one above\n";
    }
    int status = success_status;
    // A read error makes the status failure but does not stop the report. The pages drawn before
    // the error are still summarised.
    if (!source.error().empty()) {
        err << program_name << ": " << source.error() << "\n";
        status = failure_status;
    }
    // A write failure returns at once, with no summary, because the output is incomplete.
    if (report.outcome == RenderOutcome::sink_failed || !closed) {
        err << program_name << ": " << files.error() << "\n";
        return failure_status;
    }
    // At the page limit, the pages up to it stay written and are summarised below, but the status
    // is failure.
    if (report.outcome == RenderOutcome::page_limit) {
        err << program_name << ": the stream goes on past page " << options.view.max_pages
            << ", the last one allowed (--max-pages); the pages up to it were written\n";
        status = failure_status;
    }
    // A stream that draws no page is a failure even when it was read without error.
    if (report.pages == 0) {
        err << program_name << ": the stream prints no page; nothing was written\n";
        status = failure_status;
    } else {
        out << program_name << ": " << report.pages << (report.pages == 1 ? " page" : " pages") << " for a "
            << printer_name(report.model) << " printer written to " << options.output_dir << "\n";
    }
    return status;
}

}  // namespace prnview
