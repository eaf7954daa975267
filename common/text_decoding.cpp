#include "text_decoding.h"

#include <iconv.h>

#include <cstring>
#include <vector>

#include "box_drawing.h"
#include "byte_blocks.h"
#include "decoded_text.h"
#include "encoding_detection.h"
#include "gb2312_unicode.h"
#include "text_stream.h"
#include "unicode_properties.h"
#include "utf8.h"

namespace common {

namespace {

using decoded_text::put_character;

/// Raw bytes decoded at a time.
constexpr std::size_t raw_block_bytes = 64 * 1024;
/// Decoded bytes kept behind the furthest place read: several of the
/// stream's windows, far more than a line reader goes back.
constexpr std::int64_t decoded_keep_bytes = 256 * 1024;
/// Characters of a composing sequence (a character and the marks after
/// it) normalised together at most: Unicode's stream-safe text never holds
/// more than 30 marks in a row, and a longer run is cut into pieces.
constexpr std::size_t longest_sequence = 32;
/// Bytes of the decoded form one character may become after NFC, at most:
/// a character never decomposes into more than 3 under it.
constexpr std::size_t most_bytes_per_character = 3 * decoded_text::wide_length;

/// The unified CJK ideographs: two columns, boundaries of composition, and
/// asked for by nearly every character of Chinese text.
constexpr bool is_hanzi(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

/// True when nothing before c composes with c or what follows it, without
/// asking the character database for ASCII and hanzi.
inline bool starts_sequence(char32_t c) { return c < 0x300 || is_hanzi(c) || is_composition_boundary(c); }

/*
 * Writes a character of a UTF-8 text in the decoded form at w (room for
 * wide_length bytes), with the columns a UTF-8 terminal gives it under the
 * rule: none, a combining mark; one, a narrow character, even when it has
 * a GB2312 code; two, its GB2312 pair, or a wide character when it has
 * none. Under the narrow rules the dash and the ellipsis that take two
 * columns go as wide characters, which the programs draw by rule across
 * their cells (so a pair of them prints unbroken); under the wide rule
 * every GB2312 character is its pair, so the text prints as its GB2312
 * form. ASCII, a no-break space, invisible characters and invalid
 * sequences are written as put_character() writes them.
 */
inline std::uint8_t* put_unicode_character(char32_t c, AmbiguousRule rule, std::uint8_t* w) {
    if (c < 0x80 || is_hanzi(c) || c == decoded_text::no_break_space || c == invalid_sequence ||
        decoded_text::is_invisible(c))
        return put_character(c, w);
    switch (columns(c, rule)) {
    case 0:
        return decoded_text::put_unit(decoded_text::mark_lead, c, w);
    case 1:
        return decoded_text::put_unit(decoded_text::narrow_lead, c, w);
    default:
        if (rule != AmbiguousRule::wide && (is_dash_drawn_by_rule(c) || is_ellipsis_drawn_by_rule(c)))
            return decoded_text::put_wide(c, w);
        return put_character(c, w);
    }
}

/// A converter of the C library from one encoding to UTF-32, for one
/// character at a time.
class Converter {
public:
    explicit Converter(std::string_view from) : cd_(iconv_open("UTF-32LE", std::string(from).c_str())) {}
    ~Converter() {
        if (usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    /// The one character that the bytes are, or 0 when they are not one.
    char32_t convert(const std::uint8_t* bytes, std::size_t n) {
        if (!usable()) return 0;
        char in[4];
        std::memcpy(in, bytes, n);
        unsigned char out[8];
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = n, out_left = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0 ||
            sizeof out - out_left != 4)
            return 0;
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
    }

private:
    iconv_t cd_;
};

/*
 * The decoded text in the readers' form, made a block at a time as the
 * stream asks for it and kept for decoded_keep_bytes behind the furthest
 * place asked for. A raw read error ends the decoded text where it struck;
 * the stream then reports it.
 */
class DecodingSource final : public BinaryFile {
public:
    DecodingSource(std::unique_ptr<BinaryFile> raw, Encoding encoding, AmbiguousWidth width)
        : raw_(std::move(raw)), width_(width) {
        set_mode(encoding);
        if (width != AmbiguousWidth::automatic) {
            rule_ = ambiguous_rule(width, {});
            rule_chosen_ = true;
        }
    }

    std::int64_t size() override { return -1; }
    bool streamed() override { return raw_->streamed(); }
    /// Not before the automatic mode has judged the text: up to its anchor
    /// it is ASCII, which reads alike either way.
    bool decoded() override { return mode_ != Encoding::gb2312 && mode_ != Encoding::automatic; }
    std::string decoded_from() override { return std::string(encoding_info(mode_).display_name); }
    std::string error() override { return error_; }

    std::int64_t read_at(std::int64_t offset, void* buffer, std::size_t count) override {
        if (offset < decoded_.start()) {
            error_ = "the text cannot be read again so far back";
            return -1;
        }
        while (offset + static_cast<std::int64_t>(count) > decoded_.end() && !raw_done_) decode_block();
        decoded_.forget_before(offset - decoded_keep_bytes);
        if (offset >= decoded_.end()) return error_.empty() ? 0 : -1;
        return static_cast<std::int64_t>(decoded_.copy(offset, buffer, count));
    }

private:
    void set_mode(Encoding encoding) {
        mode_ = encoding;
        const std::string_view converter = encoding_info(encoding).iconv_name;
        if (!converter.empty()) converter_ = std::make_unique<Converter>(converter);
    }

    void decode_block() {
        const std::size_t old = pending_.size();
        pending_.resize(old + raw_block_bytes);
        std::int64_t got = raw_->read_at(raw_offset_, pending_.data() + old, raw_block_bytes);
        if (got < 0) {
            error_ = raw_->error();
            if (error_.empty()) error_ = "read error";
            got = 0;
        }
        pending_.resize(old + static_cast<std::size_t>(got));
        raw_offset_ += got;
        const bool at_end = got == 0;

        std::vector<std::uint8_t> out;
        std::size_t i = 0;
        if (mode_ == Encoding::automatic) {
            // ASCII reads alike in every encoding, up to the anchor. Its last
            // byte waits for the next block, as a mark after it would compose
            // with it in UTF-8.
            i = detection_anchor(pending_.data(), pending_.size());
            if (i < pending_.size()) {
                set_mode(detect_encoding_at(*raw_, raw_start() + static_cast<std::int64_t>(i)));
                if (mode_ == Encoding::utf8) i = 0;  // the ASCII before the anchor goes through the UTF-8 reading
            } else if (i > 0 && !at_end) {
                --i;
            }
            note_ascii(pending_.data(), i);
            out.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (i > 0 || raw_start() > 0) start_of_text_ = false;
        switch (mode_) {
        case Encoding::automatic:
            break;
        case Encoding::gb2312:
            out.insert(out.end(), pending_.begin() + static_cast<std::ptrdiff_t>(i), pending_.end());
            i = pending_.size();
            break;
        case Encoding::utf8:
            i = decode_utf8_run(i, at_end, out);
            break;
        case Encoding::gbk:
        case Encoding::gb18030:
            out.reserve(out.size() + (pending_.size() - i) * 2 + 8);
            while (i < pending_.size()) {
                const std::size_t used = decode_gb(i, at_end, out);
                if (used == 0) break;
                i += used;
            }
            break;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (at_end) raw_done_ = true;
        decoded_.append(std::move(out));
    }

    /*
     * UTF-8, the common case, in one loop: from pending_[i] to the end of
     * what was read, or to a sequence that needs bytes not read yet. Returns
     * where it stopped. A byte-order mark at the start of the text is
     * skipped.
     *
     * The text is put into NFC as it goes: each character that begins a
     * composing sequence ends the one before it, which is normalised and
     * written; the last sequence waits for the next block (a mark may follow
     * it there) or the end of the text. ASCII and hanzi begin a sequence and
     * are written without asking the character database; a sequence of one
     * character is written as it is.
     */
    std::size_t decode_utf8_run(std::size_t i, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t* p = pending_.data();
        const std::size_t n = pending_.size();
        room_for(4 * (n - i) + most_bytes_per_character * (marks_.size() + 2) + 8);
        std::uint8_t* w = scratch_.data();
        if (i < n && start_of_text_) {
            utf8::Step step = utf8::step(p + i, n - i, at_end);
            if (step.length == 0) return i;
            start_of_text_ = false;
            if (step.code == utf8::byte_order_mark) i += step.length;
        }
        while (i < n) {
            if (p[i] < 0x80) {
                const std::size_t run = utf8::ascii_run(p + i, n - i);
                if (!rule_chosen_) note_ascii(p + i, run);
                w = end_sequence(w);
                std::memcpy(w, p + i, run - 1);
                w += run - 1;
                hold(p[i + run - 1]);
                i += run;
                continue;
            }
            if (!rule_chosen_) choose_rule(raw_start() + static_cast<std::int64_t>(i));
            utf8::Step step = utf8::next(p + i, n - i, at_end);
            if (step.length == 0) break;
            i += step.length;
            if (!held_ || starts_sequence(step.code) || marks_.size() + 1 >= longest_sequence) {
                w = end_sequence(w);
                hold(step.code);
            } else {
                marks_.push_back(step.code);
            }
        }
        if (at_end && i >= n) w = end_sequence(w);
        out.insert(out.end(), scratch_.data(), w);
        return i;
    }

    /// Makes scratch_ hold at least bytes.
    void room_for(std::size_t bytes) {
        if (scratch_.size() < bytes) scratch_.resize(bytes);
    }

    /// Writes the composing sequence held, in NFC, at w in scratch_; returns
    /// the place after it. scratch_ has room for a sequence of one
    /// character (room_for()); it is made larger for a longer one.
    std::uint8_t* end_sequence(std::uint8_t* w) {
        if (!held_) return w;
        held_ = false;
        if (marks_.empty()) return put_unicode_character(starter_, rule_, w);
        std::u32string sequence(1, starter_);
        sequence += marks_;
        marks_.clear();
        normalize_to_nfc(sequence);
        const auto at = static_cast<std::size_t>(w - scratch_.data());
        room_for(at + most_bytes_per_character * sequence.size() + 8);
        w = scratch_.data() + at;
        for (char32_t c : sequence) w = put_unicode_character(c, rule_, w);
        return w;
    }

    /// Begins the next composing sequence with c.
    void hold(char32_t c) {
        starter_ = c;
        held_ = true;
    }

    /// Notes ASCII met before the first character beyond it: the line it
    /// ends with leads the sample the rule is chosen on.
    void note_ascii(const std::uint8_t* p, std::size_t n) {
        if (rule_chosen_) return;
        const std::uint8_t* line = p;
        for (std::size_t k = n; k > 0; --k) {
            if (p[k - 1] == '\n') {
                line = p + k;
                ascii_line_.clear();
                break;
            }
        }
        const std::size_t keep = static_cast<std::size_t>(p + n - line);
        if (ascii_line_.size() + keep <= detection_window_bytes) ascii_line_.append(line, line + keep);
    }

    /*
     * The automatic choice for ambiguous characters, made once, where the
     * first character beyond ASCII stands (raw offset anchor): on the code
     * points of the detection_window_bytes from there, led by the ASCII of
     * their first line. So a file and a pipe of the same text choose alike.
     */
    void choose_rule(std::int64_t anchor) {
        rule_chosen_ = true;
        std::vector<std::uint8_t> window(detection_window_bytes);
        std::int64_t got = raw_->read_at(anchor, window.data(), window.size());
        if (got < 0) got = 0;
        const bool text_ends = static_cast<std::size_t>(got) < window.size();
        std::u32string sample(ascii_line_.begin(), ascii_line_.end());
        ascii_line_.clear();
        ascii_line_.shrink_to_fit();
        for (std::size_t k = 0; k < static_cast<std::size_t>(got);) {
            const utf8::Step step = utf8::step(window.data() + k, static_cast<std::size_t>(got) - k, text_ends);
            if (step.length == 0) break;
            sample.push_back(step.code);
            k += step.length;
        }
        rule_ = ambiguous_rule(width_, sample);
    }

    /*
     * GBK and GB18030: a pair whose GB2312 cell is assigned is passed on as
     * it is; other pairs and four-byte sequences are converted. A lead byte
     * whose sequence is broken is one invalid character, and the bytes
     * after it are read afresh (a line end among them stays a line end).
     */
    std::size_t decode_gb(std::size_t i, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t* p = pending_.data() + i;
        const std::size_t n = pending_.size() - i;
        const std::uint8_t b = p[0];
        if (b < 0x80) {
            out.push_back(b);
            return 1;
        }
        if (b == 0x80 || b == 0xFF) return invalid(out);
        if (n < 2) return at_end ? invalid(out) : 0;
        const std::uint8_t t = p[1];
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) {
            if (b >= 0xA1 && t >= 0xA1 && gb2312_to_unicode(b, t) != 0) {
                out.push_back(b);
                out.push_back(t);
                return 2;
            }
            char32_t c = pair_character(b, t);
            if (c == 0) return invalid(out);
            emit(c, out);
            return 2;
        }
        if (mode_ == Encoding::gb18030 && t >= 0x30 && t <= 0x39) {
            if (n < 4) return at_end ? invalid(out) : 0;
            if (p[2] >= 0x81 && p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39) {
                char32_t c = converter_->convert(p, 4);
                if (c != 0) {
                    emit(c, out);
                    return 4;
                }
            }
        }
        return invalid(out);
    }

    /// The character of a two-byte GBK or GB18030 pair, converted once and
    /// remembered; 0 when the converter refuses it.
    char32_t pair_character(std::uint8_t lead, std::uint8_t trail) {
        constexpr char32_t unknown = 0xFFFFFFFF;
        if (pairs_.empty()) pairs_.assign(126 * 191, unknown);
        char32_t& c = pairs_[(lead - 0x81) * 191 + (trail - 0x40)];
        if (c == unknown) {
            const std::uint8_t bytes[2] = {lead, trail};
            c = converter_->convert(bytes, 2);
        }
        return c;
    }

    std::size_t invalid(std::vector<std::uint8_t>& out) {
        emit(invalid_sequence, out);
        return 1;
    }

    static void emit(char32_t c, std::vector<std::uint8_t>& out) {
        std::uint8_t bytes[decoded_text::wide_length];
        out.insert(out.end(), bytes, put_character(c, bytes));
    }

    /// The raw offset of pending_[0].
    std::int64_t raw_start() const { return raw_offset_ - static_cast<std::int64_t>(pending_.size()); }

    std::unique_ptr<BinaryFile> raw_;
    AmbiguousWidth width_;                 // the choice for ambiguous characters
    AmbiguousRule rule_ = AmbiguousRule::letters_narrow;  // the rule in force, once chosen
    bool rule_chosen_ = false;             // rule_ holds for the text
    std::string ascii_line_;               // the ASCII of the line before the first character beyond it
    char32_t starter_ = 0;                 // the first character of the composing sequence not yet written
    bool held_ = false;                    // there is such a sequence
    std::u32string marks_;                 // the characters after its first
    Encoding mode_ = Encoding::automatic;
    std::unique_ptr<Converter> converter_;
    std::vector<char32_t> pairs_;          // pair_character() results by pair
    std::vector<std::uint8_t> pending_;    // raw bytes read, not yet decoded
    std::vector<std::uint8_t> scratch_;    // decode_utf8_run's output before it is kept
    std::int64_t raw_offset_ = 0;          // raw offset just after pending_
    bool raw_done_ = false;                // the raw text is wholly decoded
    bool start_of_text_ = true;            // nothing decoded yet (a BOM is skipped)
    ByteBlocks decoded_;                   // the decoded text near the place read
    std::string error_;
};

}  // namespace

std::unique_ptr<BinaryFile> decoding_source(std::unique_ptr<BinaryFile> raw, Encoding encoding,
                                            AmbiguousWidth ambiguous_width) {
    return std::make_unique<DecodingSource>(std::move(raw), encoding, ambiguous_width);
}

std::unique_ptr<TextStream> open_text(Platform& platform, const std::string& path, Encoding encoding,
                                      std::string& reason, AmbiguousWidth ambiguous_width) {
    std::unique_ptr<BinaryFile> raw = platform.files().open_input(path, reason);
    if (!raw) return nullptr;
    if (encoding == Encoding::automatic && !raw->streamed()) encoding = detect_encoding(*raw);
    if (encoding != Encoding::gb2312) raw = decoding_source(std::move(raw), encoding, ambiguous_width);
    return std::make_unique<BufferedTextStream>(std::move(raw));
}

}  // namespace common
