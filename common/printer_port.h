// The one funnel for printer bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
    /// Hands what is buffered to the platform.
    void flush() {
        if (used_ > 0) platform_.printer_write(buffer_, used_);
        used_ = 0;
    }
    /// True once the printer destination failed; nothing more gets through.
    bool failed() { return platform_.printer_failed(); }

private:
    Platform& platform_;
    std::size_t used_ = 0;
    std::uint8_t buffer_[buffer_size];
};

}  // namespace common
