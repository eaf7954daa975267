// The text decoder on any bytes, in every encoding, from a file and from
// standard input. The first input byte chooses the encoding and the moves
// of the look-ahead; the rest is the text. Checks what the line readers
// rely on:
// - a file and standard input deliver the same values;
// - every line end of the text arrives, up to the end-of-file mark 0x1A:
//   no broken sequence swallows one;
// - every value is a byte, a GB2312 pair's byte, or a wide character
//   within Unicode (or the invalid-sequence mark), and nothing after the end;
// - get() after unget() gives the value again, and seeking back to a
//   position tell() gave delivers the same values from there.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "platform.h"
#include "text_decoding.h"

namespace {

using common::Encoding;

struct Unit {
    std::int64_t position;  // tell() before the value
    int value;
};

/// Every value of the text with the position before it, using push-back and
/// seeking back on the way as the line readers' word look-ahead does.
std::vector<Unit> read_all(common::TextStream& in, unsigned moves) {
    std::vector<Unit> units;
    for (;;) {
        std::int64_t position = in.tell();
        int value = in.get();
        if (value < 0) break;
        if (value > 0xFF && (!common::is_wide_character(value) || common::wide_code(value) > common::invalid_sequence))
            std::abort();
        if ((moves & 1) && units.size() % 3 == 1) {
            in.unget(value);
            if (in.tell() != position || in.get() != value) std::abort();
        }
        units.push_back({position, value});
        if ((moves & 2) && units.size() % 17 == 0) {
            // Back a few values, read them again, and carry on from there.
            std::size_t back = units.size() - 1 - (units.size() / 17) % 8;
            if (!in.seek(units[back].position)) std::abort();
            for (std::size_t i = back; i < units.size(); ++i)
                if (in.tell() != units[i].position || in.get() != units[i].value) std::abort();
        }
    }
    if (in.get() >= 0) std::abort();  // the end stays the end
    return units;
}

std::vector<Unit> decode(const std::string& text, Encoding encoding, bool from_stdin, unsigned moves) {
    testing_support::FakePlatform platform;
    std::string name = from_stdin ? "-" : "text";
    if (from_stdin)
        platform.standard_input = text;
    else
        platform.write_file(name, text);
    std::string reason;
    std::unique_ptr<common::TextStream> in = common::open_text(platform, name, encoding, reason);
    if (!in) std::abort();
    std::vector<Unit> units = read_all(*in, moves);
    if (!in->read_error().empty()) std::abort();
    return units;
}

bool same_values(const std::vector<Unit>& a, const std::vector<Unit>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Unit& x, const Unit& y) { return x.value == y.value; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr Encoding encodings[] = {Encoding::automatic, Encoding::gb2312, Encoding::utf8, Encoding::gbk,
                                      Encoding::gb18030};
    const Encoding encoding = encodings[data[0] % 5];
    const unsigned moves = data[0] / 5;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<Unit> from_file = decode(text, encoding, false, moves);
    std::vector<Unit> from_stdin = decode(text, encoding, true, moves);
    if (!same_values(from_file, from_stdin)) std::abort();

    const std::string_view before_mark = std::string_view(text).substr(0, text.find('\x1A'));
    const auto line_ends = std::count(before_mark.begin(), before_mark.end(), '\n');
    if (std::count_if(from_file.begin(), from_file.end(), [](const Unit& u) { return u.value == '\n'; }) != line_ends)
        std::abort();
    return 0;
}
