// Start-up of morvin24: options, checks, print state and fonts, in the
// frame every program runs in.
#include <string_view>

#include "extension_font_format.h"
#include "column_widths.h"
#include "font_search.h"
#include "job.h"
#include "line_breaking.h"
#include "option_scan.h"

namespace morvin24 {

namespace {

constexpr const char* margins_exceed_paper = "left margin + right margin exceed paper width\n";

/// What morvin24 says in the frame. "imbeaded" is the program's own word.
constexpr common::ProgramTexts texts = {
    "morvin24",
    "\nMorvin 1.1, 24-pin print utility\n"
    "Prints GB2312 Chinese text as 24-dot graphics on ESC/P printers.\n"
    "To interrupt printing, please press Esc key.\n",
    "usage:\tmorvin24 <options> filename\n",
    "Options are:\n"
    "/w=\tset paper width, default: 80, maximum: 132\n"
    "/lf=\tset left margin, default: /lf=5\n"
    "/r=\tset right margin, default: /r=2\n"
    "\tleft+right margin must be no larger than paper width\n"
    "/ln=\tset length per page, default: 72\n"
    "/np\tno page numbering, default: numbering\n"
    "/ls=\tset line separation, default: /ls=2\n"
    "/ni\ttreat imbeaded commands printables\n",
    mono_help,
};

void show_option_help(common::Platform& platform) { common::show_option_help(platform, texts); }

enum class NumberOption { absent, claimed, refused };

/*
 * Claims the first argument that starts with prefix (letters in either
 * case) and sets setting to the number after it, when that lies in low to
 * high; otherwise, and when nothing follows the prefix, the setting stays
 * as it is. A value not taken as written is said on standard error. A
 * number that does not fit in 16 bits is refused with its own message
 * rather than cut down to its low bits.
 */
NumberOption number_option(common::OptionScan& scan, common::Platform& platform, std::string_view prefix,
                           int& setting, int low = -32768, int high = 32767) {
    const std::string* arg = scan.claim_prefix(prefix);
    if (!arg) return NumberOption::absent;
    const std::optional<common::DecimalValue> number = common::value_after(*arg, prefix);
    if (number && !number->fits_16_bits) {
        platform.report("option value out of range (-32768 to 32767): " + *arg);
        return NumberOption::refused;
    }
    if (number && number->value >= low && number->value <= high) setting = static_cast<int>(number->value);
    common::say_value_used(platform, *arg, number, low, high, setting);
    return NumberOption::claimed;
}

// Joins a directory prefix and a name; the prefix is empty or ends with '/'.
std::string in_directory(const std::string& directory, const char* name) { return directory + name; }

/// "/usr/share/morvin/ziku24.1 is damaged: shorter than 318096 bytes", and
/// the like.
std::string damaged(const std::string& font_path, const char* how, std::int64_t bytes) {
    return font_path + " is damaged: " + how + " than " + std::to_string(bytes) + " bytes";
}

/*
 * Sets path_buffer to the directory of the fonts. ziku24.1 and ziku24.2 are
 * one pair, taken whole from the first place that holds both: the current
 * directory, the program's own directory (or, where its path is unknown,
 * the directories of PATH), the installed data directory. So a lone file
 * never hides a whole pair further on. When no place holds both, the first
 * place that holds ziku24.1 is taken and its missing partner is named;
 * when none holds ziku24.1 either, the program's own directory is named,
 * or, where that is unknown, "font file cannot be found!" is said.
 */
bool find_font_directory(Job& job) {
    common::Platform& platform = job.platform;
    const std::vector<std::string> places = common::font_search_places(platform);
    for (const std::string& place : places) {
        if (common::holds_all(platform, place, {first_font_name, second_font_name})) {
            job.path_buffer = place;
            return true;
        }
    }
    for (const std::string& place : places) {
        if (common::holds_all(platform, place, {first_font_name})) {
            job.path_buffer = place;
            return true;
        }
    }
    std::optional<std::string> own = common::program_directory(platform);
    if (!own) {
        platform.console("font file cannot be found!");
        return false;
    }
    job.path_buffer = *own;
    return true;
}

/*
 * ziku24.1 is read into memory, its 4418 records and never more; ziku24.2
 * is held open, to be read when a character first needs it. Either file
 * shorter than its records, or longer than any font file, is refused with
 * one message before anything is printed: a short font would print blank
 * glyphs, a huge one take memory and time for nothing.
 */
bool load_fonts(Job& job) {
    common::Platform& platform = job.platform;
    common::LoadResult first =
        common::load_whole_file(platform, in_directory(job.path_buffer, first_font_name), first_font_bytes,
                                job.first_font);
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
    job.second_font_file = platform.files().open_binary(in_directory(job.path_buffer, second_font_name));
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

/*
 * One pass over the arguments per option, in a fixed order; the first
 * argument that matches claims the option, and a second one of the same
 * kind stays unclaimed. Claimed counts even when the value is missing or
 * (for /w=) outside 1 to 132. The margin test of /r= uses the values in
 * force at that pass.
 */
bool read_options(Job& job, const std::vector<std::string>& args) {
    common::Platform& platform = job.platform;
    Settings& s = job.settings;
    common::OptionScan scan(args);

    if (scan.claim_word("/np")) s.page_numbering = false;
    if (scan.claim_word("/ni")) s.embedded_commands = false;
    if (number_option(scan, platform, "/lf=", s.left_margin) == NumberOption::refused) return false;
    if (number_option(scan, platform, "/w=", s.paper_width, 1, largest_paper_width) == NumberOption::refused)
        return false;
    switch (number_option(scan, platform, "/r=", s.right_margin)) {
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
    if (number_option(scan, platform, "/ln=", s.page_length) == NumberOption::refused) return false;
    if (number_option(scan, platform, "/ls=", s.line_separation) == NumberOption::refused) return false;
    if (!common::read_encoding_option(scan.claim_prefix(common::encoding_option), platform, s.encoding)) return false;
    if (!common::read_ambiguous_width_option(scan.claim_prefix(common::ambiguous_width_option), platform,
                                             s.ambiguous_width))
        return false;
    if (scan.claim_word(common::line_breaking_option)) s.line_breaking = true;
    if (scan.claim_word(mono_option)) s.mono = true;
    if (scan.unclaimed() > 0) {
        show_option_help(platform);
        platform.console("check your options!\n");
        return false;
    }
    return true;
}

namespace {

/*
 * Every setting that would leave a line no room, a page no line, or ask
 * for a backward feed is refused once all options are in.
 */
bool check_settings(Job& job) {
    common::Platform& platform = job.platform;
    const Settings& s = job.settings;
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

/*
 * Start-up after the text is open, in order: the print state, the font
 * directory, ziku24.1 into memory, ziku24.2 held open, both checked for
 * their length.
 */
bool set_up_printing(Job& job) {
    job.char_size = CharSize::normal;
    recompute_line_geometry(job);
    job.dot_column = 0;
    job.page_y = 0;
    job.page_length_units = std::int64_t{page_length_unit} * job.settings.page_length;
    job.line_separation_units = std::int64_t{line_separation_unit} * job.settings.line_separation;
    job.more_text = true;
    job.page_number = 1;

    if (!find_font_directory(job) || !load_fonts(job)) return false;
    const std::string data = common::installed_data_directory(job.platform);
    job.glyphs.use_font(job.platform, common::font_places(job.path_buffer, data, common::extension_font24_name));
    if (job.settings.mono)
        job.glyphs.use_half_font(job.platform, common::font_places(job.path_buffer, data, common::mono_font24_name),
                                 common::mono24);
    else
        job.glyphs.use_half_font(job.platform, common::font_places(job.path_buffer, data, common::half_font24_name),
                                 common::proportional24);
    return true;
}

}  // namespace

const common::ProgramFrame<Job> frame = {texts, read_options, check_settings, set_up_printing, page_loop};

int run(common::Platform& platform, const std::vector<std::string>& args) {
    return common::run_job(frame, platform, args);
}

}  // namespace morvin24
