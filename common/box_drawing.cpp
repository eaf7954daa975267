#include "box_drawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace common {

namespace {

enum Weight : std::uint8_t { none = 0, light = 1, heavy = 2, twin = 3 };  // twin: a double line

/// The arms of one character, from the centre to each edge.
struct Arms {
    Weight left, right, up, down;
};

constexpr Weight weight_of(char w) {
    return w == 'l' ? light : w == 'h' ? heavy : w == 'd' ? twin : none;
}

/// Four letters, left right up down: l light, h heavy, d double, . none.
constexpr Arms arms(const char (&code)[5]) {
    return {weight_of(code[0]), weight_of(code[1]), weight_of(code[2]), weight_of(code[3])};
}

// U+2500 to U+257F, in order. Dashed lines (2504-250B, 254C-254F) are
// given as the full line; their dashes are cut by dash_count(). The arcs
// (256D-2570) are drawn as corners, the diagonals (2571-2573) apart.
constexpr Arms box_arms[128] = {
    arms("ll.."), arms("hh.."), arms("..ll"), arms("..hh"),  // ─ ━ │ ┃
    arms("ll.."), arms("hh.."), arms("..ll"), arms("..hh"),  // ┄ ┅ ┆ ┇
    arms("ll.."), arms("hh.."), arms("..ll"), arms("..hh"),  // ┈ ┉ ┊ ┋
    arms(".l.l"), arms(".h.l"), arms(".l.h"), arms(".h.h"),  // ┌ ┍ ┎ ┏
    arms("l..l"), arms("h..l"), arms("l..h"), arms("h..h"),  // ┐ ┑ ┒ ┓
    arms(".ll."), arms(".hl."), arms(".lh."), arms(".hh."),  // └ ┕ ┖ ┗
    arms("l.l."), arms("h.l."), arms("l.h."), arms("h.h."),  // ┘ ┙ ┚ ┛
    arms(".lll"), arms(".hll"), arms(".lhl"), arms(".llh"),  // ├ ┝ ┞ ┟
    arms(".lhh"), arms(".hhl"), arms(".hlh"), arms(".hhh"),  // ┠ ┡ ┢ ┣
    arms("l.ll"), arms("h.ll"), arms("l.hl"), arms("l.lh"),  // ┤ ┥ ┦ ┧
    arms("l.hh"), arms("h.hl"), arms("h.lh"), arms("h.hh"),  // ┨ ┩ ┪ ┫
    arms("ll.l"), arms("hl.l"), arms("lh.l"), arms("hh.l"),  // ┬ ┭ ┮ ┯
    arms("ll.h"), arms("hl.h"), arms("lh.h"), arms("hh.h"),  // ┰ ┱ ┲ ┳
    arms("lll."), arms("hll."), arms("lhl."), arms("hhl."),  // ┴ ┵ ┶ ┷
    arms("llh."), arms("hlh."), arms("lhh."), arms("hhh."),  // ┸ ┹ ┺ ┻
    arms("llll"), arms("hlll"), arms("lhll"), arms("hhll"),  // ┼ ┽ ┾ ┿
    arms("llhl"), arms("lllh"), arms("llhh"), arms("hlhl"),  // ╀ ╁ ╂ ╃
    arms("lhhl"), arms("hllh"), arms("lhlh"), arms("hhhl"),  // ╄ ╅ ╆ ╇
    arms("hhlh"), arms("hlhh"), arms("lhhh"), arms("hhhh"),  // ╈ ╉ ╊ ╋
    arms("ll.."), arms("hh.."), arms("..ll"), arms("..hh"),  // ╌ ╍ ╎ ╏
    arms("dd.."), arms("..dd"), arms(".d.l"), arms(".l.d"),  // ═ ║ ╒ ╓
    arms(".d.d"), arms("d..l"), arms("l..d"), arms("d..d"),  // ╔ ╕ ╖ ╗
    arms(".dl."), arms(".ld."), arms(".dd."), arms("d.l."),  // ╘ ╙ ╚ ╛
    arms("l.d."), arms("d.d."), arms(".dll"), arms(".ldd"),  // ╜ ╝ ╞ ╟
    arms(".ddd"), arms("d.ll"), arms("l.dd"), arms("d.dd"),  // ╠ ╡ ╢ ╣
    arms("dd.l"), arms("ll.d"), arms("dd.d"), arms("ddl."),  // ╤ ╥ ╦ ╧
    arms("lld."), arms("ddd."), arms("ddll"), arms("lldd"),  // ╨ ╩ ╪ ╫
    arms("dddd"), arms(".l.l"), arms("l..l"), arms("l.l."),  // ╬ ╭ ╮ ╯
    arms(".ll."), arms("...."), arms("...."), arms("...."),  // ╰ ╱ ╲ ╳
    arms("l..."), arms("..l."), arms(".l.."), arms("...l"),  // ╴ ╵ ╶ ╷
    arms("h..."), arms("..h."), arms(".h.."), arms("...h"),  // ╸ ╹ ╺ ╻
    arms("lh.."), arms("..lh"), arms("hl.."), arms("..hl"),  // ╼ ╽ ╾ ╿
};

/// Dashes along the line of a dashed character; 0 for a whole line.
int dash_count(char32_t c) {
    switch (c) {
    case 0x2504: case 0x2505: case 0x2506: case 0x2507: return 3;
    case 0x2508: case 0x2509: case 0x250A: case 0x250B: return 4;
    case 0x254C: case 0x254D: case 0x254E: case 0x254F: return 2;
    default: return 0;
    }
}

bool single(Weight w) { return w == light || w == heavy; }

/// A cell being drawn, with the sizes of its lines.
class Cell {
public:
    Cell(int width, int height, std::uint32_t* columns)
        : w_(width), h_(height), columns_(columns),
          light_(std::max(1, height / 12)), gap_(light_ + 1) {
        std::fill(columns_, columns_ + w_, 0u);
    }

    int width() const { return w_; }
    int height() const { return h_; }

    /// Sets the dots of columns x0..x1 and rows y0..y1, both ends included,
    /// clipped to the cell.
    void fill(int x0, int x1, int y0, int y1) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, w_ - 1);
        y0 = std::max(y0, 0);
        y1 = std::min(y1, h_ - 1);
        if (x0 > x1 || y0 > y1) return;
        std::uint32_t rows = 0;
        for (int y = y0; y <= y1; ++y) rows |= 1u << (31 - y);
        for (int x = x0; x <= x1; ++x) columns_[x] |= rows;
    }
    void dot(int x, int y) { fill(x, x, y, y); }
    void clear_columns(int x0, int x1) {
        for (int x = std::max(x0, 0); x <= std::min(x1, w_ - 1); ++x) columns_[x] = 0;
    }
    void clear_rows(int y0, int y1) {
        std::uint32_t rows = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, h_ - 1); ++y) rows |= 1u << (31 - y);
        for (int x = 0; x < w_; ++x) columns_[x] &= ~rows;
    }

    /// Thickness of a single line of a weight.
    int thickness(Weight w) const { return w == heavy ? 2 * light_ : light_; }
    int light() const { return light_; }
    /// First column of a vertical line, first row of a horizontal line, of
    /// thickness t, centred in the cell.
    int vx(int t) const { return (w_ - t) / 2; }
    int hy(int t) const { return (h_ - t) / 2; }
    /// The two lines of a double line: the first column (row) of the left
    /// (upper) one and of the right (lower) one.
    int left_line() const { return vx(light_) - gap_; }
    int right_line() const { return vx(light_) + gap_; }
    int top_line() const { return hy(light_) - gap_; }
    int bottom_line() const { return hy(light_) + gap_; }

private:
    int w_, h_;
    std::uint32_t* columns_;
    int light_;  // thickness of a light line
    int gap_;    // distance of each line of a double line from the centre line
};

/*
 * Where one line of a double arm stops toward the centre. It meets first
 * the arm on its own side (near): a double one at that arm's nearer line,
 * a single one at that line. With no arm there it runs straight on when an
 * arm lies across from it; else it turns at the arm on the far side, at
 * that arm's line when it is single and at its outer line otherwise.
 */
int stop(Weight near, Weight across, Weight far, int at_near_twin, int at_near_single, int straight,
         int at_far_twin, int at_far_single) {
    if (near == twin) return at_near_twin;
    if (single(near)) return at_near_single;
    if (across != none) return straight;
    if (single(far)) return at_far_single;
    return at_far_twin;
}

/*
 * The arms of a box-drawing character. Where a double line meets another
 * line, each of its two lines stops at the line it meets, so corners,
 * tees and crossings of double lines come out as two parallel strokes with
 * the inner corners open. A single line meeting a double one reaches the
 * outer line at a corner, the near line at a tee, and crosses both when it
 * goes on through.
 */
void draw_arms(Cell& cell, const Arms& a) {
    const int w = cell.width(), h = cell.height(), t1 = cell.light();
    const int tl = cell.thickness(a.left), tr = cell.thickness(a.right);
    const int tu = cell.thickness(a.up), td = cell.thickness(a.down);
    // First and last column of a single vertical arm, first and last row
    // of a single horizontal one.
    const int xu0 = cell.vx(tu), xu1 = xu0 + tu - 1, xd0 = cell.vx(td), xd1 = xd0 + td - 1;
    const int yl0 = cell.hy(tl), yl1 = yl0 + tl - 1, yr0 = cell.hy(tr), yr1 = yr0 + tr - 1;
    const int left0 = cell.left_line(), left1 = left0 + t1 - 1, right0 = cell.right_line(), right1 = right0 + t1 - 1;
    const int top0 = cell.top_line(), top1 = top0 + t1 - 1, bottom0 = cell.bottom_line(), bottom1 = bottom0 + t1 - 1;

    const bool vertical_twin = a.up == twin || a.down == twin;
    const bool horizontal_twin = a.left == twin || a.right == twin;
    const int thickest_vertical = std::max(single(a.up) ? tu : 0, single(a.down) ? td : 0);
    const int thickest_horizontal = std::max(single(a.left) ? tl : 0, single(a.right) ? tr : 0);

    if (a.right == twin) {
        cell.fill(stop(a.up, a.left, a.down, right0, xu0, 0, left0, xd0), w - 1, top0, top1);
        cell.fill(stop(a.down, a.left, a.up, right0, xd0, 0, left0, xu0), w - 1, bottom0, bottom1);
    } else if (a.right != none) {
        int m = std::max(thickest_vertical, tr);
        int x = !vertical_twin ? cell.vx(m) : a.left != none ? 0 : a.up == twin && a.down == twin ? right0 : left0;
        cell.fill(x, w - 1, yr0, yr1);
    }
    if (a.left == twin) {
        cell.fill(0, stop(a.up, a.right, a.down, left1, xu1, w - 1, right1, xd1), top0, top1);
        cell.fill(0, stop(a.down, a.right, a.up, left1, xd1, w - 1, right1, xu1), bottom0, bottom1);
    } else if (a.left != none) {
        int m = std::max(thickest_vertical, tl);
        int x = !vertical_twin ? cell.vx(m) + m - 1
                : a.right != none                ? w - 1
                : a.up == twin && a.down == twin ? left1
                                                 : right1;
        cell.fill(0, x, yl0, yl1);
    }
    if (a.down == twin) {
        cell.fill(left0, left1, stop(a.left, a.up, a.right, bottom0, yl0, 0, top0, yr0), h - 1);
        cell.fill(right0, right1, stop(a.right, a.up, a.left, bottom0, yr0, 0, top0, yl0), h - 1);
    } else if (a.down != none) {
        int m = std::max(thickest_horizontal, td);
        int y = !horizontal_twin ? cell.hy(m) : a.up != none ? 0 : a.left == twin && a.right == twin ? bottom0 : top0;
        cell.fill(xd0, xd1, y, h - 1);
    }
    if (a.up == twin) {
        cell.fill(left0, left1, 0, stop(a.left, a.down, a.right, top1, yl1, h - 1, bottom1, yr1));
        cell.fill(right0, right1, 0, stop(a.right, a.down, a.left, top1, yr1, h - 1, bottom1, yl1));
    } else if (a.up != none) {
        int m = std::max(thickest_horizontal, tu);
        int y = !horizontal_twin ? cell.hy(m) + m - 1
                : a.down != none                 ? h - 1
                : a.left == twin && a.right == twin ? top1
                                                    : bottom1;
        cell.fill(xu0, xu1, 0, y);
    }
}

/// Cuts a whole line into dashes that repeat from cell to cell.
void cut_dashes(Cell& cell, int dashes, bool horizontal) {
    const int length = horizontal ? cell.width() : cell.height();
    const int segment = length / dashes;
    const int gap = std::max(1, segment / 3);
    for (int i = 0; i < dashes; ++i) {
        const int gap_start = (i + 1) * segment - (gap + 1) / 2;
        const int gap_end = i + 1 == dashes ? length - 1 : gap_start + gap - 1;
        if (horizontal) {
            cell.clear_columns(gap_start, gap_end);
            if (i == 0) cell.clear_columns(0, gap / 2 - 1);
        } else {
            cell.clear_rows(gap_start, gap_end);
            if (i == 0) cell.clear_rows(0, gap / 2 - 1);
        }
    }
}

/// A line from corner to corner, one light line thick, with no gaps.
void draw_diagonal(Cell& cell, bool falling) {
    const int w = cell.width(), h = cell.height(), t = cell.light();
    auto at = [&](int x, int y) { cell.fill(x, x + t - 1, falling ? y : h - 1 - y - (t - 1), falling ? y + t - 1 : h - 1 - y); };
    for (int x = 0; x < w; ++x) at(x, x * (h - 1) / std::max(w - 1, 1));
    for (int y = 0; y < h; ++y) at(y * (w - 1) / std::max(h - 1, 1), y);
}

/// Block elements U+2580-U+259F: eighths, halves, quadrants and shades.
void draw_block(Cell& cell, char32_t c) {
    const int w = cell.width(), h = cell.height();
    auto eighth_rows = [&](int n) { return h * n / 8; };
    auto eighth_cols = [&](int n) { return w * n / 8; };
    if (c == 0x2580) return cell.fill(0, w - 1, 0, h / 2 - 1);                         // ▀
    if (c >= 0x2581 && c <= 0x2588) {                                                    // ▁ to █
        return cell.fill(0, w - 1, h - eighth_rows(static_cast<int>(c - 0x2580)), h - 1);
    }
    if (c >= 0x2589 && c <= 0x258F) return cell.fill(0, eighth_cols(static_cast<int>(0x2590 - c)) - 1, 0, h - 1);  // ▉ to ▏
    if (c == 0x2590) return cell.fill(w / 2, w - 1, 0, h - 1);                         // ▐
    if (c == 0x2594) return cell.fill(0, w - 1, 0, eighth_rows(1) - 1);                // ▔
    if (c == 0x2595) return cell.fill(w - eighth_cols(1), w - 1, 0, h - 1);            // ▕
    if (c >= 0x2591 && c <= 0x2593) {                                                    // ░ ▒ ▓
        const int shade = static_cast<int>(c - 0x2590);  // quarters of the dots set
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const bool on = shade == 2 ? (x + y) % 2 == 0
                                           : shade == 1 ? (x % 2 == 0 && y % 2 == 0) : !(x % 2 == 1 && y % 2 == 1);
                if (on) cell.dot(x, y);
            }
        return;
    }
    // Quadrants: bits upper left, upper right, lower left, lower right.
    static constexpr std::uint8_t quadrants[10] = {0b0010, 0b0001, 0b1000, 0b1011, 0b1001,
                                                   0b1110, 0b1101, 0b0100, 0b0110, 0b0111};
    const std::uint8_t q = quadrants[c - 0x2596];
    if (q & 0b1000) cell.fill(0, w / 2 - 1, 0, h / 2 - 1);
    if (q & 0b0100) cell.fill(w / 2, w - 1, 0, h / 2 - 1);
    if (q & 0b0010) cell.fill(0, w / 2 - 1, h / 2, h - 1);
    if (q & 0b0001) cell.fill(w / 2, w - 1, h / 2, h - 1);
}

}  // namespace

bool is_drawn_by_rule(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

bool is_dash_drawn_by_rule(char32_t c) { return c == 0x2014 || c == 0x2015 || c == 0x2E3A || c == 0x2E3B; }

bool is_ellipsis_drawn_by_rule(char32_t c) { return c == 0x2026 || c == 0x22EF; }

bool has_vertical_arm(char32_t c) {
    if (c < 0x2500 || c > 0x257F) return false;
    const Arms& a = box_arms[c - 0x2500];
    return a.up != none || a.down != none;
}

void draw_by_rule(char32_t c, int width, int height, std::uint32_t* columns) {
    width = std::clamp(width, 1, largest_ruled_cell);
    height = std::clamp(height, 1, largest_ruled_cell);
    Cell cell(width, height, columns);
    if (!is_drawn_by_rule(c)) return;
    if (c >= 0x2580) return draw_block(cell, c);
    if (c == 0x2571 || c == 0x2573) draw_diagonal(cell, false);
    if (c == 0x2572 || c == 0x2573) draw_diagonal(cell, true);
    const Arms& a = box_arms[c - 0x2500];
    draw_arms(cell, a);
    if (int dashes = dash_count(c)) cut_dashes(cell, dashes, a.left != none);
}

}  // namespace common
