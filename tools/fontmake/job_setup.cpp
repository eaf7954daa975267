/*
 * Reads the command line into Settings, checks which options go together, and opens the fonts
 * through GlyphSource. Each font gets a lookup first and a size second. It then draws the files in
 * memory: make_ziku or make_ziku24 for the GB2312 fonts, make_fitted_font for the other five
 * kinds. write_font_files writes them, and the coverage is reported. run() ties these steps
 * together and maps each outcome to one of the three exit statuses.
 */
#include "job.h"

#include "fitted_fonts.h"
#include "font_images.h"
#include "font_output.h"
#include "glyph_cell.h"
#include "glyph_source.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>

#include "standard_options.h"

namespace fontmake {

namespace {

/// The option that names each kind of run, and its cell.
struct KindOption {
    const char* option;
    FontKind kind;
    // The cell of the kind, in dots. It is the upper bound of --pixels and the cell size given to
    // GlyphSource::open() for every font of the run.
    int cell;
};
// Each of the seven FontKind values has exactly one entry here, so both kind_option() lookups find
// a match for any kind they are given.
constexpr KindOption kind_options[] = {
    {"--ziku", FontKind::ziku, cell16},
    {"--ziku24", FontKind::ziku24, cell24},
    {"--ext16", FontKind::ext16, cell16},
    {"--ext24", FontKind::ext24, cell24},
    {"--half16", FontKind::half16, cell16},
    {"--half24", FontKind::half24, cell24},
    {"--mono24", FontKind::mono24, cell24},
};

// The five kinds other than ziku and ziku24 are all drawn through make_fitted_font(). They are
// also the only kinds that accept --also.
bool is_fitted(FontKind kind) { return kind != FontKind::ziku && kind != FontKind::ziku24; }

// Only called from make_fitted_files(), which make_files() reaches for fitted kinds only. The
// default branch therefore serves mono24 alone.
FittedKind fitted_kind(FontKind kind) {
    switch (kind) {
    case FontKind::ext16: return FittedKind::ext16;
    case FontKind::ext24: return FittedKind::ext24;
    case FontKind::half16: return FittedKind::half16;
    case FontKind::half24: return FittedKind::half24;
    default: return FittedKind::mono24;
    }
}

// Returns null for any option that does not name a kind. read_options() relies on this to tell a
// kind option, which also carries the source path, from the other options.
const KindOption* kind_option(const std::string& option) {
    for (const KindOption& k : kind_options) {
        if (option == k.option) return &k;
    }
    return nullptr;
}

// The fallback to the first entry is not reached for any of the seven kinds, since the table holds
// them all.
const KindOption& kind_option(FontKind kind) {
    for (const KindOption& k : kind_options) {
        if (k.kind == kind) return k;
    }
    return kind_options[0];
}

/// Reads the command line; nothing, with error set, when it is wrong, or
/// with asked set, for --help, -h and --version.
std::optional<Settings> read_options(const std::vector<std::string>& args, common::StandardOption& asked,
                                     std::string& error) {
    // Starts from the defaults: no --pixels (0, meaning choose the size), output into ".", and no
    // Latin, match or letters font.
    Settings settings;
    bool kind_given = false;
    // Starts at 1 to skip the program name. Options are checked in the order given, so --help
    // after an unknown option is never seen; the unknown option is reported instead.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h" || option == "--version") {
            asked = option == "--version" ? common::StandardOption::version : common::StandardOption::help;
            return std::nullopt;
        }
        const KindOption* kind = kind_option(option);
        // Every accepted option other than --help, -h and --version takes exactly one value, so
        // any other word is reported as unknown.
        bool takes_value = kind != nullptr || option == "--latin" || option == "--pixels" || option == "--out" ||
                           option == "--match" || option == "--letters" || option == "--also";
        if (!takes_value) {
            error = "unknown option " + option + " (see fontmake --help)";
            return std::nullopt;
        }
        // A missing value and an empty one are refused alike, so no option can leave its setting
        // empty.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a value (see fontmake --help)";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like. For example, "--out
        // --ziku" sets the output folder to "--ziku".
        const std::string& value = args[++i];
        if (kind != nullptr) {
            // A second kind option is refused even when it names the same kind, since one run
            // writes the files of one kind.
            if (kind_given) {
                error = "give one of --ziku, --ziku24, --ext16, --ext24, --half16, --half24 and --mono24, once";
                return std::nullopt;
            }
            kind_given = true;
            settings.kind = kind->kind;
            settings.source = value;
        } else if (option == "--latin") {
            settings.latin = value;
        } else if (option == "--out") {
            settings.out_dir = value;
        } else if (option == "--match") {
            settings.match = value;
        } else if (option == "--letters") {
            settings.letters = value;
        } else if (option == "--also") {
            settings.also.push_back(value);
        } else {
            // from_chars reads a plain decimal int. A sign, leading space or overflow sets failed,
            // and the end check refuses trailing text, as in "12x". Zero and negative numbers fail
            // the bound below, so 0 can only mean "not given".
            auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), settings.pixels);
            if (failed != std::errc() || end != value.data() + value.size() || settings.pixels < 1) {
                error = "--pixels needs a number of dots, not " + value;
                return std::nullopt;
            }
        }
    }
    // These checks run after the loop, so the options may come in any order.
    if (!kind_given) {
        error = "give --ziku, --ziku24, --ext16, --ext24, --half16, --half24 or --mono24 and a font (see fontmake "
                "--help)";
        return std::nullopt;
    }
    const KindOption& kind = kind_option(settings.kind);
    // The default of 0 always passes. A given size above the cell of the chosen kind is refused,
    // and the message names that kind's limit.
    if (settings.pixels > kind.cell) {
        error = "--pixels can be at most " + std::to_string(kind.cell) + " for " + kind.option;
        return std::nullopt;
    }
    if (!settings.latin.empty() && settings.kind != FontKind::ziku24) {
        error = "--latin goes with --ziku24 only";
        return std::nullopt;
    }
    const bool extension = settings.kind == FontKind::ext16 || settings.kind == FontKind::ext24;
    if (!settings.letters.empty() && !extension) {
        error = "--letters goes with --ext16 and --ext24 only";
        return std::nullopt;
    }
    if (!settings.also.empty() && !is_fitted(settings.kind)) {
        error = "--also goes with --ext16, --ext24, --half16, --half24 and --mono24 only";
        return std::nullopt;
    }
    // half16 takes no --match: make_fitted_files() gives its 16-dot cell the built-in ASCII target
    // instead.
    if (!settings.match.empty() && (!is_fitted(settings.kind) || settings.kind == FontKind::half16)) {
        error = "--match goes with --ext16, --ext24, --half24 and --mono24 only";
        return std::nullopt;
    }
    // half24 and mono24 always need a match file. As a result, only ext24 run without --match
    // reaches make_fitted_font() with a default FitTarget.
    if (settings.match.empty() && (settings.kind == FontKind::half24 || settings.kind == FontKind::mono24)) {
        error = std::string(kind.option) + " needs --match ziku24.1, the font whose ASCII glyphs it matches";
        return std::nullopt;
    }
    return settings;
}

/// Opens one source of a fitted font; the first of an extension font must
/// be a Chinese font.
bool open_fitted_source(const std::string& path, int cell, int pixels, bool chinese, FittedSource& source,
                        std::string& error) {
    // On failure, open() has already set error, which is passed on as it stands.
    source.font = GlyphSource::open(path, cell, pixels, error);
    if (!source.font) return false;
    // Only the first source of an extension font must hold CJK ideographs; the others need only a
    // Unicode charmap. The lookup has to be chosen before choose_size(), because the size is
    // measured on the glyphs of that lookup.
    bool looked_up = chinese ? source.font->use_unicode_characters(error) : source.font->use_unicode_letters(error);
    if (!looked_up || !source.font->choose_size(error)) return false;
    // Enlarge a bitmap font whose height is two thirds of the cell. For example, 16 pixels for a
    // 24-dot cell gives 16*3 == 24*2, so the font is drawn 3:2. The integer products avoid a
    // fractional ratio.
    source.enlarge = !source.font->scalable() && source.font->pixels() * 3 == cell * 2;
    // Taken after the size is chosen: the list is the font's characters by Unicode, ascending,
    // under the Unicode lookup just chosen.
    source.characters = source.font->characters();
    return true;
}

/*
 * The sources of a fitted font in the order they serve: SOURCE, --letters
 * (for the letters of an extension font), then each --also.
 */
bool make_fitted_files(const Settings& settings, std::vector<FontFile>& files, MakeNotes& notes, int& pixels,
                       std::string& error) {
    const int cell = kind_option(settings.kind).cell;
    const FittedKind kind = fitted_kind(settings.kind);
    const bool extension = settings.kind == FontKind::ext16 || settings.kind == FontKind::ext24;
    // Stays default-constructed for a 24-dot run without --match, which read_options() allows for
    // ext24 only.
    FitTarget target;
    if (!settings.match.empty()) {
        if (!read_fit_target(settings.match, cell, target, error)) return false;
    } else if (cell == cell16) {
        target = builtin_ascii_target();
    }
    // The sources, in the order they serve: the main source at index 0, then --letters, then each
    // --also.
    std::vector<FittedSource> sources(1);
    if (!open_fitted_source(settings.source, cell, settings.pixels, extension, sources[0], error)) return false;
    // The reported size is that of the main source alone; the other sources may end up at other
    // sizes.
    pixels = sources[0].font->pixels();
    // -1 means there is no letters font. When one is given it is always index 1, since it is added
    // right after the main source and before any --also.
    int letters_source = -1;
    if (!settings.letters.empty()) {
        sources.emplace_back();
        // --pixels applies to SOURCE only. The letters and --also fonts are opened at 0, so
        // choose_size() picks the largest size that fits for each.
        if (!open_fitted_source(settings.letters, cell, 0, false, sources.back(), error)) return false;
        letters_source = 1;
    }
    // Kept in command-line order, so an earlier --also font serves a character before a later one
    // does.
    for (const std::string& path : settings.also) {
        sources.emplace_back();
        if (!open_fitted_source(path, cell, 0, false, sources.back(), error)) return false;
    }
    return make_fitted_font(kind, sources, letters_source, target, files, notes, error);
}

/// Draws the files of the run in memory; false, with error set, on a bad font.
bool make_files(const Settings& settings, std::vector<FontFile>& files, MakeNotes& notes, int& pixels,
                std::string& error) {
    if (is_fitted(settings.kind)) return make_fitted_files(settings, files, notes, pixels, error);
    int cell = kind_option(settings.kind).cell;
    auto source = GlyphSource::open(settings.source, cell, settings.pixels, error);
    if (!source) return false;
    // For ziku and ziku24, the lookup is by GB2312 pairs, and the size is chosen over the stored
    // GB2312 cells.
    if (!source->use_gb2312_codes(error) || !source->choose_size(error)) return false;
    pixels = source->pixels();
    // ziku never has a Latin font: read_options() accepts --latin with --ziku24 only.
    if (settings.kind == FontKind::ziku) return make_ziku(*source, files, notes, error);

    std::unique_ptr<GlyphSource> latin;
    if (!settings.latin.empty()) {
        // The Latin font is opened at size 0 and uses the ASCII lookup, so its size is chosen over
        // its own ASCII glyphs.
        latin = GlyphSource::open(settings.latin, cell, 0, error);
        if (!latin || !latin->use_ascii_codes(error) || !latin->choose_size(error)) return false;
    }
    // latin.get() is null when --latin was not given, and make_ziku24() then takes the ASCII row
    // from SOURCE.
    return make_ziku24(*source, latin.get(), files, notes, error);
}

/// "3 characters (U+1E08 U+1E1C U+256C)": up to eight, then "...".
std::string character_count(const std::vector<char32_t>& characters) {
    // Uses the singular "character" only for exactly one; an empty list reads "0 characters ()".
    std::string list = std::to_string(characters.size()) + (characters.size() == 1 ? " character (" : " characters (");
    for (std::size_t i = 0; i < characters.size() && i < 8; ++i) {
        char name[16];
        // %04X pads to at least four hex digits. The longest name, " U+10FFFF", takes ten bytes
        // with its terminator, well within the buffer of 16.
        std::snprintf(name, sizeof name, "%sU+%04X", i == 0 ? "" : " ", static_cast<unsigned>(characters[i]));
        list += name;
    }
    // Only the first eight are named; " ..." marks the rest, whose number is already in the count.
    if (characters.size() > 8) list += " ...";
    return list + ")";
}

/// The coverage lines of a run that wrote its files.
void report_coverage(const Settings& settings, const MakeNotes& notes, int pixels, std::ostream& out) {
    out << "fontmake: from " << settings.source << " at " << pixels << " pixels: ";
    if (settings.kind == FontKind::ziku || settings.kind == FontKind::ziku24) {
        out << "glyphs for " << notes.gb2312_cells << " of the " << stored_gb2312_characters()
            << " GB2312 characters that have records\n";
    } else if (settings.kind == FontKind::ext16 || settings.kind == FontKind::ext24) {
        out << "glyphs for " << notes.extension_characters << " extension characters, "
            << notes.gb2312_rows_8_9 << " of the " << gb2312_rows_8_9_characters()
            << " characters of GB2312 rows 8 and 9 among them\n";
    } else {
        // extension_characters includes the combining marks here, so they are subtracted to count
        // the one-column characters alone.
        out << "glyphs for " << notes.extension_characters - notes.marks << " one-column characters and "
            << notes.marks << " combining marks\n";
    }
    if (notes.sources.size() > 1) {
        out << "fontmake: glyphs by source:";
        // Names are separated by commas. The last one is found by address, so a repeated source
        // name is not mistaken for the last.
        for (const std::string& source : notes.sources) out << " " << source << (&source == &notes.sources.back() ? "" : ",");
        out << "\n";
    }
    // Each measure line of the fit is printed as make_fitted_font() stored it, one per line.
    for (const std::string& line : notes.measures) out << "fontmake: " << line << "\n";
    if (!notes.shrunk.empty()) {
        out << "fontmake: drawn smaller to fit the cell: " << character_count(notes.shrunk) << "\n";
    }
    if (!notes.left_out.empty()) {
        out << "fontmake: left out, larger than the cell: " << character_count(notes.left_out) << "\n";
    }
    if (!notes.narrowed.empty()) {
        out << "fontmake: narrowed to fit the columns morvin24 prints: " << notes.narrowed << "\n";
    }
}

}  // namespace

void show_option_help(std::ostream& out) {
    out << "Usage: fontmake --ziku SOURCE [--pixels N] [--out DIR]\n"
           "       fontmake --ziku24 SOURCE [--latin LATIN] [--pixels N] [--out DIR]\n"
           "       fontmake --ext16 SOURCE [--match ZIKU] [--letters FONT] [--also FONT]...\n"
           "                [--pixels N] [--out DIR]\n"
           "       fontmake --ext24 SOURCE [--match ZIKU24.1] [--letters FONT] [--also FONT]...\n"
           "                [--pixels N] [--out DIR]\n"
           "       fontmake --half16 SOURCE [--also FONT]... [--out DIR]\n"
           "       fontmake --half24 SOURCE --match ZIKU24.1 [--also FONT]... [--out DIR]\n"
           "       fontmake --mono24 SOURCE --match ZIKU24.1 [--also FONT]... [--out DIR]\n"
           "\n"
           "Writes the font files of the Chinese printing programs from a Chinese font\n"
           "that FreeType reads: a bitmap font (BDF or PCF, also gzipped) or an outline\n"
           "font (TrueType, OpenType, Type 1), which is rendered at N pixels.\n"
           "\n"
           "  --ziku SOURCE    write ziku, 7426 glyphs of 16x16 dots by rows\n"
           "                   (237632 bytes), the font of morvin9 and hzout\n"
           "  --ziku24 SOURCE  write ziku24.1 and ziku24.2, glyphs of 24x24 dots by\n"
           "                   columns (318096 and 216576 bytes), the fonts of morvin24\n"
           "  --ext16 SOURCE   write ziku.ext, the characters beyond the GB2312 records\n"
           "                   in 16x16 dots by rows, for morvin9 and hzout\n"
           "  --ext24 SOURCE   write ziku24.ext, the same in 24x24 dots by columns, for\n"
           "                   morvin24\n"
           "  --half16 SOURCE  write ziku.half, the characters of one column (Latin,\n"
           "                   Greek, Cyrillic, punctuation) and the combining marks in\n"
           "                   8x16 dots, for morvin9 and hzout\n"
           "  --half24 SOURCE  write ziku24.half, the same 24 dots high, printed\n"
           "                   proportionally by morvin24\n"
           "  --mono24 SOURCE  write ziku24.mono, the same and ASCII in 12x24 dots, for\n"
           "                   morvin24's fixed pitch\n"
           "  --latin LATIN    take the full-width ASCII row (lead byte 0xA3), with which\n"
           "                   morvin24 prints ASCII, from this Latin font instead of\n"
           "                   SOURCE: a bitmap font of 24-dot height, or an outline font\n"
           "                   drawn across the columns morvin24 prints\n"
           "  --match FILE     fit the glyphs to the font files they print beside: a ziku\n"
           "                   (16 dots) or ziku24.1 (24 dots) made by fontmake; hanzi\n"
           "                   and other wide glyphs to its hanzi (size, weight, place),\n"
           "                   letters to the ASCII glyphs the program prints\n"
           "  --letters FONT   draw the letters and Western punctuation of an extension\n"
           "                   font from FONT first\n"
           "  --also FONT      draw what the fonts before lack from FONT (repeatable)\n"
           "  --pixels N       take SOURCE at N pixels: the rendering size of an outline\n"
           "                   font, the height of a bitmap font's size (default: the\n"
           "                   largest at which its glyphs fit the cell, 16 or 24 dots;\n"
           "                   never more than the cell)\n"
           "  --out DIR        write into the folder DIR (default: the current folder)\n"
           "  -h, --help       show this text\n"
           "  --version        show the version\n"
           "\n"
           "Each glyph sits in its cell on the font's baseline; characters the font\n"
           "lacks stay blank. The ASCII row of ziku24.1 is centred in the dot columns\n"
           "that morvin24 prints of each character, and narrowed where it is wider.\n"
           "An extension font holds, by Unicode, every character its fonts have except\n"
           "ASCII, controls, private-use codes and the GB2312 characters that ziku and\n"
           "ziku24.* hold: GB2312 rows 8 and 9, the rest of GBK and GB18030,\n"
           "Traditional Chinese, full-width forms. Each is drawn full-width, a narrow\n"
           "glyph centred; one too large for the cell is drawn smaller. The half-width\n"
           "files hold every character of one column in a UTF-8 terminal but box\n"
           "drawing and block elements. A 16-dot bitmap font serves 24-dot files\n"
           "enlarged 3:2. With --match (and always for the 16-dot letters, which match\n"
           "the programs' built-in ASCII) fontmake reports the measures it fitted by.\n"
           "\n"
           "The files appear only when complete: they are written under temporary\n"
           "names in DIR and then renamed. ziku24.1 and ziku24.2 are replaced both or\n"
           "neither; when a rename fails, the files already renamed are put back.\n"
           "\n"
           "Exit status: 0 when the files are written, 1 for a font that cannot serve\n"
           "(one without Chinese characters, among others) or a failed write (the\n"
           "message says which files are left, and how), 2 for a wrong command line.\n"
           "\n"
           "The default fonts, from Debian's font packages (F: /usr/share/fonts):\n"
           "  fontmake --ziku F/X11/misc/gb16st.pcf.gz\n"
           "  fontmake --ziku24 F/X11/misc/gb24st.pcf.gz \\\n"
           "           --latin F/truetype/freefont/FreeSerif.ttf\n"
           "  fontmake --ext24 F/truetype/arphic/uming.ttc --match ziku24.1 \\\n"
           "           --letters F/truetype/freefont/FreeSerif.ttf \\\n"
           "           --also F/truetype/unfonts-core/UnBatang.ttf \\\n"
           "           --also F/X11/misc/unifont.pcf.gz\n"
           "  fontmake --ext16 F/X11/misc/unifont.pcf.gz --match ziku\n"
           "  fontmake --half16 F/X11/misc/unifont.pcf.gz\n"
           "  fontmake --half24 F/truetype/freefont/FreeSerif.ttf --match ziku24.1 \\\n"
           "           --also F/X11/misc/unifont.pcf.gz\n"
           "  fontmake --mono24 F/truetype/freefont/FreeMono.ttf --match ziku24.1 \\\n"
           "           --also F/X11/misc/unifont.pcf.gz\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    common::StandardOption asked = common::StandardOption::none;
    std::string error;
    std::optional<Settings> settings = read_options(args, asked, error);
    // Help and version are checked before settings: read_options() returns nothing for them, and
    // they must not be reported as usage errors.
    if (asked == common::StandardOption::help) {
        show_option_help(out);
        return success_status;
    }
    if (asked == common::StandardOption::version) {
        out << common::version_text("fontmake");
        return success_status;
    }
    if (!settings) {
        err << "fontmake: " << error << "\n";
        return usage_status;
    }

    std::vector<FontFile> files;
    MakeNotes notes;
    int pixels = 0;
    // The files are written only if drawing them succeeded. A drawing failure and a write failure
    // share one error line and failure_status.
    if (!make_files(*settings, files, notes, pixels, error) ||
        !write_font_files(settings->out_dir, files, error)) {
        err << "fontmake: " << error << "\n";
        return failure_status;
    }
    // The files are listed only after write_font_files() has succeeded for the whole set.
    for (const FontFile& file : files) {
        out << "fontmake: wrote " << path_in(settings->out_dir, file.name) << " (" << file.bytes.size()
            << " bytes)\n";
    }
    // pixels is the size make_files() chose for SOURCE, or the one given with --pixels.
    report_coverage(*settings, notes, pixels, out);
    return success_status;
}

}  // namespace fontmake
