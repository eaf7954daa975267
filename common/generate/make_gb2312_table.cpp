// Build step: writes the GB2312 <-> Unicode tables of gb2312_unicode.cpp,
// taken from the C library's converters (iconv), so no table is typed by
// hand.
//
//   make_gb2312_table OUTPUT
//
// For every cell of the 94 x 94 grid (lead and trail bytes 0xA1 to 0xFE) it
// asks the GB2312 converter for the character; a cell it refuses is
// unassigned. Where GB18030 gives an assigned cell another character (the
// middle dot A1A4 and the dash A1AA, which most UTF-8 text writes that way),
// that character is listed as a second spelling of the cell.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

char32_t convert(iconv_t converter, int lead, int trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 2, out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return 0;
    if (in_left != 0 || sizeof out - out_left != 4) return 0;  // one character for the whole pair only
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gb2312_table OUTPUT\n");
        return 2;
    }
    iconv_t gb2312 = iconv_open("UTF-32LE", "GB2312");
    iconv_t gb18030 = iconv_open("UTF-32LE", "GB18030");
    if (gb2312 == reinterpret_cast<iconv_t>(-1) || gb18030 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "make_gb2312_table: the C library has no GB2312 or GB18030 converter\n");
        return 1;
    }
    std::vector<char32_t> cells(94 * 94, 0);
    std::vector<std::pair<char32_t, int>> by_character;
    int assigned = 0;
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            char32_t c = convert(gb2312, lead, trail);
            if (c == 0 || c > 0xFFFF) continue;
            cells[(lead - 0xA1) * 94 + (trail - 0xA1)] = c;
            ++assigned;
            int code = lead << 8 | trail;
            by_character.emplace_back(c, code);
            char32_t other = convert(gb18030, lead, trail);
            if (other != 0 && other != c && other <= 0xFFFF) by_character.emplace_back(other, code);
        }
    }
    std::sort(by_character.begin(), by_character.end());
    by_character.erase(std::unique(by_character.begin(), by_character.end(),
                                   [](auto& a, auto& b) { return a.first == b.first; }),
                       by_character.end());
    if (assigned < 7000) {
        std::fprintf(stderr, "make_gb2312_table: the GB2312 converter knows only %d cells\n", assigned);
        return 1;
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by make_gb2312_table from the C library's GB2312 and GB18030 converters.\n");
    std::fprintf(out, "// %d assigned cells, %zu spellings.\n", assigned, by_character.size());
    std::fprintf(out, "static constexpr std::uint16_t cell_characters[94 * 94] = {\n");
    for (std::size_t i = 0; i < cells.size(); ++i)
        std::fprintf(out, "0x%04X,%s", static_cast<unsigned>(cells[i]), i % 12 == 11 ? "\n" : "");
    std::fprintf(out, "};\n");
    std::fprintf(out, "static constexpr CharacterCode character_codes[%zu] = {\n", by_character.size());
    for (std::size_t i = 0; i < by_character.size(); ++i)
        std::fprintf(out, "{0x%04X,0x%04X},%s", static_cast<unsigned>(by_character[i].first),
                     static_cast<unsigned>(by_character[i].second), i % 6 == 5 ? "\n" : "");
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    iconv_close(gb2312);
    iconv_close(gb18030);
    return 0;
}
