/*
 * Turns the ending that common::EscpStream works out for a byte stream into one byte string, and
 * finds how much of a whole stream a received stream copied before that ending. Each helper feeds
 * a fresh tracker; completed_start feeds it one byte at a time so it can compare after every
 * prefix.
 */
#include "stream_completion.h"

#include "escp_stream.h"

namespace testing_support {

namespace {

// Joins the ending in send order: the parameter bytes, then zero_bytes NUL bytes, then the ending
// bytes.
std::string bytes_of(const common::EscpCompletion& c) {
    std::string out(reinterpret_cast<const char*>(c.parameters), static_cast<std::size_t>(c.parameter_count));
    out.append(static_cast<std::size_t>(c.zero_bytes), '\0');
    out.append(reinterpret_cast<const char*>(c.ending), static_cast<std::size_t>(c.ending_count));
    return out;
}

}  // namespace

std::string completion_bytes(const std::string& stream) {
    common::EscpStream tracker;
    tracker.feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    return bytes_of(tracker.completion());
}

std::size_t completed_start(const std::string& whole, const std::string& received) {
    common::EscpStream tracker;
    for (std::size_t k = 0; k <= received.size() && k <= whole.size(); ++k) {
        // Here the first k bytes of both are the same.
        if (received.compare(k, std::string::npos, bytes_of(tracker.completion())) == 0) return k;
        // The check above still runs once at k equal to either size before the loop stops here.
        if (k == received.size() || k == whole.size() || received[k] != whole[k]) break;
        tracker.feed(reinterpret_cast<const std::uint8_t*>(whole.data()) + k, 1);
    }
    return std::string::npos;
}

}  // namespace testing_support
