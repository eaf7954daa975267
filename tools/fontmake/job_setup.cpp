#include "job.h"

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
    int cell;
};
constexpr KindOption kind_options[] = {
    {"--ziku", FontKind::ziku, cell16},
    {"--ziku24", FontKind::ziku24, cell24},
    {"--ext16", FontKind::ext16, cell16},
    {"--ext24", FontKind::ext24, cell24},
};

const KindOption* kind_option(const std::string& option) {
    for (const KindOption& k : kind_options) {
        if (option == k.option) return &k;
    }
    return nullptr;
}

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
    Settings settings;
    bool kind_given = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h" || option == "--version") {
            asked = option == "--version" ? common::StandardOption::version : common::StandardOption::help;
            return std::nullopt;
        }
        const KindOption* kind = kind_option(option);
        bool takes_value = kind != nullptr || option == "--latin" || option == "--pixels" || option == "--out";
        if (!takes_value) {
            error = "unknown option " + option + " (see fontmake --help)";
            return std::nullopt;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a value (see fontmake --help)";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (kind != nullptr) {
            if (kind_given) {
                error = "give one of --ziku, --ziku24, --ext16 and --ext24, once";
                return std::nullopt;
            }
            kind_given = true;
            settings.kind = kind->kind;
            settings.source = value;
        } else if (option == "--latin") {
            settings.latin = value;
        } else if (option == "--out") {
            settings.out_dir = value;
        } else {
            auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), settings.pixels);
            if (failed != std::errc() || end != value.data() + value.size() || settings.pixels < 1) {
                error = "--pixels needs a number of dots, not " + value;
                return std::nullopt;
            }
        }
    }
    if (!kind_given) {
        error = "give --ziku, --ziku24, --ext16 or --ext24 and a font (see fontmake --help)";
        return std::nullopt;
    }
    const KindOption& kind = kind_option(settings.kind);
    if (settings.pixels > kind.cell) {
        error = "--pixels can be at most " + std::to_string(kind.cell) + " for " + kind.option;
        return std::nullopt;
    }
    if (!settings.latin.empty() && settings.kind != FontKind::ziku24) {
        error = "--latin goes with --ziku24 only";
        return std::nullopt;
    }
    return settings;
}

/// Draws the files of the run in memory; false, with error set, on a bad font.
bool make_files(const Settings& settings, std::vector<FontFile>& files, MakeNotes& notes, int& pixels,
                std::string& error) {
    int cell = kind_option(settings.kind).cell;
    bool extension = settings.kind == FontKind::ext16 || settings.kind == FontKind::ext24;
    auto source = GlyphSource::open(settings.source, cell, settings.pixels, error);
    if (!source) return false;
    bool looked_up = extension ? source->use_unicode_characters(error) : source->use_gb2312_codes(error);
    if (!looked_up || !source->choose_size(error)) return false;
    pixels = source->pixels();
    if (extension) return make_extension_font(*source, cell, files, notes, error);
    if (settings.kind == FontKind::ziku) return make_ziku(*source, files, notes, error);

    std::unique_ptr<GlyphSource> latin;
    if (!settings.latin.empty()) {
        latin = GlyphSource::open(settings.latin, cell, 0, error);
        if (!latin || !latin->use_ascii_codes(error) || !latin->choose_size(error)) return false;
    }
    return make_ziku24(*source, latin.get(), files, notes, error);
}

/// "3 characters (U+1E08 U+1E1C U+256C)": up to eight, then "...".
std::string character_count(const std::vector<char32_t>& characters) {
    std::string list = std::to_string(characters.size()) + (characters.size() == 1 ? " character (" : " characters (");
    for (std::size_t i = 0; i < characters.size() && i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%sU+%04X", i == 0 ? "" : " ", static_cast<unsigned>(characters[i]));
        list += name;
    }
    if (characters.size() > 8) list += " ...";
    return list + ")";
}

/// The coverage lines of a run that wrote its files.
void report_coverage(const Settings& settings, const MakeNotes& notes, int pixels, std::ostream& out) {
    out << "fontmake: from " << settings.source << " at " << pixels << " pixels: ";
    if (settings.kind == FontKind::ziku || settings.kind == FontKind::ziku24) {
        out << "glyphs for " << notes.gb2312_cells << " of the " << stored_gb2312_characters()
            << " GB2312 characters that have records\n";
    } else {
        out << "glyphs for " << notes.extension_characters << " extension characters, "
            << notes.gb2312_rows_8_9 << " of the " << gb2312_rows_8_9_characters()
            << " characters of GB2312 rows 8 and 9 among them\n";
    }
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
           "       fontmake --ext16 SOURCE [--pixels N] [--out DIR]\n"
           "       fontmake --ext24 SOURCE [--pixels N] [--out DIR]\n"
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
           "  --latin LATIN    take the full-width ASCII row (lead byte 0xA3), with which\n"
           "                   morvin24 prints ASCII, from this Latin font of 24-dot\n"
           "                   height instead of SOURCE\n"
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
           "An extension font holds, by Unicode, every character SOURCE has except\n"
           "ASCII, controls, private-use codes and the GB2312 characters that ziku and\n"
           "ziku24.* hold: GB2312 rows 8 and 9, the rest of GBK and GB18030,\n"
           "Traditional Chinese, full-width forms. Each is drawn full-width, a narrow\n"
           "glyph centred; one too large for the cell is drawn smaller.\n"
           "\n"
           "The files appear only when complete: they are written under temporary\n"
           "names in DIR and then renamed. ziku24.1 and ziku24.2 are replaced both or\n"
           "neither; when a rename fails, the files already renamed are put back.\n"
           "\n"
           "Exit status: 0 when the files are written, 1 for a font that cannot serve\n"
           "(one without Chinese characters, among others) or a failed write (the\n"
           "message says which files are left, and how), 2 for a wrong command line.\n"
           "\n"
           "The default fonts, from Debian's xfonts-base:\n"
           "  fontmake --ziku /usr/share/fonts/X11/misc/gb16st.pcf.gz\n"
           "  fontmake --ziku24 /usr/share/fonts/X11/misc/gb24st.pcf.gz \\\n"
           "           --latin /usr/share/fonts/X11/misc/12x24.pcf.gz\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    common::StandardOption asked = common::StandardOption::none;
    std::string error;
    std::optional<Settings> settings = read_options(args, asked, error);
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
    if (!make_files(*settings, files, notes, pixels, error) ||
        !write_font_files(settings->out_dir, files, error)) {
        err << "fontmake: " << error << "\n";
        return failure_status;
    }
    for (const FontFile& file : files) {
        out << "fontmake: wrote " << path_in(settings->out_dir, file.name) << " (" << file.bytes.size()
            << " bytes)\n";
    }
    report_coverage(*settings, notes, pixels, out);
    return success_status;
}

}  // namespace fontmake
