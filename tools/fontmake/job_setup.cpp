#include "job.h"

#include "font_images.h"
#include "font_output.h"
#include "glyph_cell.h"
#include "glyph_source.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace fontmake {

namespace {

/// Reads the command line; nothing, with error set, when it is wrong.
std::optional<Settings> read_options(const std::vector<std::string>& args, bool& help, std::string& error) {
    Settings settings;
    bool kind_given = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            help = true;
            return std::nullopt;
        }
        bool takes_value = option == "--ziku" || option == "--ziku24" || option == "--latin" ||
                           option == "--pixels" || option == "--out";
        if (!takes_value) {
            error = "unknown option " + option + " (see fontmake --help)";
            return std::nullopt;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a value (see fontmake --help)";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (option == "--ziku" || option == "--ziku24") {
            if (kind_given) {
                error = "give one of --ziku and --ziku24, once";
                return std::nullopt;
            }
            kind_given = true;
            settings.kind = option == "--ziku" ? FontKind::ziku : FontKind::ziku24;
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
        error = "give --ziku or --ziku24 and a font (see fontmake --help)";
        return std::nullopt;
    }
    int cell = settings.kind == FontKind::ziku ? cell16 : cell24;
    if (settings.pixels > cell) {
        error = "--pixels can be at most " + std::to_string(cell) + " for " +
                (settings.kind == FontKind::ziku ? "--ziku" : "--ziku24");
        return std::nullopt;
    }
    if (!settings.latin.empty() && settings.kind != FontKind::ziku24) {
        error = "--latin goes with --ziku24 only";
        return std::nullopt;
    }
    return settings;
}

/// Draws the files of the run in memory; false, with error set, on a bad font.
bool make_files(const Settings& settings, std::vector<FontFile>& files, MakeNotes& notes, std::string& error) {
    int cell = settings.kind == FontKind::ziku ? cell16 : cell24;
    auto source = GlyphSource::open(settings.source, cell, settings.pixels, error);
    if (!source || !source->use_gb2312_codes(error)) return false;
    if (settings.kind == FontKind::ziku) return make_ziku(*source, files, error);

    std::unique_ptr<GlyphSource> latin;
    if (!settings.latin.empty()) {
        latin = GlyphSource::open(settings.latin, cell, 0, error);
        if (!latin || !latin->use_ascii_codes(error)) return false;
    }
    return make_ziku24(*source, latin.get(), files, notes, error);
}

}  // namespace

void show_option_help(std::ostream& out) {
    out << "Usage: fontmake --ziku SOURCE [--pixels N] [--out DIR]\n"
           "       fontmake --ziku24 SOURCE [--latin LATIN] [--pixels N] [--out DIR]\n"
           "\n"
           "Writes the font files of the Chinese printing programs from a GB2312 font\n"
           "that FreeType reads: a bitmap font (BDF or PCF, also gzipped) or an outline\n"
           "font (TrueType, OpenType, Type 1), which is rendered at N pixels.\n"
           "\n"
           "  --ziku SOURCE    write ziku, 7426 glyphs of 16x16 dots by rows\n"
           "                   (237632 bytes), the font of morvin9 and hzout\n"
           "  --ziku24 SOURCE  write ziku24.1 and ziku24.2, glyphs of 24x24 dots by\n"
           "                   columns (318096 and 216576 bytes), the fonts of morvin24\n"
           "  --latin LATIN    take the full-width ASCII row (lead byte 0xA3), with which\n"
           "                   morvin24 prints ASCII, from this Latin font of 24-dot\n"
           "                   height instead of SOURCE\n"
           "  --pixels N       take SOURCE at N pixels: the rendering size of an outline\n"
           "                   font, the height of a bitmap font's size (default: the\n"
           "                   cell, 16 or 24; never more)\n"
           "  --out DIR        write into the folder DIR (default: the current folder)\n"
           "  --help           show this text\n"
           "\n"
           "Each glyph sits in its cell on the font's baseline; characters the font\n"
           "lacks stay blank. The ASCII row of ziku24.1 is centred in the dot columns\n"
           "that morvin24 prints of each character, and narrowed where it is wider.\n"
           "The files appear only when complete: they are written under temporary\n"
           "names in DIR and then renamed.\n"
           "\n"
           "Exit status: 0 when the files are written, 1 for a font that cannot serve\n"
           "or a failed write (nothing is left behind), 2 for a wrong command line.\n"
           "\n"
           "The default fonts, from Debian's xfonts-base:\n"
           "  fontmake --ziku /usr/share/fonts/X11/misc/gb16st.pcf.gz\n"
           "  fontmake --ziku24 /usr/share/fonts/X11/misc/gb24st.pcf.gz \\\n"
           "           --latin /usr/share/fonts/X11/misc/12x24.pcf.gz\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool help = false;
    std::string error;
    std::optional<Settings> settings = read_options(args, help, error);
    if (help) {
        show_option_help(out);
        return success_status;
    }
    if (!settings) {
        err << "fontmake: " << error << "\n";
        return usage_status;
    }

    std::vector<FontFile> files;
    MakeNotes notes;
    if (!make_files(*settings, files, notes, error) || !write_font_files(settings->out_dir, files, error)) {
        err << "fontmake: " << error << "\n";
        return failure_status;
    }
    for (const FontFile& file : files) {
        out << "fontmake: wrote " << path_in(settings->out_dir, file.name) << " (" << file.bytes.size()
            << " bytes)\n";
    }
    if (!notes.narrowed.empty()) {
        out << "fontmake: narrowed to fit the columns morvin24 prints: " << notes.narrowed << "\n";
    }
    return success_status;
}

}  // namespace fontmake
