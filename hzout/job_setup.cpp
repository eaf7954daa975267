// Start-up of hzout: options, their bounds, band buffers and the font, in
// the frame every program runs in. hzout has no banner.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "extension_font_format.h"
#include "font_search.h"
#include "column_widths.h"
#include "gb2312.h"
#include "job.h"
#include "line_breaking.h"
#include "option_scan.h"

namespace hzout {

namespace {

/// What hzout says in the frame. "/24" is kept out of the option help on
/// purpose.
constexpr common::ProgramTexts texts = {
    "hzout",
    "",
    "usage: hzout [options] <filename>\n",
    "The options are:\n"
    "/ibm\tfor IBM print mode\n"
    "/np\tdo not put page number at bottom of the page\n"
    "/lf=n\tset left margin in number of characters\n"
    "/ll=n\tset line length in number of characters\n"
    "/ln=n\tset number of lines per page\n",
};
constexpr const char* font_missing_text = "ziku not in directory";
constexpr const char* font_short_text = " is damaged: shorter than 237632 bytes";
constexpr const char* font_long_text = " is damaged: longer than ";
constexpr const char* no_memory_text = "not enough memory for the line buffers";

/*
 * Sets setting to the number after the 4-character prefix of an "="
 * option, held within the range of int so that check_settings sees how far
 * out it is; a bare prefix leaves the setting as it is. A value not taken
 * as written is said on standard error; the bounds then refuse a value they
 * cannot print with.
 */
void take_value(common::Platform& platform, const std::string& arg, int& setting) {
    constexpr std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    const std::optional<common::DecimalValue> value = common::value_after(arg, std::string_view(arg).substr(0, 4));
    if (value) setting = static_cast<int>(std::clamp<std::int64_t>(value->value, low, high));
    common::say_value_used(platform, arg, value, low, high, setting);
}

/*
 * ziku from the program's own directory, else from the installed data
 * directory; path_buffer says which. Only a file that cannot be opened
 * sends the search on; when neither place has it, path_buffer is the
 * program's own directory.
 */
common::LoadResult load_font(Job& job) {
    common::Platform& platform = job.platform;
    job.path_buffer = common::program_directory(platform).value_or("");
    common::LoadResult result =
        common::load_whole_file(platform, job.path_buffer + font_name, common::ziku_file_bytes, job.font);
    const std::string data_directory = common::installed_data_directory(platform);
    if (result == common::LoadResult::cannot_open && !data_directory.empty() && data_directory != job.path_buffer) {
        result = common::load_whole_file(platform, data_directory + font_name, common::ziku_file_bytes, job.font);
        if (result != common::LoadResult::cannot_open) job.path_buffer = data_directory;
    }
    return result;
}

/// The bounds a job can print with; the message that says which one a
/// setting breaks, or "".
std::string bounds_broken(const Settings& settings) {
    if (settings.left_margin < 0) return "left margin (/lf=n) must not be negative";
    if (settings.line_length < 1) return "line length (/ll=n) must be at least 1";
    if (settings.page_numbering && settings.line_length < 2)
        return "line length (/ll=n) must be at least 2 when page numbers are printed";
    if (settings.page_length < 1 || settings.page_length > max_page_length)
        return "lines per page (/ln=n) must be from 1 to 32767";
    std::int64_t width = (std::int64_t{settings.left_margin} + settings.line_length) * cell_dots + 1;
    if (width > max_bitmap_width) return "left margin and line length together must not exceed 1820 characters";
    return "";
}

}  // namespace

/*
 * Each argument is tested against the options in turn and the first match
 * wins: hzout's own rule, not the pass per option of the other two
 * programs. "/24" is compared exactly, the others ignoring letter case. A
 * bare "/lf=", "/ln=" or "/ll=" is accepted and changes nothing. Later
 * options override earlier ones, so "/24" and "/ln=n" win by position. The
 * first argument that is no option ends the start with its message.
 */
bool read_options(Job& job, const std::vector<std::string>& args) {
    Settings& settings = job.settings;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "/24") {
            settings.page_length = short_page_length;
        } else if (common::equals_ignoring_case(arg, "/ibm")) {
            ++settings.ibm_mode_commands;
        } else if (common::equals_ignoring_case(arg, "/np")) {
            settings.page_numbering = false;
        } else if (common::starts_with_ignoring_case(arg, "/lf=")) {
            take_value(job.platform, arg, settings.left_margin);
        } else if (common::starts_with_ignoring_case(arg, "/ln=")) {
            take_value(job.platform, arg, settings.page_length);
        } else if (common::starts_with_ignoring_case(arg, "/ll=")) {
            take_value(job.platform, arg, settings.line_length);
        } else if (common::starts_with_ignoring_case(arg, common::encoding_option)) {
            settings.encoding_argument = arg;
        } else if (common::starts_with_ignoring_case(arg, common::ambiguous_width_option)) {
            settings.ambiguous_width_argument = arg;
        } else if (common::equals_ignoring_case(arg, common::line_breaking_option)) {
            settings.line_breaking = true;
        } else {
            job.platform.console("option " + arg + " does not exist");
            return false;
        }
    }
    return true;
}

namespace {

/*
 * The bounds a job can print with: a margin of no negative width, at least
 * one character per line (two with page numbers, where the number line
 * needs its parentheses), at least one line per page, and band buffers
 * whose width stays within 16 bits. Values far out of 16 bits arrive
 * clamped to int and fail here too. The "/enc=" and "/aw=" options are
 * judged after the bounds, in that order.
 */
bool check_settings(Job& job) {
    Settings& settings = job.settings;
    const std::string broken = bounds_broken(settings);
    if (!broken.empty()) {
        job.platform.report(broken);
        return false;
    }
    if (!settings.encoding_argument.empty() &&
        !common::read_encoding_option(&settings.encoding_argument, job.platform, settings.encoding))
        return false;
    return settings.ambiguous_width_argument.empty() ||
           common::read_ambiguous_width_option(&settings.ambiguous_width_argument, job.platform,
                                               settings.ambiguous_width);
}

/*
 * The band buffers, then the font: looked for in the program's own
 * directory, and after it in the installed data directory. Every failure
 * prints one message and sends nothing: the program's own on the console,
 * the bounds it adds on standard error.
 */
bool set_up_printing(Job& job) {
    common::Platform& platform = job.platform;
    const Settings& s = job.settings;
    job.dot_column = s.left_margin * cell_dots;
    job.bitmap_width = (s.left_margin + s.line_length) * cell_dots + 1;
    job.band_bytes = job.bitmap_width + cell_dots;
    auto bytes = static_cast<std::size_t>(job.band_bytes);
    job.upper_band = platform.allocate(bytes);
    if (job.upper_band) job.lower_band = platform.allocate(bytes);
    if (!job.lower_band) {
        platform.report(no_memory_text);
        return false;
    }

    common::LoadResult loaded = load_font(job);
    const std::string own = common::program_directory(platform).value_or("");
    const std::string data = common::installed_data_directory(platform);
    job.glyphs.use_font(platform, common::font_places(own, data, common::extension_font16_name));
    job.glyphs.use_half_font(platform, common::font_places(own, data, common::half_font16_name), common::narrow16);
    switch (loaded) {
    case common::LoadResult::loaded:
        break;
    case common::LoadResult::too_large:
        platform.report(job.path_buffer + font_name + font_long_text + std::to_string(common::largest_font_file) +
                        " bytes");
        return false;
    case common::LoadResult::cannot_open:
    case common::LoadResult::no_memory:
        platform.console(font_missing_text);
        return false;
    }
    // Every stored record is read without a further bounds check, so a
    // font that lacks some of them is refused here. Bytes past the last
    // record are never read.
    if (job.font.file_length() < common::ziku_file_bytes) {
        platform.report(job.path_buffer + font_name + font_short_text);
        return false;
    }
    return true;
}

}  // namespace

const common::ProgramFrame<Job> frame = {texts, read_options, check_settings, set_up_printing, page_loop};

int run(common::Platform& platform, const std::vector<std::string>& args) {
    return common::run_job(frame, platform, args);
}

}  // namespace hzout
