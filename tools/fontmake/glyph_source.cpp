#include "glyph_source.h"

#include "gb2312.h"
#include "options.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <iconv.h>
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
    unicode,    ///< Unicode, through the GB2312 to Unicode table
    direct,     ///< the code itself (ASCII in a font of its own encoding)
};

/// Unicode of every stored GB2312 cell, by glyph_index; 0 where the system's
/// converter knows no character. Empty when no converter is available.
std::vector<std::uint32_t> gb2312_unicode_table() {
    iconv_t converter = iconv_open("UTF-32LE", "GB2312");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::vector<std::uint32_t> table(common::glyph_records, 0);
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (!common::has_record(lead, trail)) continue;
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[8] = {};
            char* in_at = in;
            char* out_at = reinterpret_cast<char*>(out);
            std::size_t in_left = sizeof in;
            std::size_t out_left = sizeof out;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            if (iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
                in_left == 0 && out_left == sizeof out - 4) {
                table[common::glyph_index(lead, trail)] =
                    out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
            }
        }
    }
    iconv_close(converter);
    return table;
}

/// Largest font file taken, after decompression.
constexpr std::size_t max_font_bytes = std::size_t(1) << 30;

/// Reads a whole font file, decompressing it when it is gzipped (FreeType
/// unpacks gzipped PCF fonts but not gzipped BDF ones, so every file is read
/// this one way). False, with error set, when it cannot be read.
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
            error = path + ": too large for a font file";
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

}  // namespace

struct GlyphSource::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> data;  ///< the font file, for as long as the face lives
    std::string path;
    int cell = 0;      ///< dots per side of the cells drawn
    int baseline = 0;  ///< dot rows of the cell above the baseline
    CodeForm gb2312_form = CodeForm::none;
    CodeForm ascii_form = CodeForm::none;
    std::vector<std::uint32_t> unicode_of;  ///< by glyph_index, for CodeForm::unicode
    InkSize ink;

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool choose_size(int pixels, std::string& error);
    void find_baseline();
    FT_ULong gb2312_code(int lead, int trail) const;
    DrawResult draw_code(FT_ULong code, GlyphCell& cell_out);
    int count_gb2312_glyphs() const;
};

GlyphSource::GlyphSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphSource::~GlyphSource() = default;

/*
 * Outline fonts are rendered at `pixels` (the cell size unless chosen).
 * Bitmap fonts have fixed sizes: with `pixels` chosen, the size of that
 * height; otherwise the size of the cell's height, else the largest one
 * below it, else the smallest (whose glyphs then prove too large).
 */
bool GlyphSource::Impl::choose_size(int pixels, std::string& error) {
    if (FT_IS_SCALABLE(face)) {
        int size = pixels > 0 ? pixels : cell;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
            error = path + ": cannot be rendered at " + std::to_string(size) + " pixels";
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
    std::string sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        sizes += (i == 0 ? "" : ", ") + std::to_string(height(i));
    }
    int chosen = -1;
    if (pixels > 0) {
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            if (height(i) == pixels || ppem(i) == pixels) chosen = i;
        }
    } else {
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            if (height(i) == cell) chosen = i;
        }
        if (chosen < 0) {
            for (int i = 0; i < face->num_fixed_sizes; ++i) {
                if (height(i) < cell && (chosen < 0 || height(i) > height(chosen))) chosen = i;
            }
        }
        if (chosen < 0) {
            for (int i = 0; i < face->num_fixed_sizes; ++i) {
                if (chosen < 0 || height(i) < height(chosen)) chosen = i;
            }
        }
    }
    if (chosen < 0) {
        error = path + ": the font has no " + std::to_string(pixels) + "-dot size (it has " + sizes + ")";
        return false;
    }
    if (FT_Select_Size(face, chosen) != 0) {
        error = path + ": cannot select its " + std::to_string(height(chosen)) + "-dot size";
        return false;
    }
    return true;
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
    if (!impl->choose_size(pixels, error)) return nullptr;
    impl->find_baseline();
    return std::unique_ptr<GlyphSource>(new GlyphSource(std::move(impl)));
}

FT_ULong GlyphSource::Impl::gb2312_code(int lead, int trail) const {
    switch (gb2312_form) {
    case CodeForm::gb2312_gl:
        return static_cast<FT_ULong>(((lead - 0x80) << 8) | (trail - 0x80));
    case CodeForm::gb2312_gr:
        return static_cast<FT_ULong>((lead << 8) | trail);
    case CodeForm::unicode:
        return unicode_of[common::glyph_index(lead, trail)];
    default:
        return 0;
    }
}

int GlyphSource::Impl::count_gb2312_glyphs() const {
    int found = 0;
    for_each_stored_pair([&](int lead, int trail) {
        FT_ULong code = gb2312_code(lead, trail);
        if (code != 0 && FT_Get_Char_Index(face, code) != 0) ++found;
    });
    return found;
}

/*
 * Fonts of the GB2312 registry (BDF and PCF fonts say so in their charset
 * properties) are looked up by their own codes, in whichever of the two
 * usual forms finds more glyphs. Others go through a GB2312 charmap of
 * their own when they have one, else through Unicode.
 */
bool GlyphSource::use_gb2312_codes(std::string& error) {
    Impl& s = *impl_;
    const char* encoding = nullptr;
    const char* registry = nullptr;
    bool gb2312_registry = FT_Get_BDF_Charset_ID(s.face, &encoding, &registry) == 0 && registry &&
                           common::starts_with_ignoring_case(registry, "GB2312");
    int found = 0;
    if (gb2312_registry && s.face->num_charmaps > 0) {
        FT_Set_Charmap(s.face, s.face->charmaps[0]);
        s.gb2312_form = CodeForm::gb2312_gl;
        int found_gl = s.count_gb2312_glyphs();
        s.gb2312_form = CodeForm::gb2312_gr;
        int found_gr = s.count_gb2312_glyphs();
        if (found_gl >= found_gr) s.gb2312_form = CodeForm::gb2312_gl;
        found = std::max(found_gl, found_gr);
    } else if (FT_Select_Charmap(s.face, FT_ENCODING_PRC) == 0) {
        s.gb2312_form = CodeForm::gb2312_gr;
        found = s.count_gb2312_glyphs();
    } else if (FT_Select_Charmap(s.face, FT_ENCODING_UNICODE) == 0) {
        s.unicode_of = gb2312_unicode_table();
        if (s.unicode_of.empty()) {
            error = s.path + ": the system has no GB2312 to Unicode converter (iconv) for this font";
            return false;
        }
        s.gb2312_form = CodeForm::unicode;
        found = s.count_gb2312_glyphs();
    }
    if (found == 0) {
        s.gb2312_form = CodeForm::none;
        error = s.path + ": the font has no GB2312 characters";
        return false;
    }
    return true;
}

bool GlyphSource::use_ascii_codes(std::string& error) {
    Impl& s = *impl_;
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
 * Renders one glyph in black and white and puts it in the cell: its pen
 * position at the left edge (a glyph narrower than the cell is centred on
 * its advance) and on the baseline. Ink that would stick out of the cell
 * moves in as a whole; ink wider or taller than the cell is refused.
 */
DrawResult GlyphSource::Impl::draw_code(FT_ULong code, GlyphCell& cell_out) {
    cell_out = GlyphCell{};
    cell_out.size = cell;
    ink = {};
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

InkSize GlyphSource::last_ink() const { return impl_->ink; }

bool GlyphSource::scalable() const { return FT_IS_SCALABLE(impl_->face); }

const std::string& GlyphSource::path() const { return impl_->path; }

}  // namespace fontmake
