#include "font_images.h"

#include "ascii_row.h"
#include "glyph_fit.h"
#include "record_layout.h"

#include "ascii_width_table.h"
#include "extension_font_format.h"
#include "gb2312.h"
#include "gb2312_unicode.h"

#include <algorithm>
#include <cstdio>

namespace fontmake {

namespace {

static_assert(ziku24_1_bytes == std::size_t(ziku24_first_file_records) * ziku24_record_bytes);
static_assert(ziku24_2_bytes ==
              std::size_t(common::glyph_records - ziku24_first_file_records) * ziku24_record_bytes);

/// Lead byte of the full-width ASCII forms.
constexpr int full_width_ascii_lead = 0xA3;

std::string too_large_message(const GlyphSource& font, const std::string& character, int cell) {
    InkSize ink = font.last_ink();
    std::string message = font.path() + ": the glyph of " + character + " is " + std::to_string(ink.width) +
                          " by " + std::to_string(ink.height) + " dots, larger than the " +
                          std::to_string(cell) + "-dot cell";
    if (font.scalable()) message += " (try a smaller --pixels)";
    return message;
}

std::string pair_name(int lead, int trail) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X", static_cast<unsigned>(lead), static_cast<unsigned>(trail));
    return text;
}

std::string ascii_name(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "'%c' (0x%02X)", static_cast<char>(code), static_cast<unsigned>(code));
    return text;
}

/// Calls draw(lead, trail, record) for each stored pair in record order;
/// stops at the first false.
template <typename Draw>
bool for_each_record(std::vector<std::uint8_t>& image, int record_bytes, Draw draw) {
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (!common::has_record(lead, trail)) continue;
            std::uint8_t* record = image.data() + std::size_t(record_bytes) * common::glyph_index(lead, trail);
            if (!draw(lead, trail, record)) return false;
        }
    }
    return true;
}

}  // namespace

bool make_ziku(GlyphSource& source, std::vector<FontFile>& files, MakeNotes& notes, std::string& error) {
    std::vector<std::uint8_t> image(common::ziku_file_bytes, 0);
    bool made = for_each_record(image, ziku_record_bytes, [&](int lead, int trail, std::uint8_t* record) {
        GlyphCell cell;
        DrawResult result = source.draw_gb2312(lead, trail, cell);
        if (result == DrawResult::too_large) {
            error = too_large_message(source, pair_name(lead, trail), cell16);
            return false;
        }
        if (result == DrawResult::drawn && common::gb2312_to_unicode(lead, trail) != 0) ++notes.gb2312_cells;
        put_row_record(cell, record);
        return true;
    });
    if (!made) return false;
    files.push_back({"ziku", std::move(image)});
    return true;
}

namespace {

/// The underscore, whose glyphs join into one line.
constexpr int underscore = 0x5F;
/// The widest blank that a run of one wide letter (W, M, @) may show.
constexpr int widest_gap = 4;

/*
 * An outline Latin font is drawn for the ASCII row at the largest size at
 * which its capitals are at most five eighths of the cell high (as Latin
 * beside hanzi is set) and every ASCII glyph stands inside the cell on one
 * baseline, the top row left blank, with room below the baseline for the
 * descenders. The baseline is as low as the descenders let it be, and at
 * most four rows above the bottom.
 */
struct AsciiRowSize {
    int pixels = 0;
    int baseline = 0;  ///< cell rows above the baseline
};

AsciiRowSize ascii_row_size(GlyphSource& latin) {
    AsciiRowSize size{cell24 / 2, cell24 - 4};
    for (int pixels = cell24 + 2; pixels >= cell24 / 2; --pixels) {
        int above = 0, below = 0, capital = 0;
        for (int code = 0x21; code <= 0x7E; ++code) {
            RawGlyph glyph;
            if (latin.render_ascii(code, Rendering{pixels, 1.0, 0, 0}, glyph) != DrawResult::drawn) continue;
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    if (!glyph.dot(y, x)) continue;
                    above = std::max(above, glyph.top - y);
                    below = std::max(below, y - glyph.top + 1);
                    if (code == 'H') capital = std::max(capital, glyph.top - y);
                }
            }
        }
        int baseline = std::min(cell24 - 4, cell24 - below);
        if (capital * 8 <= cell24 * 5 && above < baseline) return {pixels, baseline};
    }
    return size;
}

/*
 * One ASCII glyph of an outline Latin font across its span: scaled across
 * so that its advance is the span's width (within 0.8 to 1.25 of its own
 * shape), yet its ink leaves a blank column each side, and no more than
 * widest_gap in all; the underscore to the whole span. So letters never
 * touch, runs of W, M and @ stay close and underscores join into one line.
 */
void draw_ascii_across_span(GlyphSource& latin, int code, const AsciiRowSize& size, GlyphCell& cell) {
    cell = GlyphCell{};
    cell.size = cell24;
    common::AsciiWidth span = common::ascii_width_table[code - 0x21];
    const int columns = common::column_count(span);
    long advance = latin.advance_64(static_cast<char32_t>(code), size.pixels);
    RawGlyph glyph;
    if (advance <= 0 || latin.render_ascii(code, Rendering{size.pixels, 1.0, 0, 0}, glyph) != DrawResult::drawn) {
        return;
    }
    int min_x = glyph.width, max_x = -1;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.dot(y, x)) {
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x);
            }
    if (max_x < 0) return;
    const int ink_width = max_x - min_x + 1;
    double scale = std::clamp(columns * 64.0 / double(advance), 0.8, 1.25);
    if (code == underscore) {
        scale = (columns + 0.5) / ink_width;
    } else if (columns - ink_width * scale > widest_gap) {
        scale = std::min(1.5, (columns - widest_gap + 0.5) / ink_width);
    } else if (ink_width * scale > columns - 2) {
        scale = (columns - 2 + 0.5) / ink_width;
    }
    if (latin.render_ascii(code, Rendering{size.pixels, scale, 0, 0}, glyph) != DrawResult::drawn) return;
    Placement where;
    where.baseline = size.baseline;
    where.centre_advance = false;
    if (!place_glyph(glyph, where, cell)) cell = GlyphCell{cell24, {}};
}

}  // namespace

/*
 * morvin24 prints ASCII and the full-width forms proportionally, copying
 * only the columns of ascii_width_table, so every glyph of that row is
 * centred in its columns here, and narrowed where it is wider: a dot outside
 * them would be lost from every printout (the parentheses of the page
 * numbers among them). An outline Latin font is drawn across the columns
 * instead (draw_ascii_across_span()).
 */
bool make_ziku24(GlyphSource& source, GlyphSource* latin, std::vector<FontFile>& files, MakeNotes& notes,
                 std::string& error) {
    const bool across = latin != nullptr && latin->scalable();
    AsciiRowSize row_size;
    if (across) row_size = ascii_row_size(*latin);
    std::vector<std::uint8_t> image(ziku24_1_bytes + ziku24_2_bytes, 0);
    bool made = for_each_record(image, ziku24_record_bytes, [&](int lead, int trail, std::uint8_t* record) {
        GlyphCell cell;
        DrawResult result = DrawResult::missing;
        int code = trail - 0x80;
        if (lead == full_width_ascii_lead && across) {
            draw_ascii_across_span(*latin, code, row_size, cell);
            result = ink_columns(cell).first <= ink_columns(cell).last ? DrawResult::drawn : DrawResult::missing;
        } else if (lead == full_width_ascii_lead && latin != nullptr) {
            result = latin->draw_ascii(code, cell);
            if (result == DrawResult::too_large) {
                error = too_large_message(*latin, ascii_name(code), cell24);
                return false;
            }
        }
        if (result == DrawResult::missing) {
            result = source.draw_gb2312(lead, trail, cell);
            if (result == DrawResult::too_large) {
                error = too_large_message(source, pair_name(lead, trail), cell24);
                return false;
            }
        }
        if (result == DrawResult::drawn && common::gb2312_to_unicode(lead, trail) != 0) ++notes.gb2312_cells;
        if (lead == full_width_ascii_lead &&
            fit_to_span(cell, common::ascii_width_table[code - 0x21])) {
            notes.narrowed += static_cast<char>(code);
        }
        put_column_record(cell, record);
        return true;
    });
    if (!made) return false;
    auto split = image.begin() + static_cast<std::ptrdiff_t>(ziku24_1_bytes);
    files.push_back({"ziku24.1", std::vector<std::uint8_t>(image.begin(), split)});
    files.push_back({"ziku24.2", std::vector<std::uint8_t>(split, image.end())});
    return true;
}

bool is_extension_character(char32_t c) {
    if (c < 0xA0 || c > 0x10FFFF) return false;                      // ASCII, C0 and C1 controls
    if (c >= 0xD800 && c <= 0xDFFF) return false;                    // surrogates
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;  // private use
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;  // noncharacters
    int code = common::unicode_to_gb2312(c);
    return code == 0 || !common::has_record(code >> 8, code & 0xFF);
}

namespace {

/// Characters of the GB2312 cells for which in_rows(lead, trail) holds.
template <typename InRows>
int count_gb2312_characters(InRows in_rows) {
    int count = 0;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (in_rows(lead, trail) && common::gb2312_to_unicode(lead, trail) != 0) ++count;
        }
    }
    return count;
}

}  // namespace

int stored_gb2312_characters() { return count_gb2312_characters(common::has_record); }

int gb2312_rows_8_9_characters() {
    return count_gb2312_characters([](int lead, int) { return lead == 0xA8 || lead == 0xA9; });
}

}  // namespace fontmake
