// The extension and half-width font files from one or more sources, each
// glyph fitted to the glyphs it prints beside: hanzi and other wide
// characters to the GB2312 font, letters to the program's ASCII glyphs.
#pragma once

#include "font_images.h"
#include "glyph_fit.h"
#include "glyph_source.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fontmake {

/// One source of a run, opened, with how its glyphs are fitted.
struct FittedSource {
    std::unique_ptr<GlyphSource> font;
    bool enlarge = false;               ///< a bitmap font of two thirds the cell, enlarged 3:2
    std::optional<CjkFit> cjk;          ///< fitted to the GB2312 font
    std::optional<LetterFit> letters;   ///< fitted to the ASCII glyphs
    std::vector<char32_t> characters;   ///< those it serves, ascending
};

/// What the glyphs are fitted to, from --match and the built-in ASCII font.
struct FitTarget {
    std::string name;                ///< the file matched, for the report
    Yardstick hanzi;                 ///< GB2312 hanzi of the matched file (none: no CJK fit)
    std::optional<LetterTarget> letters;  ///< the ASCII glyphs (none: no letter fit)
};

/// Reads the file given to --match: a ziku (16 dots) or a ziku24.1 (24
/// dots) made by fontmake; its hanzi and ASCII row become the target. For
/// 16 dots the letters' target is the built-in ASCII font on dot rows 1 to
/// 14. False, with error set, when the file is not of the size it must be.
bool read_fit_target(const std::string& path, int dots, FitTarget& target, std::string& error);
/// The 16-dot letters' target without a --match file: the built-in ASCII font.
FitTarget builtin_ascii_target();

/// The kinds of file made from fitted sources.
enum class FittedKind { ext16, ext24, half16, half24, mono24 };

/*
 * Makes one file of the kind from the sources in order: each character is
 * drawn from the first source that has it (for letter-like characters of
 * an extension font, from the letters source first when there is one).
 * Glyphs are fitted where the target allows, and the fits and measures
 * noted. False, with error set, when no source holds a character of the
 * kind.
 */
bool make_fitted_font(FittedKind kind, std::vector<FittedSource>& sources, int letters_source,
                      const FitTarget& target, std::vector<FontFile>& files, MakeNotes& notes, std::string& error);

/// The glyph width of a kind, in dots: 16 or 24 full width, 8 or 24 (ink
/// within it) half width, 12 fixed pitch.
int glyph_width(FittedKind kind);
/// The glyph height of a kind: 16 or 24.
int glyph_height(FittedKind kind);
/// The file name of a kind.
const char* file_name(FittedKind kind);

}  // namespace fontmake
