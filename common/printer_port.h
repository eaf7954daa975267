// The one funnel for printer bytes, and every printer command the system
// sends, each named once with its unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform.h"

namespace common {

/// Collects printer bytes and hands them to the platform a buffer at a time,
/// so sending a byte costs a store, not a call. Every program sends every
/// printer byte through one PrinterPort; flush() (also run by the destructor)
/// must come before Platform::finish().
class PrinterPort {
public:
    static constexpr std::size_t buffer_size = 64 * 1024;

    explicit PrinterPort(Platform& platform) : platform_(platform) {}
    ~PrinterPort() { flush(); }
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    /// Sends one byte.
    void put(std::uint8_t byte) {
        if (used_ == buffer_size) flush();
        buffer_[used_++] = byte;
    }
    /// Sends count bytes in order.
    void put(const std::uint8_t* data, std::size_t count) {
        while (count > 0) {
            if (used_ == buffer_size) flush();
            std::size_t room = buffer_size - used_;
            std::size_t n = count < room ? count : room;
            std::memcpy(buffer_ + used_, data, n);
            used_ += n;
            data += n;
            count -= n;
        }
    }
    /// Sends count bytes of 0x00 (blank dot columns).
    void put_zeros(std::size_t count) {
        while (count > 0) {
            if (used_ == buffer_size) flush();
            std::size_t room = buffer_size - used_;
            std::size_t n = count < room ? count : room;
            std::memset(buffer_ + used_, 0, n);
            used_ += n;
            count -= n;
        }
    }
    // --- ESC/P commands ---------------------------------------------------
    // The programs send these and their band data, nothing else. Counts of
    // two bytes go low byte first; every value is taken as its low bits.

    /// ESC 3 n: line spacing of n/180 inch on a 24-pin printer, n/216 inch
    /// on a 9-pin one.
    void set_line_spacing(int n) { command({esc, '3', low_byte(n)}); }
    /// ESC A n: line spacing of n/72 inch.
    void set_line_spacing_72(int n) { command({esc, 'A', low_byte(n)}); }
    /// ESC 2: a printer in IBM mode takes the spacing that ESC A set (an
    /// ESC/P printer reads it as a spacing of 1/6 inch).
    void take_ibm_line_spacing() { command({esc, '2'}); }
    /// ESC * m n1 n2: a bit image of columns dot columns follows, in the
    /// density m (a 24-pin printer's 39 and 33 send 3 bytes a column, a
    /// 9-pin printer's 0 to 6 one byte).
    void bit_image(int mode, int columns) { command({esc, '*', low_byte(mode), low_byte(columns), low_byte(columns >> 8)}); }
    /// ESC L n1 n2: an 8-dot bit image at 120 dots per inch of columns
    /// columns follows, one byte a column.
    void bit_image_120(int columns) { command({esc, 'L', low_byte(columns), low_byte(columns >> 8)}); }
    /// CR LF: the head back to the left edge, the paper on by the line
    /// spacing in force.
    void crlf() { command({0x0D, 0x0A}); }
    /// FF: the paper on to the next top of form.
    void form_feed() {
        put(0x0C);
        ++form_feeds_;
    }
    /// ESC @: the printer back to its power-on settings.
    void initialize() { command({esc, '@'}); }
    /// ESC C n: the form length of n lines of the line spacing in force.
    void set_page_length_lines(int n) { command({esc, 'C', low_byte(n)}); }
    /// ESC C NUL n: the form length of n inches.
    void set_page_length_inches(int n) { command({esc, 'C', 0x00, low_byte(n)}); }

    /// Hands what is buffered to the platform.
    void flush() {
        if (used_ > 0) platform_.printer_write(buffer_, used_);
        sent_ += used_;
        used_ = 0;
    }
    /// Bytes sent so far, buffered ones included.
    std::size_t bytes_sent() const { return sent_ + used_; }
    /// Pages ejected so far: the form feeds sent.
    int form_feeds() const { return form_feeds_; }
    /// True once the printer destination failed; nothing more gets through.
    bool failed() { return platform_.printer_failed(); }

private:
    static constexpr std::uint8_t esc = 0x1B;
    static constexpr std::uint8_t low_byte(int n) { return static_cast<std::uint8_t>(n & 0xFF); }
    void command(std::initializer_list<std::uint8_t> bytes) { put(bytes.begin(), bytes.size()); }

    Platform& platform_;
    std::size_t used_ = 0;
    std::size_t sent_ = 0;
    int form_feeds_ = 0;
    std::uint8_t buffer_[buffer_size];
};

}  // namespace common
