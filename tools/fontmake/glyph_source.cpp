#include "glyph_source.h"

#include "gb2312.h"
#include "gb2312_unicode.h"
#include "options.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_OUTLINE_H

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fontmake {

namespace {

/// How a character reaches a glyph through the font's charmap.
enum class CodeForm {
    none,
    gb2312_gl,  ///< GB2312 row and cell from 0x21: 0x2121 to 0x777E
    gb2312_gr,  ///< the same with the high bits set: 0xA1A1 to 0xF7FE
    unicode,    ///< Unicode, through the GB2312 to Unicode table for pairs
    direct,     ///< the code itself (ASCII in a font of its own encoding)
};

/// Which glyphs the last use_*() call chose, and so which ones
/// choose_size() fits into the cell.
enum class Lookup { none, gb2312, ascii, characters };

/// Reads a whole font file, decompressing it when it is gzipped (FreeType
/// unpacks gzipped PCF fonts but not gzipped BDF ones, so every file is read
/// this one way). False, with error set, when it cannot be read or unpacks
/// to more than max_font_bytes; reading stops there, so a small file that
/// unpacks without end costs no more memory than the bound.
bool read_font_file(const std::string& path, std::vector<unsigned char>& data, std::string& error) {
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be opened");
        return false;
    }
    unsigned char chunk[1 << 16];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        if (data.size() + static_cast<std::size_t>(got) > max_font_bytes) {
            gzclose(file);
            error = path + ": more than " + std::to_string(max_font_bytes >> 20) +
                    " MB once unpacked, far larger than any font; refused";
            return false;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    if (got < 0) {
        int code = 0;
        const char* reason = gzerror(file, &code);
        error = path + ": cannot be read (" + (code == Z_ERRNO ? std::strerror(errno) : reason) + ")";
        gzclose(file);
        return false;
    }
    gzclose(file);
    return true;
}

/// Calls f(lead, trail) for every GB2312 pair that has a record.
template <typename F>
void for_each_stored_pair(F f) {
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (common::has_record(lead, trail)) f(lead, trail);
        }
    }
}

/// Calls f(lead, trail) for every pair of the GB2312 grid, stored or not.
template <typename F>
void for_each_pair(F f) {
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) f(lead, trail);
    }
}

/// Lead bytes of the hanzi rows, 16 to 87.
constexpr int first_hanzi_lead = 0xB0;

/// True for a character whose GB2312 code has a record.
bool has_gb2312_record(char32_t c) {
    int code = common::unicode_to_gb2312(c);
    return code != 0 && common::has_record(code >> 8, code & 0xFF);
}

}  // namespace

bool is_ideograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

struct GlyphSource::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> data;  ///< the font file, for as long as the face lives
    std::string path;
    int cell = 0;          ///< dots per side of the cells drawn
    int asked_pixels = 0;  ///< the size asked for; 0: choose_size() finds it
    int pixels = 0;        ///< the size chosen
    int baseline = 0;      ///< dot rows of the cell above the baseline
    Lookup lookup = Lookup::none;
    CodeForm gb2312_form = CodeForm::none;
    CodeForm ascii_form = CodeForm::none;
    CodeForm character_form = CodeForm::none;
    std::vector<char32_t> characters;  ///< with Lookup::characters
    InkSize ink;

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool set_asked_size(std::string& error);
    bool set_outline_size(int size);
    bool fit_outline_size(std::string& error);
    bool fit_bitmap_size();
    bool fits_cell(const std::vector<FT_ULong>& codes);
    std::vector<FT_ULong> codes_to_fit() const;
    void find_baseline();
    FT_ULong gb2312_code(int lead, int trail) const;
    FT_ULong character_code(char32_t character) const;
    DrawResult draw_code(FT_ULong code, GlyphCell& cell_out);
    int count_gb2312_glyphs(int first_lead) const;
    bool choose_gb2312_form();
    DrawResult render_code(FT_ULong code, const Rendering& how, RawGlyph& glyph);
    int rendered_pixels = 0;      ///< the outline size FreeType is set to
    double rendered_scale = 1.0;  ///< the horizontal scale it is set to
    void set_rendering(int size, double x_scale);
};

GlyphSource::GlyphSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphSource::~GlyphSource() = default;

/*
 * Outline fonts are rendered at the size asked for. Bitmap fonts have fixed
 * sizes: the one of that height (or of that many pixels per em).
 */
bool GlyphSource::Impl::set_asked_size(std::string& error) {
    if (FT_IS_SCALABLE(face)) {
        if (!set_outline_size(asked_pixels)) {
            error = path + ": cannot be rendered at " + std::to_string(asked_pixels) + " pixels";
            return false;
        }
        return true;
    }
    if (face->num_fixed_sizes <= 0) {
        error = path + ": the font has no size to draw from";
        return false;
    }
    auto height = [&](int i) { return static_cast<int>(face->available_sizes[i].height); };
    auto ppem = [&](int i) { return static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6); };
    int chosen = -1;
    std::string sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        sizes += (i == 0 ? "" : ", ") + std::to_string(height(i));
        if (height(i) == asked_pixels || ppem(i) == asked_pixels) chosen = i;
    }
    if (chosen < 0) {
        error = path + ": the font has no " + std::to_string(asked_pixels) + "-dot size (it has " + sizes + ")";
        return false;
    }
    if (FT_Select_Size(face, chosen) != 0) {
        error = path + ": cannot select its " + std::to_string(height(chosen)) + "-dot size";
        return false;
    }
    pixels = height(chosen);
    return true;
}

bool GlyphSource::Impl::set_outline_size(int size) {
    if (rendered_scale != 1.0) {
        FT_Set_Transform(face, nullptr, nullptr);
        rendered_scale = 1.0;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    pixels = size;
    rendered_pixels = size;
    return true;
}

/// The font codes of the glyphs that must fit the cell: see choose_size().
std::vector<FT_ULong> GlyphSource::Impl::codes_to_fit() const {
    std::vector<FT_ULong> codes;
    switch (lookup) {
    case Lookup::gb2312:
        for_each_stored_pair([&](int lead, int trail) { codes.push_back(gb2312_code(lead, trail)); });
        break;
    case Lookup::ascii:
        for (FT_ULong code = 0x21; code <= 0x7E && ascii_form != CodeForm::none; ++code) codes.push_back(code);
        break;
    case Lookup::characters:
        for (char32_t c : characters) {
            if (is_ideograph(c) && has_gb2312_record(c)) codes.push_back(character_code(c));
        }
        if (codes.empty()) {
            for (char32_t c : characters) {
                if (is_ideograph(c)) codes.push_back(character_code(c));
            }
        }
        break;
    case Lookup::none:
        break;
    }
    codes.erase(std::remove_if(codes.begin(), codes.end(),
                               [&](FT_ULong code) { return code == 0 || FT_Get_Char_Index(face, code) == 0; }),
                codes.end());
    return codes;
}

/// True when no glyph of codes is larger than the cell at the current size.
bool GlyphSource::Impl::fits_cell(const std::vector<FT_ULong>& codes) {
    GlyphCell scratch;
    for (FT_ULong code : codes) {
        if (draw_code(code, scratch) == DrawResult::too_large) return false;
    }
    return true;
}

/*
 * From the cell's size down: the first size at which every glyph fits is
 * the largest (glyphs grow with the size, give or take a dot of hinting).
 * A size that fails usually fails within a few glyphs, so the search costs
 * about one pass over the glyphs. Below half the cell the glyphs would
 * print too small to read: the font is refused instead.
 */
bool GlyphSource::Impl::fit_outline_size(std::string& error) {
    std::vector<FT_ULong> codes = codes_to_fit();
    int smallest = std::max(1, cell / 2);
    for (int size = cell; size >= smallest; --size) {
        if (!set_outline_size(size)) continue;
        find_baseline();
        if (fits_cell(codes)) return true;
    }
    error = path + ": its glyphs are larger than the " + std::to_string(cell) + "-dot cell even at " +
            std::to_string(smallest) + " pixels";
    return false;
}

/*
 * A bitmap font offers its own sizes: the tallest whose glyphs fit the cell
 * (a font of one size needs no trial), else the smallest, whose glyphs then
 * prove too large where they are drawn.
 */
bool GlyphSource::Impl::fit_bitmap_size() {
    auto height = [&](int i) { return static_cast<int>(face->available_sizes[i].height); };
    std::vector<int> order;
    for (int i = 0; i < face->num_fixed_sizes; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return height(a) > height(b); });
    std::vector<FT_ULong> codes;
    if (order.size() > 1) codes = codes_to_fit();
    for (std::size_t k = 0; k < order.size(); ++k) {
        bool last = k + 1 == order.size();
        if (FT_Select_Size(face, order[k]) != 0) continue;
        pixels = height(order[k]);
        find_baseline();
        if (last || fits_cell(codes)) return true;
    }
    return false;
}

bool GlyphSource::choose_size(std::string& error) {
    Impl& s = *impl_;
    bool chosen = false;
    if (s.asked_pixels > 0) {
        chosen = s.set_asked_size(error);
    } else if (FT_IS_SCALABLE(s.face)) {
        chosen = s.fit_outline_size(error);
    } else {
        chosen = s.fit_bitmap_size();
        if (!chosen) error = s.path + ": the font has no size to draw from";
    }
    if (chosen) s.find_baseline();
    return chosen;
}

/*
 * The baseline: a font whose ascent and descent fit the cell gets the
 * spare rows shared above and below (none for a font of the cell's own
 * height); a taller one (outline fonts with their line gap) keeps the
 * proportion of ascent to descent. Glyphs that would still stick out of the
 * cell are moved in by draw_code().
 */
void GlyphSource::Impl::find_baseline() {
    int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    if (ascent < 0) ascent = 0;
    if (descent < 0) descent = 0;
    if (ascent + descent <= 0) {
        baseline = cell - cell / 8;
    } else if (ascent + descent <= cell) {
        baseline = ascent + (cell - ascent - descent) / 2;
    } else {
        baseline = (2 * cell * ascent + ascent + descent) / (2 * (ascent + descent));
    }
}

std::unique_ptr<GlyphSource> GlyphSource::open(const std::string& path, int cell_size, int pixels,
                                               std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + ": is a folder, not a font file";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->cell = cell_size;
    impl->asked_pixels = pixels;
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        error = "cannot start the FreeType library";
        return nullptr;
    }
    if (!read_font_file(path, impl->data, error)) return nullptr;
    if (FT_New_Memory_Face(impl->library, impl->data.data(), static_cast<FT_Long>(impl->data.size()), 0,
                           &impl->face) != 0) {
        impl->face = nullptr;
        error = path + ": not a font file (neither a BDF or PCF bitmap font nor an outline font)";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face) && impl->face->num_fixed_sizes <= 0) {
        error = path + ": the font has no size to draw from";
        return nullptr;
    }
    return std::unique_ptr<GlyphSource>(new GlyphSource(std::move(impl)));
}

FT_ULong GlyphSource::Impl::gb2312_code(int lead, int trail) const {
    switch (gb2312_form) {
    case CodeForm::gb2312_gl:
        return static_cast<FT_ULong>(((lead - 0x80) << 8) | (trail - 0x80));
    case CodeForm::gb2312_gr:
        return static_cast<FT_ULong>((lead << 8) | trail);
    case CodeForm::unicode:
        return common::gb2312_to_unicode(lead, trail);
    default:
        return 0;
    }
}

/// The font's code of a character with Unicode lookup; 0 when it has none.
FT_ULong GlyphSource::Impl::character_code(char32_t character) const {
    if (character_form == CodeForm::unicode) return character;
    if (character_form != CodeForm::gb2312_gl && character_form != CodeForm::gb2312_gr) return 0;
    int code = common::unicode_to_gb2312(character);
    if (code == 0) return 0;
    int lead = code >> 8, trail = code & 0xFF;
    return character_form == CodeForm::gb2312_gl ? static_cast<FT_ULong>(((lead - 0x80) << 8) | (trail - 0x80))
                                                 : static_cast<FT_ULong>(code);
}

/// Stored pairs from lead byte first_lead on that have a glyph.
int GlyphSource::Impl::count_gb2312_glyphs(int first_lead) const {
    int found = 0;
    for_each_stored_pair([&](int lead, int trail) {
        if (lead < first_lead) return;
        FT_ULong code = gb2312_code(lead, trail);
        if (code != 0 && FT_Get_Char_Index(face, code) != 0) ++found;
    });
    return found;
}

/*
 * Fonts of the GB2312 registry (BDF and PCF fonts say so in their charset
 * properties) are looked up by their own codes, in whichever of the two
 * usual forms finds more glyphs; fonts with a GB2312 charmap of their own
 * by its codes. False for other fonts.
 */
bool GlyphSource::Impl::choose_gb2312_form() {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    bool gb2312_registry = FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry &&
                           common::starts_with_ignoring_case(registry, "GB2312");
    if (gb2312_registry && face->num_charmaps > 0) {
        FT_Set_Charmap(face, face->charmaps[0]);
        gb2312_form = CodeForm::gb2312_gl;
        int found_gl = count_gb2312_glyphs(0xA1);
        gb2312_form = CodeForm::gb2312_gr;
        int found_gr = count_gb2312_glyphs(0xA1);
        if (found_gl >= found_gr) gb2312_form = CodeForm::gb2312_gl;
        return true;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_PRC) == 0) {
        gb2312_form = CodeForm::gb2312_gr;
        return true;
    }
    return false;
}

/*
 * GB2312 lookup goes through the font's GB2312 codes when it has them,
 * else through Unicode. A font whose stored cells are all symbols (a Latin
 * font with Greek and Cyrillic, say) is no Chinese font and is refused.
 */
bool GlyphSource::use_gb2312_codes(std::string& error) {
    Impl& s = *impl_;
    s.lookup = Lookup::gb2312;
    if (!s.choose_gb2312_form() && FT_Select_Charmap(s.face, FT_ENCODING_UNICODE) == 0) {
        s.gb2312_form = CodeForm::unicode;
    }
    int found = s.gb2312_form == CodeForm::none ? 0 : s.count_gb2312_glyphs(0xA1);
    if (found == 0) {
        s.gb2312_form = CodeForm::none;
        error = s.path + ": the font has no GB2312 characters";
        return false;
    }
    if (s.count_gb2312_glyphs(first_hanzi_lead) == 0) {
        s.gb2312_form = CodeForm::none;
        error = s.path + ": the font has no Chinese characters (only " + std::to_string(found) +
                " GB2312 symbols)";
        return false;
    }
    return true;
}

bool GlyphSource::use_ascii_codes(std::string& error) {
    Impl& s = *impl_;
    s.lookup = Lookup::ascii;
    if (FT_Select_Charmap(s.face, FT_ENCODING_UNICODE) == 0) {
        s.ascii_form = CodeForm::unicode;
    } else if (s.face->num_charmaps > 0) {
        FT_Set_Charmap(s.face, s.face->charmaps[0]);
        s.ascii_form = CodeForm::direct;
    }
    int found = 0;
    for (FT_ULong code = 0x21; code <= 0x7E && s.ascii_form != CodeForm::none; ++code) {
        if (FT_Get_Char_Index(s.face, code) != 0) ++found;
    }
    if (found == 0) {
        s.ascii_form = CodeForm::none;
        error = s.path + ": the font has no ASCII characters";
        return false;
    }
    return true;
}

/*
 * A font of GB2312 codes lists the characters of every pair of the grid it
 * holds, rows 8 to 15 and 88 to 94 included.
 */
bool GlyphSource::use_unicode_characters(std::string& error) {
    if (!use_unicode_letters(error)) return false;
    Impl& s = *impl_;
    if (std::none_of(s.characters.begin(), s.characters.end(), is_ideograph)) {
        s.characters.clear();
        s.character_form = CodeForm::none;
        error = s.path + ": the font has no Chinese characters";
        return false;
    }
    return true;
}

bool GlyphSource::use_unicode_letters(std::string& error) {
    Impl& s = *impl_;
    s.lookup = Lookup::characters;
    s.characters.clear();
    if (FT_Select_Charmap(s.face, FT_ENCODING_UNICODE) == 0) {
        s.character_form = CodeForm::unicode;
        FT_UInt index = 0;
        for (FT_ULong c = FT_Get_First_Char(s.face, &index); index != 0; c = FT_Get_Next_Char(s.face, c, &index)) {
            if (c <= 0x10FFFF) s.characters.push_back(static_cast<char32_t>(c));
        }
    } else if (s.choose_gb2312_form()) {
        s.character_form = s.gb2312_form;
        for_each_pair([&](int lead, int trail) {
            FT_ULong code = s.gb2312_code(lead, trail);
            char32_t c = common::gb2312_to_unicode(lead, trail);
            if (c != 0 && FT_Get_Char_Index(s.face, code) != 0) s.characters.push_back(c);
        });
    } else {
        error = s.path + ": the font has neither Unicode nor GB2312 character codes";
        return false;
    }
    std::sort(s.characters.begin(), s.characters.end());
    s.characters.erase(std::unique(s.characters.begin(), s.characters.end()), s.characters.end());
    if (s.characters.empty()) {
        s.character_form = CodeForm::none;
        error = s.path + ": the font has no characters";
        return false;
    }
    return true;
}

/*
 * Renders one glyph in black and white and puts it in the cell: its pen
 * position at the left edge (a glyph narrower than the cell is centred on
 * its advance) and on the baseline. Ink that would stick out of the cell
 * moves in as a whole; ink wider or taller than the cell is refused.
 */
DrawResult GlyphSource::Impl::draw_code(FT_ULong code, GlyphCell& cell_out) {
    cell_out = GlyphCell{};
    cell_out.size = cell;
    ink = {};
    if (FT_IS_SCALABLE(face) && (rendered_pixels != pixels || rendered_scale != 1.0)) set_rendering(pixels, 1.0);
    FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
    if (index == 0) return DrawResult::missing;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) {
        return DrawResult::missing;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return DrawResult::missing;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return DrawResult::missing;
    }
    int rows = static_cast<int>(bitmap.rows);
    int width = static_cast<int>(bitmap.width);
    // A BDF glyph with a bounding box but no BITMAP lines comes with a size
    // and no dots at all: there is nothing to draw from.
    if (bitmap.buffer == nullptr && rows > 0 && width > 0) return DrawResult::missing;
    int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    auto dot = [&](int y, int x) {
        const unsigned char* row = bitmap.buffer + (bitmap.pitch < 0 ? rows - 1 - y : y) * pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) != 0;
        return row[x] >= 128;
    };

    int min_x = width, max_x = -1, min_y = rows, max_y = -1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!dot(y, x)) continue;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    if (max_x < 0) return DrawResult::drawn;
    ink.width = max_x - min_x + 1;
    ink.height = max_y - min_y + 1;
    if (ink.width > cell || ink.height > cell) return DrawResult::too_large;

    int left = slot->bitmap_left;
    int advance = static_cast<int>(slot->advance.x >> 6);
    if (advance > 0 && advance < cell) left += (cell - advance) / 2;
    int top = baseline - slot->bitmap_top;
    if (left + min_x < 0) left = -min_x;
    if (left + max_x >= cell) left = cell - 1 - max_x;
    if (top + min_y < 0) top = -min_y;
    if (top + max_y >= cell) top = cell - 1 - max_y;
    for (int y = min_y; y <= max_y; ++y) {
        for (int x = min_x; x <= max_x; ++x) {
            if (dot(y, x)) cell_out.set(top + y, left + x);
        }
    }
    return DrawResult::drawn;
}

DrawResult GlyphSource::draw_gb2312(int lead, int trail, GlyphCell& cell) {
    return impl_->draw_code(impl_->gb2312_code(lead, trail), cell);
}

DrawResult GlyphSource::draw_ascii(int code, GlyphCell& cell) {
    return impl_->draw_code(impl_->ascii_form == CodeForm::none ? 0 : static_cast<FT_ULong>(code), cell);
}

DrawResult GlyphSource::draw_character(char32_t character, GlyphCell& cell) {
    return impl_->draw_code(impl_->character_code(character), cell);
}

/*
 * The smaller sizes go down to a quarter of the cell; the glyph keeps the
 * baseline of the chosen size, so a shrunk symbol still stands on the line.
 */
DrawResult GlyphSource::draw_character_to_fit(char32_t character, GlyphCell& cell, bool& shrunk) {
    Impl& s = *impl_;
    shrunk = false;
    DrawResult result = draw_character(character, cell);
    if (result != DrawResult::too_large || !FT_IS_SCALABLE(s.face)) return result;
    int chosen = s.pixels;
    InkSize full_ink = s.ink;
    for (int size = chosen - 1; size >= std::max(1, s.cell / 4) && result == DrawResult::too_large; --size) {
        if (FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(size)) != 0) break;
        result = draw_character(character, cell);
    }
    FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(chosen));
    shrunk = result == DrawResult::drawn;
    if (result == DrawResult::too_large) s.ink = full_ink;
    return result;
}

RawGlyph RawGlyph::blank_copy(int new_width, int new_height) const {
    RawGlyph copy;
    copy.width = new_width;
    copy.height = new_height;
    copy.left = left;
    copy.top = top;
    copy.advance = advance;
    copy.dots.assign(std::size_t(new_width) * std::size_t(new_height), 0);
    return copy;
}

/// Sets the outline size and horizontal scale FreeType renders at.
void GlyphSource::Impl::set_rendering(int size, double x_scale) {
    if (size != rendered_pixels) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        rendered_pixels = size;
    }
    if (x_scale != rendered_scale) {
        FT_Matrix matrix{static_cast<FT_Fixed>(x_scale * 65536.0 + 0.5), 0, 0, 0x10000};
        FT_Set_Transform(face, x_scale == 1.0 ? nullptr : &matrix, nullptr);
        rendered_scale = x_scale;
    }
}

/*
 * An outline glyph is loaded, emboldened when asked (the outline grows by
 * the strength across and upward, its advance stays) and rendered in black
 * and white; a bitmap glyph comes as it is. The size and scale asked for
 * stay set for the next glyph; draw_code() puts back the chosen size.
 */
DrawResult GlyphSource::Impl::render_code(FT_ULong code, const Rendering& how, RawGlyph& glyph) {
    glyph = RawGlyph{};
    FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
    if (index == 0) return DrawResult::missing;
    bool outline = FT_IS_SCALABLE(face);
    if (outline) set_rendering(how.pixels > 0 ? how.pixels : pixels, how.x_scale);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return DrawResult::missing;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if ((how.bold_x != 0 || how.bold_y != 0) &&
            FT_Outline_EmboldenXY(&slot->outline, how.bold_x, how.bold_y) != 0) {
            return DrawResult::missing;
        }
        // The outline grows around its middle; it is moved back so that it
        // grows to the right and upward only, as a bolder cut would.
        FT_Outline_Translate(&slot->outline, how.bold_x / 2, how.bold_y / 2);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return DrawResult::missing;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return DrawResult::missing;
    }
    int rows = static_cast<int>(bitmap.rows);
    int width = static_cast<int>(bitmap.width);
    if (bitmap.buffer == nullptr && rows > 0 && width > 0) return DrawResult::missing;
    glyph.width = width;
    glyph.height = rows;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.dots.assign(std::size_t(width) * std::size_t(rows), 0);
    int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = bitmap.buffer + (bitmap.pitch < 0 ? rows - 1 - y : y) * pitch;
        for (int x = 0; x < width; ++x) {
            bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= 128;
            if (ink) glyph.set(y, x);
        }
    }
    return DrawResult::drawn;
}

DrawResult GlyphSource::render_character(char32_t character, const Rendering& how, RawGlyph& glyph) {
    return impl_->render_code(impl_->character_code(character), how, glyph);
}

DrawResult GlyphSource::render_ascii(int code, const Rendering& how, RawGlyph& glyph) {
    return impl_->render_code(impl_->ascii_form == CodeForm::none ? 0 : static_cast<FT_ULong>(code), how, glyph);
}

int GlyphSource::baseline() const { return impl_->baseline; }

long GlyphSource::advance_64(char32_t character, int pixels) {
    Impl& s = *impl_;
    FT_ULong code = s.lookup == Lookup::ascii ? (s.ascii_form == CodeForm::none ? 0 : character)
                                              : s.character_code(character);
    FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(s.face, code);
    if (index == 0) return 0;
    if (FT_IS_SCALABLE(s.face)) s.set_rendering(pixels, 1.0);
    if (FT_Load_Glyph(s.face, index, FT_LOAD_NO_HINTING) != 0) return 0;
    return s.face->glyph->advance.x;
}

int GlyphSource::pixels() const { return impl_->pixels; }

const std::vector<char32_t>& GlyphSource::characters() const { return impl_->characters; }

InkSize GlyphSource::last_ink() const { return impl_->ink; }

bool GlyphSource::scalable() const { return FT_IS_SCALABLE(impl_->face); }

const std::string& GlyphSource::path() const { return impl_->path; }

}  // namespace fontmake
