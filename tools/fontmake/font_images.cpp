#include "font_images.h"

#include "ascii_row.h"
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

namespace {

void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

/// True for a character of GB2312 rows 8 and 9.
bool in_gb2312_rows_8_9(char32_t c) {
    int code = common::unicode_to_gb2312(c);
    return code >> 8 == 0xA8 || code >> 8 == 0xA9;
}

}  // namespace

/*
 * Every glyph is drawn before the file is laid out, so the index holds
 * exactly the characters that got a record. A glyph that is blank (a space)
 * is a glyph; a character the font maps to nothing drawable is left out, so
 * that the programs print their substitute for it.
 */
bool make_extension_font(GlyphSource& source, int dots, std::vector<FontFile>& files, MakeNotes& notes,
                         std::string& error) {
    const int record_bytes = dots == cell24 ? common::extension24_record_bytes : common::extension16_record_bytes;
    std::vector<char32_t> written;
    std::vector<std::uint8_t> records;
    for (char32_t c : source.characters()) {
        if (!is_extension_character(c)) continue;
        GlyphCell cell;
        bool shrunk = false;
        DrawResult result = source.draw_character_to_fit(c, cell, shrunk);
        if (result == DrawResult::too_large) notes.left_out.push_back(c);
        if (result != DrawResult::drawn) continue;
        if (shrunk) notes.shrunk.push_back(c);
        written.push_back(c);
        std::size_t at = records.size();
        records.resize(at + record_bytes, 0);
        if (dots == cell24) {
            put_column_record(cell, records.data() + at);
        } else {
            put_row_record(cell, records.data() + at);
        }
        if (in_gb2312_rows_8_9(c)) ++notes.gb2312_rows_8_9;
    }
    if (written.empty()) {
        error = source.path() + ": the font has no characters beyond those of the GB2312 records";
        return false;
    }
    notes.extension_characters = static_cast<int>(written.size());

    std::size_t count = written.size();
    std::vector<std::uint8_t> bytes(common::extension_file_bytes(count, record_bytes), 0);
    std::copy(common::extension_font_magic.begin(), common::extension_font_magic.end(), bytes.begin());
    put_u16(bytes, 8, static_cast<unsigned>(dots));
    put_u16(bytes, 10, static_cast<unsigned>(record_bytes));
    put_u32(bytes, 12, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        put_u32(bytes, common::extension_header_bytes + common::extension_index_entry_bytes * i, written[i]);
    }
    std::copy(records.begin(), records.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(common::extension_header_bytes +
                                                           common::extension_index_entry_bytes * count));
    files.push_back({dots == cell24 ? common::extension_font24_name : common::extension_font16_name,
                     std::move(bytes)});
    return true;
}

}  // namespace fontmake
