#include "text_decoding.h"

#include <iconv.h>

#include <cstring>
#include <vector>

#include "byte_blocks.h"
#include "decoded_text.h"
#include "encoding_detection.h"
#include "gb2312_unicode.h"
#include "text_stream.h"
#include "utf8.h"

namespace common {

namespace {

using decoded_text::put_character;

/// Raw bytes decoded at a time.
constexpr std::size_t raw_block_bytes = 64 * 1024;
/// Decoded bytes kept behind the furthest place read: several of the
/// stream's windows, far more than a line reader goes back.
constexpr std::int64_t decoded_keep_bytes = 256 * 1024;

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
    DecodingSource(std::unique_ptr<BinaryFile> raw, Encoding encoding) : raw_(std::move(raw)) { set_mode(encoding); }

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
            // ASCII reads alike in every encoding, up to the anchor.
            i = detection_anchor(pending_.data(), pending_.size());
            out.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < pending_.size()) set_mode(detect_encoding_at(*raw_, raw_start() + static_cast<std::int64_t>(i)));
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
     */
    std::size_t decode_utf8_run(std::size_t i, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t* p = pending_.data();
        const std::size_t n = pending_.size();
        // A character never takes more than 4 bytes per byte read.
        if (scratch_.size() < 4 * (n - i) + 8) scratch_.resize(4 * (n - i) + 8);
        std::uint8_t* const start = scratch_.data();
        std::uint8_t* w = start;
        if (i < n && start_of_text_) {
            utf8::Step step = utf8::step(p + i, n - i, at_end);
            if (step.length == 0) return i;
            if (step.code != utf8::byte_order_mark) w = put_character(step.code, w);
            start_of_text_ = false;
            i += step.length;
        }
        while (i < n) {
            if (p[i] < 0x80) {
                *w++ = p[i++];
                continue;
            }
            utf8::Step step = utf8::next(p + i, n - i, at_end);
            if (step.length == 0) break;
            w = put_character(step.code, w);
            i += step.length;
        }
        out.insert(out.end(), start, w);
        return i;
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

std::unique_ptr<BinaryFile> decoding_source(std::unique_ptr<BinaryFile> raw, Encoding encoding) {
    return std::make_unique<DecodingSource>(std::move(raw), encoding);
}

std::unique_ptr<TextStream> open_text(Platform& platform, const std::string& path, Encoding encoding,
                                      std::string& reason) {
    std::unique_ptr<BinaryFile> raw = platform.files().open_input(path, reason);
    if (!raw) return nullptr;
    if (encoding == Encoding::automatic && !raw->streamed()) encoding = detect_encoding(*raw);
    if (encoding != Encoding::gb2312) raw = decoding_source(std::move(raw), encoding);
    return std::make_unique<BufferedTextStream>(std::move(raw));
}

}  // namespace common
