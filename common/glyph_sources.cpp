#include "glyph_sources.h"

#include <algorithm>

#include "box_drawing.h"
#include "close_equivalents.h"
#include "extension_font_format.h"
#include "gb2312.h"
#include "gb2312_unicode.h"

namespace common {

namespace {

/// Lines named in the end-of-job line, at most.
constexpr std::size_t lines_named = 5;

/// Columns of the dashes and ellipses of a proportional half-width cell:
/// the em dash and the ellipsis an em wide, the figure and en dashes half.
constexpr int proportional_em = 24;
constexpr int proportional_en = 12;
/// A half-width cell of box drawing in proportional text: half a full one.
constexpr int proportional_box = 12;

constexpr std::uint32_t dot_bit(int row) { return 1u << (31 - row); }

/// A hollow box inside the glyph area, one dot thick, a dot or two in from
/// its edges, as the substitute for a character nothing can draw.
WideGlyph substitute_glyph(CellShape shape) {
    WideGlyph g;
    g.substitute = true;
    const int inset_x = shape.glyph_dots / 8, inset_y = shape.glyph_dots / 12;
    const int x0 = inset_x, x1 = shape.glyph_dots - 1 - inset_x;
    const int y0 = inset_y, y1 = shape.glyph_dots - 1 - inset_y;
    std::uint32_t side = 0;
    for (int y = y0; y <= y1; ++y) side |= dot_bit(y);
    const std::uint32_t ends = dot_bit(y0) | dot_bit(y1);
    for (int x = x0; x <= x1; ++x) g.columns[static_cast<std::size_t>(x)] = x == x0 || x == x1 ? side : ends;
    return g;
}

/// The same for a half-width cell: a box in its glyph columns, a dot in from
/// their sides.
NarrowGlyph narrow_substitute(NarrowShape shape) {
    NarrowGlyph g;
    g.substitute = true;
    g.width = shape.width > 0 ? shape.width : shape.space;
    const int glyph_columns = shape.width > 0 ? std::min(shape.font_columns, shape.width) : shape.space;
    const int x0 = 1, x1 = glyph_columns - 2;
    const int y0 = shape.height / 12, y1 = shape.height - 1 - shape.height / 12;
    std::uint32_t side = 0;
    for (int y = y0; y <= y1; ++y) side |= dot_bit(y);
    const std::uint32_t ends = dot_bit(y0) | dot_bit(y1);
    for (int x = x0; x <= x1; ++x) g.columns[static_cast<std::size_t>(x)] = x == x0 || x == x1 ? side : ends;
    return g;
}

/// A record of the extension font as columns: 24-dot records are columns of
/// three bytes already, 16-dot records rows of two bytes.
void record_to_columns(const std::uint8_t* record, CellShape shape, WideGlyph& g) {
    if (shape.glyph_dots == extension24_dots) {
        for (int x = 0; x < extension24_dots; ++x)
            g.columns[static_cast<std::size_t>(x)] =
                static_cast<std::uint32_t>(record[3 * x]) << 24 | record[3 * x + 1] << 16 | record[3 * x + 2] << 8;
        return;
    }
    for (int y = 0; y < extension16_dots; ++y)
        for (int x = 0; x < extension16_dots; ++x)
            if (record[2 * y + x / 8] & (0x80 >> (x % 8))) g.columns[static_cast<std::size_t>(x)] |= dot_bit(y);
}

/// Column x of a half-width record (16 dots: rows of one byte; 24 dots:
/// columns of three bytes).
std::uint32_t half_record_column(const std::uint8_t* record, int height, int x) {
    if (height == extension24_dots)
        return static_cast<std::uint32_t>(record[3 * x]) << 24 | record[3 * x + 1] << 16 | record[3 * x + 2] << 8;
    std::uint32_t column = 0;
    for (int y = 0; y < extension16_dots; ++y)
        if (record[y] & (0x80 >> x)) column |= dot_bit(y);
    return column;
}

/// Private-use code points mean whatever a font maker chose; they print as
/// the substitute, never as some font's private glyph. So does the code of
/// an invalid sequence, which lies past them.
bool is_private_use(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

/// Fills WideGlyph::bytes from the columns.
void make_band_bytes(CellShape shape, WideGlyph& g) {
    for (int x = 0; x < shape.width && x < 24; ++x) {
        const std::uint32_t column = g.columns[static_cast<std::size_t>(x)];
        if (shape.height > 16) {
            for (int i = 0; i < 3; ++i) g.bytes[static_cast<std::size_t>(3 * x + i)] = static_cast<std::uint8_t>(column >> (24 - 8 * i));
        } else {
            g.bytes[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(column >> 24);
            g.bytes[static_cast<std::size_t>(24 + x)] = static_cast<std::uint8_t>(column >> 16);
        }
    }
}

/// Fills NarrowGlyph::bytes from the columns.
void make_band_bytes(int height, NarrowGlyph& g) {
    for (int x = 0; x < widest_narrow_cell; ++x) {
        const std::uint32_t column = g.columns[static_cast<std::size_t>(x)];
        if (height > 16) {
            for (int i = 0; i < 3; ++i) g.bytes[static_cast<std::size_t>(3 * x + i)] = static_cast<std::uint8_t>(column >> (24 - 8 * i));
        } else {
            g.bytes[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(column >> 24);
            g.bytes[static_cast<std::size_t>(narrow_lower_band + x)] = static_cast<std::uint8_t>(column >> 16);
        }
    }
}

/// A dash as one rule over columns 0 to width - 1, rows top to bottom.
void draw_dash(std::uint32_t* columns, int width, int top, int bottom) {
    std::uint32_t rows = 0;
    for (int y = top; y <= bottom; ++y) rows |= dot_bit(y);
    for (int x = 0; x < width; ++x) columns[x] |= rows;
}

/*
 * An ellipsis as three dots of size x size, spread evenly across width
 * columns: dot k is centred at width x (2k + 1) / 6, so a run of cells gives
 * a row of dots evenly spaced throughout. Dots of four are rounded, as the
 * GB2312 fonts draw them.
 */
void draw_ellipsis(std::uint32_t* columns, int width, int top, int size) {
    for (int k = 0; k < 3; ++k) {
        const int left = (width * (2 * k + 1) - 3 * size) / 6;
        for (int dx = 0; dx < size; ++dx) {
            for (int dy = 0; dy < size; ++dy) {
                const bool corner = size >= 4 && (dx == 0 || dx == size - 1) && (dy == 0 || dy == size - 1);
                if (!corner && left + dx >= 0 && left + dx < width) columns[left + dx] |= dot_bit(top + dy);
            }
        }
    }
}

/// True for the dashes a half-width cell draws by rule: the em dash and its
/// kin, and the figure and en dashes.
bool is_narrow_dash(char32_t c) { return is_dash_drawn_by_rule(c) || c == 0x2012 || c == 0x2013; }

/// The full-width form of a printable ASCII character (U+3000 for a space).
char32_t full_width_form(char32_t c) { return c == U' ' ? 0x3000 : 0xFF01 + (c - 0x21); }

}  // namespace

void GlyphSources::use_font(Platform& platform, std::vector<std::string> paths) {
    font_ = std::make_unique<ExtensionFont>(platform, std::move(paths), shape_.glyph_dots);
}

void GlyphSources::use_half_font(Platform& platform, std::vector<std::string> paths, NarrowShape shape) {
    narrow_ = shape;
    narrow_made_.clear();
    marks_made_.clear();
    last_narrow_ = nullptr;
    half_font_ = std::make_unique<ExtensionFont>(platform, std::move(paths), shape.height, shape.font_columns);
}

WideGlyph GlyphSources::make(char32_t c, bool equivalents) {
    WideGlyph g;
    if (is_drawn_by_rule(c)) {
        draw_by_rule(c, shape_.width, shape_.height, g.columns.data());
        return g;
    }
    if (is_dash_drawn_by_rule(c)) {
        draw_dash(g.columns.data(), shape_.width, shape_.dash_row, shape_.dash_row);
        return g;
    }
    if (is_ellipsis_drawn_by_rule(c)) {
        draw_ellipsis(g.columns.data(), shape_.width, shape_.dot_top, shape_.dot_size);
        return g;
    }
    const std::uint8_t* record = !is_private_use(c) && font_ ? font_->record(c) : nullptr;
    if (record) {
        record_to_columns(record, shape_, g);
        return g;
    }
    if (equivalents && !is_private_use(c)) {
        for (char32_t e : close_equivalents(c)) {
            const int code = unicode_to_gb2312(e < 0x80 && e >= 0x20 ? full_width_form(e) : e);
            if (code != 0 && has_record(code >> 8, code & 0xFF)) {
                g.gb2312 = code;
                return g;
            }
            if (e >= 0x80) {
                WideGlyph other = make(e, false);
                if (!other.substitute) return other;
            }
        }
    }
    return substitute_glyph(shape_);
}

const WideGlyph& GlyphSources::glyph(char32_t c) {
    if (last_wide_ && last_wide_code_ == c) return *last_wide_;
    auto found = made_.find(c);
    if (found == made_.end()) {
        WideGlyph g = make(c, true);
        make_band_bytes(shape_, g);
        found = made_.emplace(c, g).first;
    }
    last_wide_code_ = c;
    last_wide_ = &found->second;
    return found->second;
}

const WideGlyph& GlyphSources::glyph_of_pair(int lead, int trail) {
    char32_t c = gb2312_to_unicode(lead, trail);
    if (c == 0) c = invalid_sequence;
    auto found = pairs_made_.find(c);
    if (found == pairs_made_.end()) {
        WideGlyph g = make(c, false);
        make_band_bytes(shape_, g);
        found = pairs_made_.emplace(c, g).first;
    }
    return found->second;
}

/*
 * A 16-dot record fills the first 8 columns of the 9-dot cell; a 12-column
 * record the whole fixed cell; a 24-column record gives its ink, with a
 * blank column each side, or the room of a space when it has none.
 */
bool GlyphSources::from_half_font(char32_t c, NarrowGlyph& g) {
    const std::uint8_t* record = half_font_ ? half_font_->record(c) : nullptr;
    if (!record) return false;
    const int columns = narrow_.font_columns;
    if (narrow_.width > 0) {
        g.width = narrow_.width;
        for (int x = 0; x < columns && x < narrow_.width; ++x)
            g.columns[static_cast<std::size_t>(x)] = half_record_column(record, narrow_.height, x);
        return true;
    }
    int first = columns, last = -1;
    for (int x = 0; x < columns; ++x) {
        if (half_record_column(record, narrow_.height, x) == 0) continue;
        first = std::min(first, x);
        last = x;
    }
    if (last < first) {
        g.width = narrow_.space;
        return true;
    }
    g.width = last - first + 3;
    for (int x = first; x <= last; ++x)
        g.columns[static_cast<std::size_t>(x - first + 1)] = half_record_column(record, narrow_.height, x);
    return true;
}

NarrowGlyph GlyphSources::make_narrow(char32_t c, bool equivalents) {
    NarrowGlyph g;
    const bool proportional = narrow_.width == 0;
    if (is_drawn_by_rule(c)) {
        g.width = proportional ? proportional_box : narrow_.width;
        draw_by_rule(c, g.width, narrow_.height, g.columns.data());
        return g;
    }
    if (is_narrow_dash(c)) {
        g.width = !proportional ? narrow_.width : is_dash_drawn_by_rule(c) ? proportional_em : proportional_en;
        draw_dash(g.columns.data(), g.width, narrow_.dash_top, narrow_.dash_bottom);
        return g;
    }
    if (is_ellipsis_drawn_by_rule(c)) {
        g.width = proportional ? proportional_em : narrow_.width;
        draw_ellipsis(g.columns.data(), g.width, narrow_.dot_top, narrow_.dot_size);
        return g;
    }
    if (!is_private_use(c) && from_half_font(c, g)) return g;
    if (equivalents && !is_private_use(c)) {
        for (char32_t e : close_equivalents(c)) {
            if (e < 0x80 && e >= 0x20) {
                g.ascii = e;
                return g;
            }
            if (e >= 0x80) {
                NarrowGlyph other = make_narrow(e, false);
                if (!other.substitute) return other;
            }
        }
    }
    return narrow_substitute(narrow_);
}

const NarrowGlyph& GlyphSources::narrow(char32_t c) {
    if (last_narrow_ && last_narrow_code_ == c) return *last_narrow_;
    auto found = narrow_made_.find(c);
    if (found == narrow_made_.end()) {
        NarrowGlyph g = make_narrow(c, true);
        make_band_bytes(narrow_.height, g);
        found = narrow_made_.emplace(c, g).first;
    }
    last_narrow_code_ = c;
    last_narrow_ = &found->second;
    return found->second;
}

/*
 * A mark's record is taken whole, its ink where the font puts it up and
 * down; the program centres that ink over the cell before it.
 */
NarrowGlyph GlyphSources::make_mark(char32_t c) {
    NarrowGlyph g;
    const std::uint8_t* record = half_font_ && !is_private_use(c) ? half_font_->record(c) : nullptr;
    if (!record) return narrow_substitute(narrow_);
    g.mark = true;
    g.width = narrow_.font_columns;
    for (int x = 0; x < narrow_.font_columns; ++x) {
        const std::uint32_t column = half_record_column(record, narrow_.height, x);
        g.columns[static_cast<std::size_t>(x)] = column;
        if (column == 0) continue;
        if (g.ink_last < g.ink_first) g.ink_first = x;
        g.ink_last = x;
    }
    return g;
}

const NarrowGlyph& GlyphSources::mark(char32_t c) {
    auto found = marks_made_.find(c);
    if (found == marks_made_.end()) {
        NarrowGlyph g = make_mark(c);
        make_band_bytes(narrow_.height, g);
        found = marks_made_.emplace(c, g).first;
    }
    return found->second;
}

void GlyphSources::count_substitute(std::int64_t line) {
    ++substitutes_;
    if (line > 0 && first_lines_.size() < lines_named &&
        std::find(first_lines_.begin(), first_lines_.end(), line) == first_lines_.end())
        first_lines_.push_back(line);
}

std::string GlyphSources::summary() const {
    if (substitutes_ == 0) {
        // A missing half-width font leaves no hollow box where ASCII has a
        // stand-in (morvin24's fixed pitch takes the middle of its
        // proportional glyph), but the print is not what it should be.
        if (half_font_ && !half_font_->problem().empty())
            return "one-column characters were printed from stand-in glyphs: " + half_font_->problem();
        return "";
    }
    std::string text = std::to_string(substitutes_) +
                       (substitutes_ == 1 ? " character had no glyph and was printed as a hollow box"
                                          : " characters had no glyph and were printed as hollow boxes");
    if (!first_lines_.empty()) {
        text += first_lines_.size() == 1 ? ", on line " : ", on lines ";
        for (std::size_t i = 0; i < first_lines_.size(); ++i) text += (i ? ", " : "") + std::to_string(first_lines_[i]);
        if (first_lines_.size() == lines_named) text += " and maybe more";
    }
    if (font_ && !font_->problem().empty()) text += "; " + font_->problem();
    if (half_font_ && !half_font_->problem().empty()) text += "; " + half_font_->problem();
    return text;
}

}  // namespace common
