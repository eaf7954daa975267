#include "wide_glyphs.h"

#include <algorithm>

#include "box_drawing.h"
#include "extension_font_format.h"
#include "gb2312_unicode.h"

namespace common {

namespace {

/// Lines named in the end-of-job line, at most.
constexpr std::size_t lines_named = 5;

/// A hollow box inside the glyph area, one dot thick, a dot or two in from
/// its edges, as the substitute for a character nothing can draw.
WideGlyph substitute_glyph(CellShape shape) {
    WideGlyph g;
    g.substitute = true;
    const int inset_x = shape.glyph_dots / 8, inset_y = shape.glyph_dots / 12;
    const int x0 = inset_x, x1 = shape.glyph_dots - 1 - inset_x;
    const int y0 = inset_y, y1 = shape.glyph_dots - 1 - inset_y;
    std::uint32_t side = 0;
    for (int y = y0; y <= y1; ++y) side |= 1u << (31 - y);
    const std::uint32_t ends = 1u << (31 - y0) | 1u << (31 - y1);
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
            if (record[2 * y + x / 8] & (0x80 >> (x % 8))) g.columns[static_cast<std::size_t>(x)] |= 1u << (31 - y);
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

}  // namespace

void WideGlyphs::use_font(Platform& platform, std::vector<std::string> paths) {
    font_ = std::make_unique<ExtensionFont>(platform, std::move(paths), shape_.glyph_dots);
}

WideGlyph WideGlyphs::make(char32_t c) {
    WideGlyph g;
    if (is_drawn_by_rule(c)) {
        draw_by_rule(c, shape_.width, shape_.height, g.columns.data());
        return g;
    }
    const std::uint8_t* record = !is_private_use(c) && font_ ? font_->record(c) : nullptr;
    if (!record) return substitute_glyph(shape_);
    record_to_columns(record, shape_, g);
    return g;
}

const WideGlyph& WideGlyphs::glyph(char32_t c) {
    auto found = made_.find(c);
    if (found == made_.end()) {
        WideGlyph g = make(c);
        make_band_bytes(shape_, g);
        found = made_.emplace(c, g).first;
    }
    return found->second;
}

const WideGlyph& WideGlyphs::glyph_of_pair(int lead, int trail) {
    char32_t c = gb2312_to_unicode(lead, trail);
    return glyph(c != 0 ? c : invalid_sequence);
}

void WideGlyphs::count_substitute(std::int64_t line) {
    ++substitutes_;
    if (line > 0 && first_lines_.size() < lines_named &&
        std::find(first_lines_.begin(), first_lines_.end(), line) == first_lines_.end())
        first_lines_.push_back(line);
}

std::string WideGlyphs::summary() const {
    if (substitutes_ == 0) return "";
    std::string text = std::to_string(substitutes_) +
                       (substitutes_ == 1 ? " character had no glyph and was printed as a hollow box"
                                          : " characters had no glyph and were printed as hollow boxes");
    if (!first_lines_.empty()) {
        text += first_lines_.size() == 1 ? ", on line " : ", on lines ";
        for (std::size_t i = 0; i < first_lines_.size(); ++i) text += (i ? ", " : "") + std::to_string(first_lines_[i]);
        if (first_lines_.size() == lines_named) text += " and maybe more";
    }
    if (font_ && !font_->problem().empty()) text += "; " + font_->problem();
    return text;
}

}  // namespace common
