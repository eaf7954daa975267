// fontmake: writes the system's font files (ziku, ziku24.1, ziku24.2) from
// any GB2312 font that FreeType reads, and the extension fonts (ziku.ext,
// ziku24.ext) from any Chinese font.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fontmake {

/// Which font files a run writes.
enum class FontKind {
    ziku,    ///< ziku: 16x16 dots by rows, for morvin9 and hzout
    ziku24,  ///< ziku24.1 and ziku24.2: 24x24 dots by columns, for morvin24
    ext16,   ///< ziku.ext: characters beyond the GB2312 records, 16x16 dots by rows
    ext24,   ///< ziku24.ext: the same, 24x24 dots by columns
    half16,  ///< ziku.half: one-column characters, 8x16 dots by rows, for morvin9 and hzout
    half24,  ///< ziku24.half: one-column characters, 24 dots by columns, printed proportionally by morvin24
    mono24,  ///< ziku24.mono: one-column characters and ASCII, 12x24 dots by columns, morvin24's fixed pitch
};

/// The run's settings, from the command line.
struct Settings {
    FontKind kind = FontKind::ziku;
    std::string source;          ///< the font to draw from
    std::string latin;           ///< Latin font for the ASCII row of ziku24; empty: none
    std::string match;           ///< ziku or ziku24.1 whose glyphs the extension and half-width glyphs match
    std::string letters;         ///< font of the letters of an extension font; empty: the source's own
    std::vector<std::string> also;  ///< further sources, for what the ones before lack
    int pixels = 0;              ///< size taken from the source, in dots; 0: the largest that fits
    std::string out_dir = ".";   ///< folder the files are written into
};

/// Exit status when the files are written (and of --help and --version).
inline constexpr int success_status = 0;
/// Exit status of a bad font or a failed write; the older files stay.
inline constexpr int failure_status = 1;
/// Exit status of a wrong command line.
inline constexpr int usage_status = 2;

/// Runs fontmake. args[0] is the program name; progress goes to out, the
/// one line of a failure to err. Returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Writes the --help text.
void show_option_help(std::ostream& out);

}  // namespace fontmake
