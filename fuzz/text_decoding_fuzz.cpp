// The text decoder on any bytes, in every encoding and in the automatic
// mode, from a file and from standard input. The first input byte chooses
// the encoding, the moves of the look-ahead, whether the text is stretched
// past the 64 KiB window that decides the automatic mode (the text
// repeated, or after 64 KiB of ASCII) and the choice for ambiguous
// characters ("/aw="); the rest is the text. Checks
// what the line readers rely on:
// - a file and standard input deliver the same values, whatever the length;
// - the automatic mode delivers what the encoding it chose delivers when
//   named, and chooses what detect_encoding() says of the whole text;
// - every line end of the text arrives (in GB2312 text up to the
//   end-of-file mark 0x1A): no broken sequence swallows one;
// - every value is a byte, a GB2312 pair's byte, or a whole character
//   (wide, narrow or a combining mark) within Unicode (or the
//   invalid-sequence mark), and nothing after the end;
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
#include "encoding_detection.h"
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
        if (value > 0xFF && (!common::is_character_unit(value) || common::unit_code(value) > common::invalid_sequence))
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

struct Decoded {
    std::vector<Unit> units;
    std::string read_as;  // the encoding the stream says it read
};

Decoded decode(const std::string& text, Encoding encoding, bool from_stdin, unsigned moves,
               common::AmbiguousWidth width) {
    testing_support::FakePlatform platform;
    std::string name = from_stdin ? "-" : "text";
    if (from_stdin)
        platform.standard_input = text;
    else
        platform.write_file(name, text);
    std::string reason;
    std::unique_ptr<common::TextStream> in = common::open_text(platform, name, encoding, reason, width);
    if (!in) std::abort();
    Decoded d{read_all(*in, moves), {}};
    if (!in->read_error().empty()) std::abort();
    d.read_as = in->read_as();
    return d;
}

bool same_values(const std::vector<Unit>& a, const std::vector<Unit>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Unit& x, const Unit& y) { return x.value == y.value; });
}

/// The text the input stands for: as it is, repeated past the window, or
/// after a window's worth of ASCII.
std::string stretched(std::string text, unsigned stretch) {
    constexpr std::size_t past_window = common::detection_window_bytes + 4096;
    if (stretch == 1 && !text.empty()) {
        const std::string once = text;
        while (text.size() < past_window) text += once;
    } else if (stretch == 2) {
        text.insert(0, std::string(common::detection_window_bytes - 1, 'a'));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr Encoding encodings[] = {Encoding::automatic, Encoding::gb2312, Encoding::utf8, Encoding::gbk,
                                      Encoding::gb18030};
    const Encoding encoding = encodings[data[0] % 5];
    const unsigned moves = (data[0] / 5) & 3;
    const unsigned stretch = (data[0] / 20) % 6;  // 1 and 2 stretch the text; the others leave it
    constexpr common::AmbiguousWidth widths[] = {common::AmbiguousWidth::automatic, common::AmbiguousWidth::narrow,
                                                 common::AmbiguousWidth::wide};
    const common::AmbiguousWidth width = widths[data[0] / 120];
    const std::string text = stretched(std::string(reinterpret_cast<const char*>(data + 1), size - 1), stretch);

    const Decoded from_file = decode(text, encoding, false, moves, width);
    const Decoded from_stdin = decode(text, encoding, true, moves, width);
    if (!same_values(from_file.units, from_stdin.units) || from_file.read_as != from_stdin.read_as) std::abort();

    if (encoding == Encoding::automatic) {
        const Encoding chosen = common::detect_encoding(text);
        if (from_file.read_as != common::encoding_info(chosen).display_name) std::abort();
        if (!same_values(from_file.units, decode(text, chosen, false, 0, width).units)) std::abort();
    }

    const bool read_as_gb2312 = from_file.read_as == common::encoding_info(Encoding::gb2312).display_name;
    const std::string_view counted =
        read_as_gb2312 ? std::string_view(text).substr(0, text.find('\x1A')) : std::string_view(text);
    const auto line_ends = std::count(counted.begin(), counted.end(), '\n');
    if (std::count_if(from_file.units.begin(), from_file.units.end(), [](const Unit& u) { return u.value == '\n'; }) !=
        line_ends)
        std::abort();
    return 0;
}
