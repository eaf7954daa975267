/*
 * Supplies ByteSource's windows: a MemorySource hands over its whole view once, and a FileSource
 * reads blocks of up to 64 KiB into one reused buffer, each read overwriting the last window.
 */
#include "byte_source.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace prnview {

namespace {
/// Bytes asked of the system at a time.
constexpr std::size_t file_block_size = 1 << 16;
}  // namespace

MemorySource::MemorySource(std::string_view bytes) : bytes_(bytes) {}

bool MemorySource::refill() {
    if (delivered_ || bytes_.empty()) return false;
    delivered_ = true;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    set_window(begin, begin + bytes_.size());
    return true;
}

FileSource::FileSource(int descriptor, std::string name)
    : descriptor_(descriptor), name_(std::move(name)), buffer_(file_block_size) {}

bool FileSource::refill() {
    if (!error().empty()) return false;
    for (;;) {
        ssize_t got = ::read(descriptor_, buffer_.data(), buffer_.size());
        if (got > 0) {
            set_window(buffer_.data(), buffer_.data() + got);
            return true;
        }
        if (got == 0) return false;
        // Reads interrupted by a signal are retried; other failures are recorded, and the check
        // above then ends every later refill.
        if (errno == EINTR) continue;
        set_error("cannot read " + name_ + ": " + std::strerror(errno));
        return false;
    }
}

}  // namespace prnview
