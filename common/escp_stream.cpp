#include "escp_stream.h"

#include <algorithm>

namespace common {

namespace {

/// ESC * m: bit image in mode m; n1 + 256 n2 columns follow.
constexpr std::uint8_t bit_image = '*';
/// ESC K, L, Y, Z n1 n2: 8-dot bit images of one byte a column.
constexpr std::uint8_t bit_image_60 = 'K';
constexpr std::uint8_t bit_image_120 = 'L';
constexpr std::uint8_t bit_image_120_fast = 'Y';
constexpr std::uint8_t bit_image_240 = 'Z';
/// ESC ^ m n1 n2: 9-dot bit image, two bytes a column.
constexpr std::uint8_t bit_image_9_dot = '^';
/// ESC ( c nL nH: an extended command with nL + 256 nH data bytes.
constexpr std::uint8_t extended = '(';
/// The longest NUL-ended list (ESC B, D, b: tab stops and their NUL).
constexpr int longest_nul_list = 40;
/// What completes a lone ESC: ESC 3 0, a line spacing, which moves nothing.
constexpr std::uint8_t lone_escape_completion[] = {escp_line_spacing, 0};
/// What completes an unfinished ESC C: NUL then 11, a form of 11 inches;
/// the reset that follows puts the printer's own form length back.
constexpr std::uint8_t form_length_inches = 11;

/// Parameter bytes after ESC and the command byte, for the commands of
/// fixed length; -1 for the NUL-ended lists.
int parameter_count(std::uint8_t code) {
    switch (code) {
    case bit_image: case bit_image_9_dot: case extended:
        return 3;
    case bit_image_60: case bit_image_120: case bit_image_120_fast: case bit_image_240:
    case '\\': case '$': case 'f': case '?':
        return 2;
    case 'j': case 'N': case 'Q': case 'l': case '!': case '-': case 'W': case 'x': case 'k': case 't':
    case 'p': case 'w': case 'S': case 'U': case 'R': case 'a': case 'I': case 'i': case 's': case 'm':
    case '+': case '/': case '%': case 'r': case 'e': case escp_form_length: case escp_line_spacing:
    case 'A': case escp_paper_feed:
        return 1;
    case 'B': case 'D': case 'b':
        return -1;
    default:
        return 0;
    }
}

/// Column bytes of ESC * mode m: one for the 8-dot modes below 32, three
/// for the 24-dot modes from 32, six for the 48-dot modes from 64.
int bytes_per_column(std::uint8_t mode) {
    if (mode < 32) return 1;
    if (mode < 64) return 3;
    return 6;
}

/// The data bytes that follow a complete header of a command with data.
std::int64_t data_after(std::uint8_t code, const std::uint8_t* p) {
    switch (code) {
    case bit_image: return (p[1] + 256 * p[2]) * std::int64_t{bytes_per_column(p[0])};
    case bit_image_9_dot: return (p[1] + 256 * p[2]) * std::int64_t{2};
    case bit_image_60: case bit_image_120: case bit_image_120_fast: case bit_image_240:
        return p[0] + 256 * p[1];
    case extended: return p[1] + 256 * p[2];
    default: return 0;
    }
}

bool is_bit_image(std::uint8_t code) {
    return code == bit_image || code == bit_image_9_dot || code == bit_image_60 || code == bit_image_120 ||
           code == bit_image_120_fast || code == bit_image_240;
}

}  // namespace

void EscpStream::begin_command(std::uint8_t code) {
    code_ = code;
    parameters_read_ = 0;
    const int count = parameter_count(code);
    if (count < 0) {
        phase_ = Phase::nul_list;
        nul_list_left_ = longest_nul_list;
        return;
    }
    if (count == 0) {
        phase_ = Phase::ground;
        if (code == escp_reset) page_used_ = false;
        return;
    }
    parameters_needed_ = count;
    phase_ = Phase::parameters;
}

void EscpStream::end_parameters() {
    phase_ = Phase::ground;
    if (code_ == escp_form_length) {
        page_used_ = false;
        return;
    }
    if (code_ == escp_paper_feed && parameters_[0] > 0) page_used_ = true;
    data_left_ = data_after(code_, parameters_);
    if (data_left_ > 0) {
        phase_ = Phase::data;
        if (is_bit_image(code_)) page_used_ = true;
    }
}

void EscpStream::take_byte(std::uint8_t byte) {
    switch (phase_) {
    case Phase::ground:
        if (byte == escp_escape) {
            phase_ = Phase::escape;
        } else if (byte == escp_form_feed) {
            page_used_ = false;
        } else if (byte == escp_line_feed || byte == escp_vertical_tab) {
            page_used_ = true;
        } else if (byte >= 0x20 && byte != 0x7F) {
            page_used_ = true;  // a character, printed by the printer's own font
        }
        return;
    case Phase::escape:
        begin_command(byte);
        return;
    case Phase::parameters:
        parameters_[parameters_read_++] = byte;
        // ESC C NUL n gives the length in inches, one byte more.
        if (code_ == escp_form_length && parameters_read_ == 1 && byte == 0) parameters_needed_ = 2;
        if (parameters_read_ == parameters_needed_) end_parameters();
        return;
    case Phase::data:
        if (--data_left_ == 0) phase_ = Phase::ground;
        return;
    case Phase::nul_list:
        if (byte == 0 || --nul_list_left_ == 0) phase_ = Phase::ground;
        return;
    }
}

void EscpStream::feed(const std::uint8_t* data, std::size_t count) {
    bool form_feed = false;
    while (count > 0) {
        const std::size_t taken = feed_to_form_feed(data, count, form_feed);
        data += taken;
        count -= taken;
    }
}

std::size_t EscpStream::feed_to_form_feed(const std::uint8_t* data, std::size_t count, bool& form_feed) {
    form_feed = false;
    if (count > 0) started_ = true;
    std::size_t taken = 0;
    while (taken < count) {
        if (phase_ == Phase::data) {  // column bytes in bulk
            const auto run = static_cast<std::size_t>(std::min<std::int64_t>(data_left_, count - taken));
            taken += run;
            data_left_ -= static_cast<std::int64_t>(run);
            if (data_left_ == 0) phase_ = Phase::ground;
            continue;
        }
        const std::uint8_t byte = data[taken++];
        const bool command = phase_ == Phase::ground;
        take_byte(byte);
        if (command && byte == escp_form_feed) {
            form_feed = true;
            break;
        }
    }
    return taken;
}

EscpCompletion EscpStream::completion() const {
    EscpCompletion out;
    if (!started_) return out;
    switch (phase_) {
    case Phase::ground:
        break;
    case Phase::escape:
        for (std::uint8_t b : lone_escape_completion) out.parameters[out.parameter_count++] = b;
        break;
    case Phase::parameters: {
        std::uint8_t header[4];
        std::copy(parameters_, parameters_ + parameters_read_, header);
        for (int i = parameters_read_; i < parameters_needed_; ++i) {
            // ESC C: NUL and then the inches; otherwise 0 (no columns, no feed).
            std::uint8_t b = 0;
            if (code_ == escp_form_length && i == 1) b = form_length_inches;
            header[i] = b;
            out.parameters[out.parameter_count++] = b;
        }
        if (code_ == escp_form_length && parameters_needed_ == 1) out.parameters[out.parameter_count++] = form_length_inches;
        if (code_ != escp_form_length) out.zero_bytes = data_after(code_, header);
        break;
    }
    case Phase::data:
        out.zero_bytes = data_left_;
        break;
    case Phase::nul_list:
        out.parameters[out.parameter_count++] = 0;
        break;
    }
    // An unfinished ESC C ends, once completed, at a top of form.
    const bool used = page_used_ && !(phase_ == Phase::parameters && code_ == escp_form_length);
    if (used) {
        out.ending[out.ending_count++] = escp_carriage_return;
        out.ending[out.ending_count++] = escp_form_feed;
    }
    out.ending[out.ending_count++] = escp_escape;
    out.ending[out.ending_count++] = escp_reset;
    return out;
}

}  // namespace common
