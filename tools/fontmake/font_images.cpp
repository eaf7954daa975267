#include "font_images.h"

#include "ascii_row.h"
#include "record_layout.h"

#include "ascii_width_table.h"
#include "gb2312.h"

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

bool make_ziku(GlyphSource& source, std::vector<FontFile>& files, std::string& error) {
    std::vector<std::uint8_t> image(common::ziku_file_bytes, 0);
    bool made = for_each_record(image, ziku_record_bytes, [&](int lead, int trail, std::uint8_t* record) {
        GlyphCell cell;
        if (source.draw_gb2312(lead, trail, cell) == DrawResult::too_large) {
            error = too_large_message(source, pair_name(lead, trail), cell16);
            return false;
        }
        put_row_record(cell, record);
        return true;
    });
    if (!made) return false;
    files.push_back({"ziku", std::move(image)});
    return true;
}

/*
 * morvin24 prints ASCII and the full-width forms proportionally, copying
 * only the columns of ascii_width_table, so every glyph of that row is
 * centred in its columns here, and narrowed where it is wider: a dot outside
 * them would be lost from every printout (the parentheses of the page
 * numbers among them).
 */
bool make_ziku24(GlyphSource& source, GlyphSource* latin, std::vector<FontFile>& files, MakeNotes& notes,
                 std::string& error) {
    std::vector<std::uint8_t> image(ziku24_1_bytes + ziku24_2_bytes, 0);
    bool made = for_each_record(image, ziku24_record_bytes, [&](int lead, int trail, std::uint8_t* record) {
        GlyphCell cell;
        DrawResult result = DrawResult::missing;
        int code = trail - 0x80;
        if (lead == full_width_ascii_lead && latin != nullptr) {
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

}  // namespace fontmake
