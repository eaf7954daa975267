#include "job_setup.h"

#include <memory>
#include <string_view>

#include "extension_font_format.h"
#include "font_search.h"
#include "job_end.h"
#include "option_scan.h"
#include "page_loop.h"
#include "standard_options.h"

namespace morvin24 {

namespace {

constexpr const char* first_font_name = "ziku24.1";
constexpr const char* second_font_name = "ziku24.2";
constexpr const char* margins_exceed_paper = "left margin + right margin exceed paper width\n";
constexpr std::string_view usage_text = "usage:\tmorvin24 <options> filename\n";
/// The nine lines of option help.
constexpr std::string_view option_help_text =
    "Options are:\n"
    "/w=\tset paper width, default: 80, maximum: 132\n"
    "/lf=\tset left margin, default: /lf=5\n"
    "/r=\tset right margin, default: /r=2\n"
    "\tleft+right margin must be no larger than paper width\n"
    "/ln=\tset length per page, default: 72\n"
    "/np\tno page numbering, default: numbering\n"
    "/ls=\tset line separation, default: /ls=2\n"
    "/ni\ttreat imbeaded commands printables\n";

void show_banner(common::Platform& platform) {
    platform.console("\nMorvin 1.1, 24-pin print utility\n");
    platform.console("Prints GB2312 Chinese text as 24-dot graphics on ESC/P printers.\n");
    platform.console("To interrupt printing, please press Esc key.\n");
}

enum class NumberOption { absent, claimed, refused };

/*
 * Claims the first argument that starts with prefix (letters in either
 * case) and hands the number after it to apply. Nothing after the prefix
 * leaves the setting as it is. A number that does not fit in 16 bits is
 * refused with its own message rather than cut down to its low bits.
 */
template <typename Apply>
NumberOption number_option(common::OptionScan& scan, common::Platform& platform, std::string_view prefix,
                           Apply apply) {
    const std::string* arg = scan.claim_prefix(prefix);
    if (!arg) return NumberOption::absent;
    std::optional<common::DecimalValue> number = common::value_after(*arg, prefix);
    if (!number) return NumberOption::claimed;
    if (!number->fits_16_bits) {
        platform.report("option value out of range (-32768 to 32767): " + *arg);
        return NumberOption::refused;
    }
    apply(static_cast<int>(number->value));
    return NumberOption::claimed;
}

// The settings every line and page needs, checked once all options are in.
bool layout_is_usable(common::Platform& platform, const Settings& s) {
    if (s.left_margin < 0 || s.right_margin < 0) {
        platform.report("margins cannot be negative");
        return false;
    }
    if (std::int64_t{s.left_margin} + s.right_margin >= s.paper_width) {
        platform.console(margins_exceed_paper);
        return false;
    }
    if (!leaves_room(s.paper_width, s.left_margin, s.right_margin)) {
        platform.report("left margin + right margin leave no room for a character");
        return false;
    }
    if (s.page_length < 1) {
        platform.report("page length must be at least 1");
        return false;
    }
    if (s.line_separation < 0) {
        platform.report("line separation cannot be negative");
        return false;
    }
    return true;
}

// Joins a directory prefix and a name; the prefix is empty or ends with '/'.
std::string in_directory(const std::string& directory, const char* name) { return directory + name; }

/// "/usr/share/morvin/ziku24.1 is damaged: shorter than 318096 bytes", and
/// the like.
std::string damaged(const std::string& font_path, const char* how, std::int64_t bytes) {
    return font_path + " is damaged: " + how + " than " + std::to_string(bytes) + " bytes";
}

/*
 * ziku24.1 is read into memory, its 4418 records and never more; ziku24.2
 * is held open, to be read when a character first needs it. When the font
 * directory has no ziku24.1, the installed data directory is tried last,
 * and both files then come from there; when neither has it, the message
 * names the font directory. Either file shorter than its records, or
 * longer than any font file, is refused with one message before anything
 * is printed: a short font would print blank glyphs, a huge one take
 * memory and time for nothing.
 */
bool load_fonts(Job& job) {
    common::Platform& platform = job.platform;
    common::LoadResult first =
        common::load_whole_file(platform, in_directory(job.path_buffer, first_font_name), first_font_bytes,
                                job.first_font);
    if (first == common::LoadResult::cannot_open) {
        const std::string data_directory = common::installed_data_directory(platform);
        if (!data_directory.empty() && data_directory != job.path_buffer) {
            first = common::load_whole_file(platform, in_directory(data_directory, first_font_name),
                                            first_font_bytes, job.first_font);
            if (first != common::LoadResult::cannot_open) job.path_buffer = data_directory;
        }
    }
    switch (first) {
    case common::LoadResult::loaded:
        break;
    case common::LoadResult::too_large:
        platform.report(damaged(in_directory(job.path_buffer, first_font_name), "longer", common::largest_font_file));
        return false;
    case common::LoadResult::cannot_open:
    case common::LoadResult::no_memory:
        platform.console("In sufficient memory or font file not in directory " + job.path_buffer);
        return false;
    }
    if (job.first_font.file_length() < first_font_bytes) {
        platform.report(damaged(in_directory(job.path_buffer, first_font_name), "shorter", first_font_bytes));
        return false;
    }
    job.second_font_file = platform.open_binary(in_directory(job.path_buffer, second_font_name));
    if (!job.second_font_file) {
        platform.console(std::string(second_font_name) + " is not available!");
        return false;
    }
    const std::int64_t second_size = job.second_font_file->size();
    if (second_size > common::largest_font_file) {
        platform.report(damaged(in_directory(job.path_buffer, second_font_name), "longer", common::largest_font_file));
        return false;
    }
    if (second_size < static_cast<std::int64_t>(second_font_bytes)) {
        platform.report(damaged(in_directory(job.path_buffer, second_font_name), "shorter", second_font_bytes));
        return false;
    }
    return true;
}

}  // namespace

void recompute_line_geometry(Job& job) {
    const int cell = job.size().cell_dots;
    const Settings& s = job.settings;
    job.left_margin_dots = cell * s.left_margin;
    job.line_width_dots = cell * (s.paper_width - s.left_margin - s.right_margin);
}

bool leaves_room(int paper_width, int left_margin, int right_margin) {
    return left_margin >= 0 && right_margin >= 0 &&
           std::int64_t{paper_width} - left_margin - right_margin >= min_text_cells;
}

void show_option_help(common::Platform& platform) { platform.console(option_help_text); }

/*
 * One pass over the arguments per option, in a fixed order; the first
 * argument that matches claims the option, and a second one of the same
 * kind stays unclaimed. Claimed counts even when the value is missing or
 * (for /w=) outside 1 to 132. The margin test of /r= uses the values in
 * force at that pass. Every setting that would leave a line no room, a page
 * no line, or ask for a backward feed is refused after the passes.
 */
bool read_options(Job& job, const std::vector<std::string>& args) {
    common::Platform& platform = job.platform;
    Settings& s = job.settings;
    common::OptionScan scan(args);

    if (scan.claim_word("/np")) s.page_numbering = false;
    if (scan.claim_word("/ni")) s.embedded_commands = false;
    if (number_option(scan, platform, "/lf=", [&](int n) { s.left_margin = n; }) == NumberOption::refused)
        return false;
    auto set_width = [&](int n) {
        if (n >= 1 && n <= largest_paper_width) s.paper_width = n;
    };
    if (number_option(scan, platform, "/w=", set_width) == NumberOption::refused) return false;
    switch (number_option(scan, platform, "/r=", [&](int n) { s.right_margin = n; })) {
        case NumberOption::refused:
            return false;
        case NumberOption::claimed:
            if (std::int64_t{s.left_margin} + s.right_margin >= s.paper_width) {
                platform.console(margins_exceed_paper);
                return false;
            }
            break;
        case NumberOption::absent:
            break;
    }
    if (number_option(scan, platform, "/ln=", [&](int n) { s.page_length = n; }) == NumberOption::refused)
        return false;
    if (number_option(scan, platform, "/ls=", [&](int n) { s.line_separation = n; }) == NumberOption::refused)
        return false;
    if (!common::read_encoding_option(scan.claim_prefix(common::encoding_option), platform, s.encoding)) return false;
    if (scan.unclaimed() > 0) {
        show_option_help(platform);
        platform.console("check your options!\n");
        return false;
    }
    return layout_is_usable(platform, s);
}

bool find_font_directory(Job& job) {
    std::optional<std::string> directory =
        common::find_font_directory(job.platform, {first_font_name}, {first_font_name});
    if (!directory) return false;
    job.path_buffer = *directory;
    return true;
}

/*
 * Start-up, in order: banner, options, print state, text file, font
 * directory, ziku24.1 into memory, ziku24.2 held open, both checked for
 * their length. Every failure prints one message and ends with status 255
 * before a byte reaches the printer. --help and --version come before all
 * of it, the banner too, and end with status 0.
 */
int run(common::Platform& platform, const std::vector<std::string>& args) {
    switch (common::standard_option(args)) {
    case common::StandardOption::help:
        platform.answer(std::string(usage_text) + std::string(option_help_text) +
                        common::more_help_text("morvin24"));
        return common::success_status;
    case common::StandardOption::version:
        platform.answer(common::version_text("morvin24"));
        return common::success_status;
    case common::StandardOption::none:
        break;
    }
    show_banner(platform);
    if (args.size() < 2) {
        platform.console(usage_text);
        show_option_help(platform);
        return common::failure_status;
    }
    auto job = std::make_unique<Job>(platform);
    if (!read_options(*job, args)) return common::failure_status;

    job->char_size = CharSize::normal;
    recompute_line_geometry(*job);
    job->dot_column = 0;
    job->page_y = 0;
    job->page_length_units = std::int64_t{page_length_unit} * job->settings.page_length;
    job->line_separation_units = std::int64_t{line_separation_unit} * job->settings.line_separation;
    job->more_text = true;
    job->page_number = 1;

    std::string reason;
    job->input_file = common::open_text(platform, args.back(), job->settings.encoding, reason);
    if (!job->input_file) {
        platform.console("\ninput file does not exist.");
        if (!reason.empty()) platform.report(args.back() + ": " + reason);
        return common::failure_status;
    }
    if (!find_font_directory(*job)) return common::failure_status;
    if (!load_fonts(*job)) return common::failure_status;
    job->wide_glyphs.use_font(platform, common::font_places(job->path_buffer,
                                                            common::installed_data_directory(platform),
                                                            common::extension_font24_name));
    const int status = page_loop(*job);
    return common::end_of_job(platform, args.back(), *job->input_file, job->wide_glyphs, job->settings.encoding,
                              status);
}

}  // namespace morvin24
