/*
 * Builds the extension, half-width and fixed-pitch font files from one or more sources, and reads
 * the --match file they are fitted to. read_fit_target samples every fifth mapped level-1 hanzi of
 * a ziku or ziku24.1 into a yardstick and, for 24 dots, takes the letters from the file's
 * full-width ASCII row. make_fitted_font first runs fit_source over every source, storing CJK and
 * letter fits in each FittedSource. It then merges the characters that belong to the kind and
 * draws each one through draw_from from the first source that manages it. Finally it packs a
 * header, an ascending index of code points and the records into one byte image, so fitting must
 * come before any drawing.
 */
#include "fitted_fonts.h"

#include "character_classes.h"
#include "record_layout.h"

#include "ascii_font.h"
#include "extension_font_format.h"
#include "gb2312.h"
#include "gb2312_unicode.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fontmake {

namespace {

/// Bytes of the files --match reads.
constexpr std::size_t ziku24_1_size = ziku24_1_bytes;
// The caller compares the read bytes against these sizes before record_cell indexes into them, so
// a file of any other length never reaches the unchecked indexing below.
constexpr std::size_t ziku_size = common::ziku_file_bytes;

/// Every how many level-1 hanzi one is taken into the yardstick: some 750
/// characters, plenty for means and quick to draw at every trial size.
constexpr int yardstick_step = 5;

// Reads the file through its stream buffer in one pass. False when the file cannot be opened or
// the stream goes bad; the length is left for the caller to judge.
bool read_whole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return !in.bad();
}

// Unpacks a record in one of two layouts. For 24 dots a record is 72 bytes, 3 per column, top row
// in the high bit: row 10, column 2 of record 0 is byte 6 + 1 = 7, mask 0x80 >> 2. Any other dot
// count is read as 16 dots: 32 bytes, 2 per row, left column in the high bit.
GlyphCell record_cell(const std::string& file, int dots, int record) {
    GlyphCell cell;
    cell.size = dots;
    for (int r = 0; r < dots; ++r) {
        for (int c = 0; c < dots; ++c) {
            unsigned char byte = dots == 24 ? static_cast<unsigned char>(file[72u * record + 3u * c + r / 8u])
                                            : static_cast<unsigned char>(file[32u * record + 2u * r + c / 8u]);
            int bit = dots == 24 ? r % 8 : c % 8;
            if (byte & (0x80 >> bit)) cell.set(r, c);
        }
    }
    return cell;
}

}  // namespace

// The built-in glyphs start at the space (index letter - 0x20) and go in one row lower (r + 1), so
// they sit on dot rows 1 and below of a 16-dot cell.
FitTarget builtin_ascii_target() {
    FitTarget target;
    target.name = "the built-in ASCII font";
    LetterTarget letters;
    letters.lines = letter_lines([](char letter, GlyphCell& cell) {
        cell = GlyphCell{};
        cell.size = 16;
        for (int r = 0; r < common::ascii_glyph_rows; ++r)
            for (int c = 0; c < 8; ++c)
                if (common::ascii_font[letter - 0x20][r] & (0x80 >> c)) cell.set(r + 1, c);
        return true;
    });
    target.letters = letters;
    return target;
}

bool read_fit_target(const std::string& path, int dots, FitTarget& target, std::string& error) {
    std::string bytes;
    if (!read_whole(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    const std::size_t wanted = dots == 24 ? ziku24_1_size : ziku_size;
    if (bytes.size() != wanted) {
        error = path + ": not a " + (dots == 24 ? "ziku24.1" : "ziku") + " made by fontmake (" +
                std::to_string(wanted) + " bytes), which --match takes for " + std::to_string(dots) + "-dot glyphs";
        return false;
    }
    // At 16 dots the letters come from the built-in font, since the file's letters are not read.
    // At 24 dots they are taken from the file's own ASCII row below. The name is replaced by the
    // path either way.
    target = dots == 16 ? builtin_ascii_target() : FitTarget{};
    target.name = path;
    int step = 0;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            char32_t c = common::gb2312_to_unicode(lead, trail);
            // Short-circuiting means step only counts codes that map to Unicode, so the 1st, 6th,
            // 11th… mapped characters are sampled. A blank glyph found afterwards is dropped
            // without shifting the sampling.
            if (c == 0 || step++ % yardstick_step != 0) continue;
            GlyphCell cell = record_cell(bytes, dots, common::glyph_index(lead, trail));
            if (ink_box(cell).blank()) continue;
            target.hanzi.characters.push_back(c);
            target.hanzi.cells.push_back(cell);
        }
    }
    if (dots == 24) {
        LetterTarget letters;
        letters.lines = letter_lines([&](char letter, GlyphCell& cell) {
            // Letters come from the full-width ASCII row, trail byte letter + 0x80: 'x' (0x78) is
            // the pair A3F8.
            cell = record_cell(bytes, 24, common::glyph_index(0xA3, letter + 0x80));
            return true;
        });
        // An ASCII row whose x-height is at most one row, such as a blank one, yields no letter
        // target, and letters are then not fitted at all.
        if (letters.lines.x_height() > 1) target.letters = letters;
    }
    return true;
}

int glyph_width(FittedKind kind) {
    switch (kind) {
    case FittedKind::ext16: return 16;
    case FittedKind::half16: return 8;
    case FittedKind::mono24: return 12;
    // ext24 and half24 both take 24 dots; for half24 the ink stays within that width.
    default: return 24;
    }
}

int glyph_height(FittedKind kind) { return kind == FittedKind::ext16 || kind == FittedKind::half16 ? 16 : 24; }

const char* file_name(FittedKind kind) {
    switch (kind) {
    case FittedKind::ext16: return common::extension_font16_name;
    case FittedKind::ext24: return common::extension_font24_name;
    case FittedKind::half16: return common::half_font16_name;
    case FittedKind::half24: return common::half_font24_name;
    case FittedKind::mono24: return common::mono_font24_name;
    }
    return "";
}

namespace {

// Extension kinds hold full-width glyphs fitted to hanzi, while the other kinds hold single-column
// or fixed-pitch glyphs.
bool is_extension_kind(FittedKind kind) { return kind == FittedKind::ext16 || kind == FittedKind::ext24; }

/// The characters of a kind: beyond the GB2312 records for an extension
/// font; those of one column for a half-width file, with the combining
/// marks the programs draw over the character before them (their ink where
/// the source puts it up and down, centred across the glyph's width).
bool belongs(FittedKind kind, char32_t c) {
    if (is_extension_kind(kind)) return is_extension_character(c);
    // A fixed-pitch file also takes the printable ASCII range, which the half-width rule below
    // excludes because it starts at U+00A0.
    if (kind == FittedKind::mono24 && c >= 0x21 && c <= 0x7E) return true;
    return is_half_width_character(c) || is_overlay_mark(c);
}

bool has(const FittedSource& source, char32_t c) {
    // binary_search needs source.characters in ascending order, as the FittedSource field
    // requires.
    return std::binary_search(source.characters.begin(), source.characters.end(), c);
}

std::string short_name(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string describe_fit(const GlyphSource& font, const CjkFit& fit) {
    // Scalable sources report pixel size and emboldening in 64ths of a dot, while bitmap sources
    // report only enlargement and widening.
    std::string text = font.scalable() ? "at " + std::to_string(fit.pixels) + " pixels, emboldened " +
                                             std::to_string(fit.bold) + "/64 dot"
                                       : std::string(fit.enlarge ? "enlarged 3:2, " : "") +
                                             (fit.bold > 0 ? "widened by a dot" : "not widened");
    return text + ", baseline " + std::to_string(fit.baseline) + ", shifted " + std::to_string(fit.shift_x) +
           " across";
}

std::string describe_fit(const GlyphSource& font, const LetterFit& fit) {
    if (font.scalable()) {
        return "at " + std::to_string(fit.pixels) + " pixels, " + fixed(fit.x_scale, 2) + " across, emboldened " +
               std::to_string(fit.bold) + "/64 dot";
    }
    return std::string(fit.enlarge ? "enlarged 3:2, " : "") + std::to_string(fit.merged_rows) +
           (fit.merged_rows == 1 ? " row" : " rows") + " merged below the x-height, " +
           (fit.bold > 0 ? "widened by a dot" : "not widened");
}

/*
 * Fits a source for the kind: to the hanzi of the target when both have
 * some in common (extension fonts only), and to the target's ASCII glyphs.
 */
void fit_source(FittedKind kind, FittedSource& source, const FitTarget& target, MakeNotes& notes) {
    const int dots = glyph_height(kind);
    const std::string name = short_name(source.font->path());
    // Only extension kinds are fitted to hanzi, and only when the target sampled some.
    if (is_extension_kind(kind) && !target.hanzi.characters.empty()) {
        Yardstick shared;
        for (std::size_t i = 0; i < target.hanzi.characters.size(); ++i) {
            if (!has(source, target.hanzi.characters[i])) continue;
            shared.characters.push_back(target.hanzi.characters[i]);
            shared.cells.push_back(target.hanzi.cells[i]);
        }
        // With fewer than 20 hanzi shared there is no CJK fit, and source.cjk is left as it was.
        if (shared.characters.size() >= 20) {
            FitReport report = fit_to_yardstick(*source.font, shared, dots, source.enlarge);
            source.cjk = report.fit;
            notes.measures.push_back("hanzi of " + short_name(target.name) + " and " + name + " (" +
                                     std::to_string(shared.characters.size()) + " characters): " +
                                     short_name(target.name) + " " + describe(report.reference));
            notes.measures.push_back("  " + name + " as it was: " + describe(report.before));
            notes.measures.push_back("  " + name + " fitted (" + describe_fit(*source.font, report.fit) +
                                     "): " + describe(report.after));
        }
    }
    if (!target.letters) return;
    LetterTarget letters = *target.letters;
    // A fixed-pitch file gives every letter the same 12-dot advance.
    if (kind == FittedKind::mono24) letters.fixed_advance = glyph_width(kind);
    int ascii_like = 0;
    // The source must hold at least 8 of the x-height letters to be measured against the target;
    // otherwise letters are drawn without a letter fit.
    for (const char* p = x_height_letters; *p; ++p) ascii_like += has(source, static_cast<unsigned char>(*p));
    if (ascii_like < 8) return;
    LetterFit fit = fit_letters(*source.font, letters, dots, glyph_width(kind), source.enlarge);
    source.letters = fit;
    // The fitted letters are measured again so the report shows the target lines beside what the
    // fit achieved.
    LetterLines got = measure_letters(*source.font, fit, dots, glyph_width(kind));
    notes.measures.push_back("letters of " + name + " fitted to the ASCII glyphs of " + short_name(target.name) +
                             " (" + describe(letters.lines) + "): " + describe_fit(*source.font, fit) + ": " +
                             describe(got));
}

/// Draws a character from a source into a cell of the kind. False when
/// the source cannot draw it there.
bool draw_from(FittedKind kind, FittedSource& source, char32_t c, GlyphCell& cell, MakeNotes& notes) {
    const int dots = glyph_height(kind);
    const int width = glyph_width(kind);
    // Every character of a half-width or fixed-pitch kind goes through the letter fit, but for
    // extension kinds only letter-like ones do.
    const bool letter = !is_extension_kind(kind) || is_letter_like(c);
    if (letter && source.letters) {
        LetterFit fit = *source.letters;
        // Only scalable sources retry, each time at 0.85 of the width before. The sixth try is at
        // about 0.44 of the fitted x_scale (0.85^5). Bitmap sources stop after one try.
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (draw_letter(*source.font, c, fit, dots, is_extension_kind(kind) ? dots : width, cell)) return true;
            if (!source.font->scalable()) break;
            fit.x_scale *= 0.85;  // too wide for its cell: narrower
        }
        // A half-width kind with a letter fit gives up here rather than drawing the glyph
        // unfitted; an extension kind goes on to the CJK paths.
        if (!is_extension_kind(kind)) return false;
    }
    if (!is_extension_kind(kind)) {
        // No letter fit: the glyph as it is, centred in its width.
        RawGlyph glyph;
        if (source.font->render_character(c, Rendering{}, glyph) != DrawResult::drawn) return false;
        if (source.enlarge) glyph = enlarge_bitmap(glyph);
        Placement where;
        where.baseline = source.enlarge ? (source.font->baseline() * 3 + 1) / 2 : source.font->baseline();
        where.width = width;
        cell = GlyphCell{};
        cell.size = dots;
        return place_glyph(glyph, where, cell);
    }
    // Extension glyphs try the CJK fit first, then a plain 3:2 enlargement for enlarged bitmaps,
    // and last the source's own fit, which may shrink the glyph. Shrunk characters are noted.
    if (source.cjk && draw_fitted(*source.font, c, *source.cjk, dots, cell)) return true;
    if (source.enlarge) {
        CjkFit plain;
        plain.enlarge = true;
        plain.baseline = (source.font->baseline() * 3 + 1) / 2;
        return draw_fitted(*source.font, c, plain, dots, cell);
    }
    bool shrunk = false;
    if (source.font->draw_character_to_fit(c, cell, shrunk) != DrawResult::drawn) return false;
    if (shrunk) notes.shrunk.push_back(c);
    return true;
}

// Bits are ORed in, so the record must start zeroed. half16 stores one byte per row, left column
// in the high bit. mono24 stores 3 bytes per column, 36 in all, top row in the high bit.
void put_record(FittedKind kind, const GlyphCell& cell, std::uint8_t* record) {
    switch (kind) {
    case FittedKind::ext16:
        put_row_record(cell, record);
        break;
    case FittedKind::half16:
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 8; ++column)
                if (cell.dot(row, column)) record[row] |= static_cast<std::uint8_t>(0x80 >> column);
        break;
    case FittedKind::mono24:
        for (int column = 0; column < 12; ++column)
            for (int row = 0; row < 24; ++row)
                if (cell.dot(row, column)) record[3 * column + row / 8] |= static_cast<std::uint8_t>(0x80 >> (row % 8));
        break;
    default:
        put_column_record(cell, record);
        break;
    }
}

// Little-endian: 0x0118 is stored as 18 01.
void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Rows 8 and 9 are the pairs with lead bytes A8 and A9. A character with no GB2312 code gives 0,
// whose high byte matches neither.
bool in_gb2312_rows_8_9(char32_t c) {
    int code = common::unicode_to_gb2312(c);
    return code >> 8 == 0xA8 || code >> 8 == 0xA9;
}

}  // namespace

bool make_fitted_font(FittedKind kind, std::vector<FittedSource>& sources, int letters_source,
                      const FitTarget& target, std::vector<FontFile>& files, MakeNotes& notes, std::string& error) {
    // Every fit is made before drawing, since draw_from reads source.cjk and source.letters.
    for (FittedSource& source : sources) fit_source(kind, source, target, notes);

    std::vector<char32_t> all;
    for (const FittedSource& source : sources)
        for (char32_t c : source.characters)
            if (belongs(kind, c)) all.push_back(c);
    // Sorting and removing duplicates merges the sources' lists, so each character gets one record
    // and the index stays ascending.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());

    const int record_bytes = common::extension_record_bytes(glyph_height(kind), glyph_width(kind));
    std::vector<char32_t> written;
    std::vector<std::uint8_t> records;
    std::vector<int> served(sources.size(), 0);
    for (char32_t c : all) {
        std::vector<std::size_t> order;
        // The letters source goes first for letter-like characters and is left out of the second
        // loop for them, so it is never tried twice.
        if (letters_source >= 0 && is_letter_like(c)) order.push_back(static_cast<std::size_t>(letters_source));
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (static_cast<int>(i) != letters_source || !is_letter_like(c)) order.push_back(i);
        GlyphCell cell;
        bool drawn = false;
        for (std::size_t i : order) {
            // A source is only asked for characters it lists, even if it might draw others.
            if (!has(sources[i], c)) continue;
            if (draw_from(kind, sources[i], c, cell, notes)) {
                drawn = true;
                ++served[i];
                break;
            }
        }
        // A character no source could draw gets neither an index entry nor a record, so index and
        // records stay in step.
        if (!drawn) {
            notes.left_out.push_back(c);
            continue;
        }
        written.push_back(c);
        std::size_t at = records.size();
        // The new record is appended zero-filled, because put_record only sets bits.
        records.resize(at + static_cast<std::size_t>(record_bytes), 0);
        put_record(kind, cell, records.data() + at);
        if (in_gb2312_rows_8_9(c)) ++notes.gb2312_rows_8_9;
        if (!is_extension_kind(kind) && is_overlay_mark(c)) ++notes.marks;
    }
    if (written.empty()) {
        // The error names only the first source, though every source was tried.
        error = sources.front().font->path() + (is_extension_kind(kind)
                                                     ? ": the font has no characters beyond those of the GB2312 records"
                                                     : ": the font has no one-column characters");
        return false;
    }
    notes.extension_characters = static_cast<int>(written.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        notes.sources.push_back(short_name(sources[i].font->path()) + " " + std::to_string(served[i]));

    std::size_t count = written.size();
    // The image holds a header, then count index entries, then count records. The magic goes at
    // offset 0, the height at 8 and the record size at 10 (both 16-bit), and the count at 12
    // (32-bit), all little-endian.
    std::vector<std::uint8_t> bytes(common::extension_file_bytes(count, static_cast<std::uint64_t>(record_bytes)), 0);
    std::copy(common::extension_font_magic.begin(), common::extension_font_magic.end(), bytes.begin());
    put_u16(bytes, 8, static_cast<unsigned>(glyph_height(kind)));
    put_u16(bytes, 10, static_cast<unsigned>(record_bytes));
    put_u32(bytes, 12, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        put_u32(bytes, common::extension_header_bytes + common::extension_index_entry_bytes * i, written[i]);
    std::copy(records.begin(), records.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(common::extension_header_bytes +
                                                           common::extension_index_entry_bytes * count));
    files.push_back({file_name(kind), std::move(bytes)});
    return true;
}

}  // namespace fontmake
