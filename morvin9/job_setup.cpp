// Start-up of morvin9: options, checks, fonts, and the settings turned into
// dots and lines, in the frame every program runs in.
#include <algorithm>
#include <optional>

#include "extension_font_format.h"
#include "font_search.h"
#include "column_widths.h"
#include "gb2312.h"
#include "job.h"
#include "line_breaking.h"
#include "make_ziku16.h"
#include "option_scan.h"

namespace morvin9 {

namespace {

struct DensityRow {
    const char* option;         // exact spelling on the command line
    int dots_per_inch;          // bit-image columns per inch
    std::uint8_t graphics_mode; // m of ESC * m
};

// Indexed by Density. Scanned after the other options, in this order, so
// the last of them on this list wins whatever the command line's order.
constexpr DensityRow density_rows[] = {
    {"", 120, 1},     // dpi120: the default, double density
    {"/d60", 60, 0},  // dpi60: single density
    {"/d72", 72, 5},  // dpi72: one-to-one plotter density
    {"/d80", 80, 4},  // dpi80: CRT graphics density
    {"/d90", 90, 6},  // dpi90: CRT graphics density II
};

// Every width the options allow fits the 16-bit column counts of the
// printer: the text is never wider than the paper.
static_assert(max_paper_width * 120 <= 32767);

/// What morvin9 says in the frame. "imbeaded" is the program's own word.
constexpr common::ProgramTexts texts = {
    "morvin9",
    "\nMorvin 1.0, 9-pin print utility\n"
    "Prints GB2312 Chinese text as graphics on 9-pin ESC/P printers.\n"
    "To interrupt printing, please press Esc key.\n",
    "usage:\tmorvin9 <options> filename\n",
    "Options are:\n"
    "/w=\tset paper width, default: 80, maximum: 132\n"
    "/lf=\tset left margin, default: /lf=5\n"
    "/r=\tset right margin, default: /r=2\n"
    "\tleft+right margin must be no larger than paper width\n"
    "/ln=\tset length per page, default: 81\n"
    "/d60, /d72, /d80, /d90, for 60, 72, 80, 90 dots per inch, default: 120\n"
    "/q\tfor near letter quality (double print), default: draft\n"
    "/np\tno page numbering, default: numbering\n"
    "/ls=\tset line separation, default: /ls=1\n"
    "/ni\ttreat imbeaded commands printables\n",
};

void show_option_help(common::Platform& platform) { common::show_option_help(platform, texts); }

constexpr int int16_min = -32768;
constexpr int int16_max = 32767;

void say(common::Platform& platform, std::string_view text) { platform.console(text); }

/*
 * Claims the "=" option of the prefix and sets setting to its number, when
 * that lies in low to high; nothing after the prefix leaves the setting as
 * it is. A number beyond 16 bits is held at the end of the range it passed,
 * so it is refused by the range checks instead of wrapping round to a value
 * that would pass them. A value not taken as written is said on standard
 * error. Returns whether the option was there.
 */
bool number_option(common::OptionScan& scan, common::Platform& platform, std::string_view prefix, int& setting,
                   int low = int16_min, int high = int16_max) {
    const std::string* arg = scan.claim_prefix(prefix);
    if (!arg) return false;
    const std::optional<common::DecimalValue> number = common::value_after(*arg, prefix);
    if (number) {
        const int value = static_cast<int>(std::clamp<std::int64_t>(number->value, int16_min, int16_max));
        if (value >= low && value <= high) setting = value;
    }
    common::say_value_used(platform, *arg, number, low, high, setting);
    return true;
}

/*
 * The user's own directory for a ziku16 that the font directory cannot
 * take: $XDG_CACHE_HOME/morvin/, else ~/.cache/morvin/. None when neither
 * variable gives an absolute path (a relative XDG_CACHE_HOME is ignored).
 */
std::optional<std::string> cache_directory(common::Platform& platform) {
    auto as_prefix = [](std::string directory) {
        if (directory.back() != common::directory_separator) directory += common::directory_separator;
        return directory;
    };
    std::optional<std::string> cache = platform.environment("XDG_CACHE_HOME");
    if (cache && !cache->empty() && cache->front() == common::directory_separator)
        return as_prefix(*cache) + "morvin/";
    std::optional<std::string> home = platform.environment("HOME");
    if (home && !home->empty() && home->front() == common::directory_separator)
        return as_prefix(*home) + ".cache/morvin/";
    return std::nullopt;
}

/// The settings turned into dots and lines.
struct Layout {
    int line_width_dots = 0;   ///< width of the printed text, dot columns
    int left_margin_dots = 0;  ///< blank columns sent before each band
    int lines_per_page = 0;    ///< print lines on a page
};

/*
 * The settings in dots and lines, with no range checks. The line
 * separation must already lie in 0 to 8 (check_settings tests it first),
 * so the divisor is at least 2.
 */
Layout convert_to_dots(const Settings& settings) {
    int dpi = dots_per_inch(settings.density);
    Layout layout;
    layout.line_width_dots = settings.text_width * dpi / 10;
    layout.lines_per_page = settings.page_length / (settings.line_separation + 2);
    layout.left_margin_dots = settings.left_margin * (dpi / 10);
    return layout;
}

common::LoadResult load_ziku16(Job& job, const std::string& directory) {
    return common::load_whole_file(job.platform, directory + "ziku16", common::ziku_file_bytes, job.font);
}

/*
 * Loads ziku16 from the font directory, else from the user's cache
 * directory, else from the installed data directory. When none has it, it
 * is made from ziku in the font directory, or, lacking that, from ziku in
 * the data directory: in the directory of that ziku, or in the cache when
 * that directory cannot take it (an installed, read-only one). A run that
 * makes ziku16 ends there: the user starts it again. A run that finds
 * ziku16 made meanwhile by another run prints with it. A ziku16 shorter
 * than a whole font is refused rather than printed from, as its last
 * glyphs would be missing; only its first 7426 records are ever read.
 */
bool load_font(Job& job) {
    common::Platform& platform = job.platform;
    const std::string& prefix = job.path_buffer;
    const std::optional<std::string> cache = cache_directory(platform);
    const std::string data = common::installed_data_directory(platform);
    const bool data_apart = !data.empty() && data != prefix;
    std::string loaded_from = prefix;
    common::LoadResult result = load_ziku16(job, prefix);
    if (result == common::LoadResult::cannot_open && cache) result = load_ziku16(job, loaded_from = *cache);
    if (result == common::LoadResult::cannot_open && data_apart) result = load_ziku16(job, loaded_from = data);
    if (result == common::LoadResult::cannot_open) {
        say(platform, "ziku16 does not exist, I am trying to make it\n");
        std::string source = prefix;
        if (!platform.files().file_readable(prefix + "ziku")) {
            if (!data_apart || !platform.files().file_readable(data + "ziku")) {
                say(platform, "\nCannot find files ziku16 and ziku! Cannot print.");
                return false;
            }
            source = data;
        }
        std::string made_in;
        switch (make_ziku16(platform, source, cache, made_in)) {
        case MakeResult::made:
            say(platform, "\nziku16 is made, try to print again.");
            return false;
        case MakeResult::failed:
            return false;
        case MakeResult::made_meanwhile:
            result = load_ziku16(job, loaded_from = made_in);
            break;
        }
    }
    switch (result) {
    case common::LoadResult::no_memory:
        say(platform, "\ninsufficient memory!");
        return false;
    case common::LoadResult::too_large:
        platform.report(loaded_from + "ziku16 is longer than " + std::to_string(common::largest_font_file) +
                        " bytes! Delete it to have it made again.");
        return false;
    case common::LoadResult::cannot_open:  // made meanwhile, and gone again
        say(platform, "\ncannot make ziku16");
        return false;
    case common::LoadResult::loaded:
        break;
    }
    if (job.font.file_length() < common::ziku_file_bytes) {
        platform.report(loaded_from + "ziku16 is shorter than 237632 bytes! Delete it to have it made again.");
        return false;
    }
    return true;
}

/// Converts the settings and allocates the band buffers, zero-filled.
bool prepare_line(Job& job) {
    Layout layout = convert_to_dots(job.settings);
    job.dot_column = 0;
    job.line_width_dots = layout.line_width_dots;
    job.lines_per_page = layout.lines_per_page;
    job.left_margin_dots = layout.left_margin_dots;
    job.band_size = static_cast<std::size_t>(layout.line_width_dots + gb2312_cell_width);
    job.upper_band = job.platform.allocate(job.band_size);
    job.lower_band = job.upper_band ? job.platform.allocate(job.band_size) : nullptr;
    if (!job.lower_band) {
        say(job.platform, "\ninsufficient memory!");
        return false;
    }
    return true;
}

}  // namespace

int dots_per_inch(Density density) { return density_rows[static_cast<int>(density)].dots_per_inch; }

std::uint8_t graphics_mode(Density density) { return density_rows[static_cast<int>(density)].graphics_mode; }

/*
 * Each option has a scan of its own, in a fixed order, and each scan takes
 * the first argument that matches; a second argument of the same kind is
 * left over and makes the command line wrong. The margin check belongs to
 * the "/r=" scan: without "/r=" it is not made here (check_settings still
 * refuses a text width of 0 or less).
 */
bool read_options(Job& job, const std::vector<std::string>& args) {
    common::Platform& platform = job.platform;
    Settings& settings = job.settings;
    common::OptionScan scan(args);

    if (scan.claim_word("/q")) settings.print_mode = PrintMode::double_strike;
    if (scan.claim_word("/np")) settings.page_numbering = false;
    if (scan.claim_word("/ni")) settings.embedded_commands = false;
    number_option(scan, platform, "/lf=", settings.left_margin);
    number_option(scan, platform, "/w=", settings.paper_width, 1, max_paper_width);
    if (number_option(scan, platform, "/r=", settings.right_margin) &&
        settings.paper_width - settings.left_margin - settings.right_margin <= 0) {
        say(platform, "left margin + right margin exceed paper width\n");
        return false;
    }
    number_option(scan, platform, "/ln=", settings.page_length);
    number_option(scan, platform, "/ls=", settings.line_separation);
    for (Density d : {Density::dpi60, Density::dpi72, Density::dpi80, Density::dpi90})
        if (scan.claim_exact(density_rows[static_cast<int>(d)].option)) settings.density = d;
    if (!common::read_encoding_option(scan.claim_prefix(common::encoding_option), platform, settings.encoding))
        return false;
    if (!common::read_ambiguous_width_option(scan.claim_prefix(common::ambiguous_width_option), platform,
                                             settings.ambiguous_width))
        return false;
    if (scan.claim_word(common::line_breaking_option)) settings.line_breaking = true;
    settings.text_width = settings.paper_width - settings.left_margin - settings.right_margin;

    if (scan.unclaimed() > 0) {
        show_option_help(platform);
        say(platform, "check your options!\n");
        return false;
    }
    return true;
}

namespace {

/*
 * What the printing needs: margins of 0 or more, room for at least one
 * GB2312 character in a line (else no text would ever be taken and blank
 * pages would follow until Esc), feeds after each line that fit one byte,
 * and at least one line on a page.
 */
bool check_settings(Job& job) {
    common::Platform& platform = job.platform;
    const Settings& settings = job.settings;
    if (settings.left_margin < 0 || settings.right_margin < 0) {
        platform.report("margins must not be negative");
        return false;
    }
    if (settings.text_width <= 0) {
        say(platform, "left margin + right margin exceed paper width\n");
        return false;
    }
    if (settings.line_separation < 0 || settings.line_separation > max_line_separation) {
        platform.report("line separation must be 0 to 8");
        return false;
    }
    Layout layout = convert_to_dots(settings);
    if (layout.line_width_dots < gb2312_cell_width) {
        platform.report("text width too narrow for one character");
        return false;
    }
    if (layout.lines_per_page < 1) {
        platform.report("page length too short for one line");
        return false;
    }
    return true;
}

/*
 * The font directory: ziku16 in the current directory wins; otherwise the
 * program's own directory, or, where the program's path is unknown, the
 * first directory of PATH that holds ziku (the source from which ziku16 is
 * loaded or made there). Then ziku16, and the band buffers.
 */
bool set_up_printing(Job& job) {
    std::optional<std::string> directory = common::find_font_directory(job.platform, {font_name}, {source_font_name});
    if (!directory) return false;
    job.path_buffer = *directory;
    const std::string data = common::installed_data_directory(job.platform);
    job.glyphs.use_font(job.platform, common::font_places(job.path_buffer, data, common::extension_font16_name));
    job.glyphs.use_half_font(job.platform, common::font_places(job.path_buffer, data, common::half_font16_name),
                             common::narrow16);
    return load_font(job) && prepare_line(job);
}

}  // namespace

const common::ProgramFrame<Job> frame = {texts, read_options, check_settings, set_up_printing, page_loop};

int run(common::Platform& platform, const std::vector<std::string>& args) {
    return common::run_job(frame, platform, args);
}

}  // namespace morvin9
