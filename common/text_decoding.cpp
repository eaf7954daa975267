#include "text_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "byte_blocks.h"
#include "gb2312_unicode.h"
#include "options.h"
#include "text_stream.h"

namespace common {

namespace {

constexpr std::uint8_t wide_lead = 0x80;
/// Raw bytes decoded at a time.
constexpr std::size_t raw_block_bytes = 64 * 1024;
/// Bytes after the first byte beyond ASCII that decide the encoding of a
/// streamed text.
constexpr std::size_t lookahead_bytes = 64 * 1024;
/// Decoded bytes kept behind the furthest place read: several of the
/// stream's windows, far more than a line reader goes back.
constexpr std::int64_t decoded_keep_bytes = 256 * 1024;
constexpr char32_t byte_order_mark = 0xFEFF;
constexpr char32_t no_break_space = 0xA0;

/// Characters that are never drawn in any text: zero-width spaces and
/// joiners, the word joiner, variation selectors and a byte-order mark
/// inside the text. They take no room, as on a screen.
bool is_invisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == byte_order_mark || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

/// One step of UTF-8: a character, or an ill-formed sequence (its longest
/// start that could have begun a character, at least one byte), or, when
/// the bytes end inside a sequence and more may follow, nothing (length 0).
struct Utf8Step {
    char32_t code;
    std::size_t length;
};

Utf8Step utf8_step(const std::uint8_t* p, std::size_t n, bool at_end) {
    const std::uint8_t b = p[0];
    if (b < 0x80) return {b, 1};
    std::size_t more;
    char32_t code;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        code = b & 0x0F;
        if (b == 0xE0) low = 0xA0;   // no overlong forms
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        code = b & 0x07;
        if (b == 0xF0) low = 0x90;   // no overlong forms
        if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {invalid_sequence, 1};
    }
    for (std::size_t i = 1; i <= more; ++i) {
        if (i >= n) return at_end ? Utf8Step{invalid_sequence, i} : Utf8Step{0, 0};
        const std::uint8_t c = p[i];
        if (c < low || c > high) return {invalid_sequence, i};
        low = 0x80;
        high = 0xBF;
        code = code << 6 | (c & 0x3F);
    }
    return {code, more + 1};
}

/// Judges bytes as UTF-8, a piece at a time.
class Utf8Check {
public:
    /// Feeds the next bytes; returns how many were judged (the rest begin
    /// a sequence that needs more bytes, unless at_end).
    std::size_t feed(const std::uint8_t* p, std::size_t n, bool at_end) {
        std::size_t i = 0;
        while (i < n && valid_) {
            if (p[i] < 0x80) {
                ++i;
                // Runs of ASCII, eight bytes at a time.
                while (i + 8 <= n) {
                    std::uint64_t eight;
                    std::memcpy(&eight, p + i, sizeof eight);
                    if (eight & 0x8080808080808080ull) break;
                    i += 8;
                }
                continue;
            }
            multi_byte_ = true;
            if (p[i] >= 0xE1 && p[i] <= 0xEC && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
                i += 3;  // three bytes, as every hanzi is
                continue;
            }
            Utf8Step step = utf8_step(p + i, n - i, at_end);
            if (step.length == 0) break;
            if (step.code == invalid_sequence) valid_ = false;
            i += step.length;
        }
        return valid_ ? i : n;
    }
    bool valid() const { return valid_; }
    bool multi_byte() const { return multi_byte_; }

private:
    bool valid_ = true;
    bool multi_byte_ = false;
};

/// A converter of the C library from one encoding to UTF-32, for one
/// character at a time.
class Converter {
public:
    explicit Converter(const char* from) : cd_(iconv_open("UTF-32LE", from)) {}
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
    DecodingSource(std::unique_ptr<BinaryFile> raw, Encoding encoding) : raw_(std::move(raw)), mode_(encoding) {
        if (mode_ == Encoding::gbk) converter_ = std::make_unique<Converter>("GBK");
        if (mode_ == Encoding::gb18030) converter_ = std::make_unique<Converter>("GB18030");
    }

    std::int64_t size() override { return -1; }
    bool streamed() override { return raw_->streamed(); }
    bool decoded() override { return mode_ != Encoding::gb2312; }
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
        if (mode_ != Encoding::utf8) out.reserve(pending_.size() * 2 + 8);
        std::size_t i = 0;
        while (i < pending_.size()) {
            if (mode_ == Encoding::utf8) {
                i = decode_utf8_run(i, at_end, out);
                break;
            }
            std::size_t used = decode_one(i, at_end, out);
            if (used == 0) break;
            i += used;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (at_end) raw_done_ = true;
        decoded_.append(std::move(out));
    }

    /*
     * UTF-8, the common case, in one loop: from pending_[i] to the end of
     * what was read, or to a sequence that needs bytes not read yet. Returns
     * where it stopped.
     */
    std::size_t decode_utf8_run(std::size_t i, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t* p = pending_.data();
        const std::size_t n = pending_.size();
        // A character never takes more than 4 bytes per byte read.
        if (scratch_.size() < 4 * (n - i) + 8) scratch_.resize(4 * (n - i) + 8);
        std::uint8_t* const start = scratch_.data();
        std::uint8_t* w = start;
        if (i < n && start_of_text_) {
            Utf8Step step = utf8_step(p + i, n - i, at_end);
            if (step.length == 0) return i;
            if (step.code != byte_order_mark) w = emit(step.code, w);
            start_of_text_ = false;
            i += step.length;
        }
        while (i < n) {
            const std::uint8_t b = p[i];
            if (b < 0x80) {
                *w++ = b;
                ++i;
                continue;
            }
            // Three bytes, as every hanzi is, checked here in place.
            if (b >= 0xE1 && b <= 0xEC && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
                w = emit(static_cast<char32_t>((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F)), w);
                i += 3;
                continue;
            }
            Utf8Step step = utf8_step(p + i, n - i, at_end);
            if (step.length == 0) break;
            w = emit(step.code, w);
            i += step.length;
        }
        out.insert(out.end(), start, w);
        return i;
    }

    /// Decodes the character at pending_[i]; returns the raw bytes it used,
    /// 0 when it needs bytes that have not been read yet.
    std::size_t decode_one(std::size_t i, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t* p = pending_.data() + i;
        const std::size_t n = pending_.size() - i;
        if (p[0] < 0x80) {
            out.push_back(p[0]);
            start_of_text_ = false;
            return 1;
        }
        switch (mode_) {
        case Encoding::automatic:
            decide(i, at_end);
            return decode_one(i, at_end, out);
        case Encoding::gb2312:
            out.push_back(p[0]);
            return 1;
        case Encoding::utf8: {
            Utf8Step step = utf8_step(p, n, at_end);
            if (step.length == 0) return 0;
            if (!(start_of_text_ && step.code == byte_order_mark)) emit(step.code, out);
            start_of_text_ = false;
            return step.length;
        }
        case Encoding::gbk:
        case Encoding::gb18030:
            return decode_gb(p, n, at_end, out);
        }
        return 1;
    }

    /*
     * GBK and GB18030: a pair whose GB2312 cell is assigned is passed on as
     * it is; other pairs and four-byte sequences are converted. A lead byte
     * whose sequence is broken is one invalid character, and the bytes
     * after it are read afresh (a line end among them stays a line end).
     */
    std::size_t decode_gb(const std::uint8_t* p, std::size_t n, bool at_end, std::vector<std::uint8_t>& out) {
        const std::uint8_t b = p[0];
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

    /// Writes a character in the readers' form at w (room for 4 bytes);
    /// returns the place after it.
    static std::uint8_t* emit(char32_t c, std::uint8_t* w) {
        if (c < 0x80) {
            *w++ = static_cast<std::uint8_t>(c);
        } else if (c == no_break_space) {
            *w++ = ' ';
        } else if (int code = unicode_to_gb2312(c)) {
            *w++ = static_cast<std::uint8_t>(code >> 8);
            *w++ = static_cast<std::uint8_t>(code & 0xFF);
        } else if (!is_invisible(c)) {
            *w++ = wide_lead;
            *w++ = static_cast<std::uint8_t>(0x80 | (c >> 14));
            *w++ = static_cast<std::uint8_t>(0x80 | ((c >> 7) & 0x7F));
            *w++ = static_cast<std::uint8_t>(0x80 | (c & 0x7F));
        }
        return w;
    }
    static void emit(char32_t c, std::vector<std::uint8_t>& out) {
        std::uint8_t bytes[4];
        out.insert(out.end(), bytes, emit(c, bytes));
    }

    /*
     * A streamed text with no encoding named is judged at its first byte
     * beyond ASCII: UTF-8 when the bytes from there on, up to 64 KiB of
     * them, are valid UTF-8; GB2312 otherwise.
     */
    void decide(std::size_t i, bool at_end) {
        std::vector<std::uint8_t> ahead(lookahead_bytes);
        std::int64_t from = raw_offset_ - static_cast<std::int64_t>(pending_.size() - i);
        std::int64_t got = raw_->read_at(from, ahead.data(), ahead.size());
        if (got < 0) {
            got = static_cast<std::int64_t>(pending_.size() - i);
            std::memcpy(ahead.data(), pending_.data() + i, static_cast<std::size_t>(got));
        }
        Utf8Check check;
        check.feed(ahead.data(), static_cast<std::size_t>(got),
                   at_end || got < static_cast<std::int64_t>(ahead.size()));
        mode_ = check.valid() && check.multi_byte() ? Encoding::utf8 : Encoding::gb2312;
    }

    std::unique_ptr<BinaryFile> raw_;
    Encoding mode_;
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

/// The encoding of a whole file, read a block at a time. A read error
/// leaves the text to GB2312: the stream meets the same error and reports it.
Encoding detect_file_encoding(BinaryFile& file) {
    Utf8Check check;
    std::vector<std::uint8_t> block(raw_block_bytes + 4);
    std::size_t carried = 0;
    for (std::int64_t offset = 0;;) {
        std::int64_t got = file.read_at(offset, block.data() + carried, raw_block_bytes);
        if (got < 0) return Encoding::gb2312;
        offset += got;
        const std::size_t n = carried + static_cast<std::size_t>(got);
        const std::size_t judged = check.feed(block.data(), n, got == 0);
        if (!check.valid()) return Encoding::gb2312;
        carried = n - judged;
        std::memmove(block.data(), block.data() + judged, carried);
        if (got == 0) break;
    }
    return check.multi_byte() ? Encoding::utf8 : Encoding::gb2312;
}

}  // namespace

std::optional<Encoding> encoding_named(std::string_view name) {
    struct Name {
        const char* name;
        Encoding encoding;
    };
    static constexpr Name names[] = {
        {"auto", Encoding::automatic}, {"utf8", Encoding::utf8}, {"utf-8", Encoding::utf8},
        {"gb2312", Encoding::gb2312},  {"gbk", Encoding::gbk},    {"cp936", Encoding::gbk},
        {"gb18030", Encoding::gb18030},
    };
    for (const Name& n : names)
        if (equals_ignoring_case(name, n.name)) return n.encoding;
    return std::nullopt;
}

bool read_encoding_option(const std::string* argument, Platform& platform, Encoding& encoding) {
    if (!argument) return true;
    std::string_view name = std::string_view(*argument).substr(encoding_option.size());
    std::optional<Encoding> named = encoding_named(name);
    if (!named) {
        platform.report("unknown text encoding '" + std::string(name) + "' in " + *argument + ": use " +
                        encoding_names);
        return false;
    }
    encoding = *named;
    return true;
}

Encoding detect_encoding(std::string_view text) {
    Utf8Check check;
    check.feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true);
    return check.valid() && check.multi_byte() ? Encoding::utf8 : Encoding::gb2312;
}

std::unique_ptr<BinaryFile> decoding_source(std::unique_ptr<BinaryFile> raw, Encoding encoding) {
    return std::make_unique<DecodingSource>(std::move(raw), encoding);
}

std::unique_ptr<TextStream> open_text(Platform& platform, const std::string& path, Encoding encoding,
                                      std::string& reason) {
    std::unique_ptr<BinaryFile> raw = platform.files().open_input(path, reason);
    if (!raw) return nullptr;
    if (encoding == Encoding::automatic && !raw->streamed()) encoding = detect_file_encoding(*raw);
    if (encoding != Encoding::gb2312) raw = decoding_source(std::move(raw), encoding);
    return std::make_unique<BufferedTextStream>(std::move(raw));
}

}  // namespace common
