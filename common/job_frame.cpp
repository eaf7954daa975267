/*
 * Holds the steps that start_job and run_job call in order: the standard options, the greeting,
 * the opening of the text, and the reports after the page loop. Each step writes its own messages
 * through the platform and passes only a result back, so the templates hold no texts.
 */
#include "job_frame.h"

#include "encodings.h"

#include "standard_options.h"

namespace common {

void show_option_help(Platform& platform, const ProgramTexts& texts) { platform.console(texts.option_help); }

std::optional<int> answer_standard_option(Platform& platform, const ProgramTexts& texts,
                                          const std::vector<std::string>& args) {
    switch (standard_option(args)) {
    case StandardOption::help:
        // Through answer(), so the help reaches standard output even when the printer stream goes
        // there (PRN=-).
        platform.answer(std::string(texts.usage) + std::string(texts.option_help) + more_help_text(texts.name, texts.more_options));
        return success_status;
    case StandardOption::version:
        platform.answer(version_text(texts.name));
        return success_status;
    case StandardOption::none:
        break;
    }
    return std::nullopt;
}

bool greet(Platform& platform, const ProgramTexts& texts, const std::vector<std::string>& args) {
    if (!texts.banner.empty()) platform.console(texts.banner);
    // Two arguments are the program name and the text file; fewer means no text file was named, so
    // the usage is shown and the run ends.
    if (args.size() >= 2) return true;
    platform.console(texts.usage);
    show_option_help(platform, texts);
    return false;
}

std::unique_ptr<TextStream> open_text_file(Platform& platform, const std::string& path, Encoding encoding,
                                           AmbiguousWidth ambiguous_width) {
    std::string reason;
    std::unique_ptr<TextStream> text = open_text(platform, path, encoding, reason, ambiguous_width);
    if (!text) {
        platform.console("\ninput file does not exist.");
        // The console line comes first; the reason, when open_text gave one, follows on standard
        // error with the path before it.
        if (!reason.empty()) platform.report(path + ": " + reason);
    }
    return text;
}

int end_of_job(Platform& platform, const std::string& text_file, TextStream& text, const GlyphSources& glyphs,
               Encoding encoding, int status) {
    std::string summary = glyphs.summary();
    const std::string read_as = text.read_as();
    // The hint is added only when substitutes were printed, the encoding was left automatic, and
    // the text was not read as UTF-8.
    if (glyphs.substitutes() > 0 && encoding == Encoding::automatic && read_as != encoding_info(Encoding::utf8).display_name)
        summary += "; the text was read as " + read_as + ": if it is in another encoding, name it with /enc=";
    if (!summary.empty()) platform.report(summary);
    if (std::optional<UnprintedText> rest = text.unprinted_after_end()) {
        platform.report("the end-of-text byte 0x1A" + (rest->line > 0 ? " on line " + std::to_string(rest->line) : "") +
                        " ends the GB2312 text: " +
                        (rest->bytes == 1 ? std::string("the byte after it was")
                                          : "the " + std::to_string(rest->bytes) + " bytes after it were") +
                        " not printed");
    }
    std::string error = text.read_error();
    if (!error.empty()) {
        platform.report("cannot read " + (text_file == "-" ? std::string("standard input") : text_file) + ": " +
                        error + "; the text after that was not printed");
        // Overrides any status from the page loop, success included.
        return failure_status;
    }
    return status;
}

void say_where_printed(Platform& platform, const PrinterPort& printer) {
    // finish() reports a failed printer, and an empty default file means the user chose the
    // destination, so nothing is said in either case.
    if (printer.bytes_sent() == 0 || platform.printer_failed()) return;
    const std::string file = platform.default_printer_file();
    if (file.empty()) return;
    // Pages are counted as the form feeds sent; 1 gives "page", any other count "pages".
    const int pages = printer.form_feeds();
    platform.report("printed " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + " to " + file);
}

}  // namespace common
