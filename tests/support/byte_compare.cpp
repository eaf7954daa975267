/*
 * Builds the failure message for byte-stream comparisons. same_bytes finds the first offset where
 * the two strings part, and dump shows the same window of each stream as rows of 16 hex bytes,
 * bracketing the byte at that offset; bytes turns integer values into expected streams.
 */
#include "byte_compare.h"

#include <cstdio>
#include <sstream>

namespace testing_support {

namespace {

// Rows start at a multiple of 16 at or below from, so both dumps line up column for column; a
// stream shorter than from gives no rows, and the marked byte keeps the cell width.
std::string dump(const std::string& data, std::size_t from, std::size_t to, std::size_t mark) {
    std::ostringstream out;
    char cell[24];
    for (std::size_t row = from - from % 16; row < to && row < data.size(); row += 16) {
        std::snprintf(cell, sizeof cell, "%06zx", row);
        out << "  " << cell << ":";
        for (std::size_t i = row; i < row + 16 && i < data.size(); ++i) {
            std::snprintf(cell, sizeof cell, i == mark ? "[%02x]" : " %02x ",
                          static_cast<unsigned char>(data[i]));
            out << cell;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace

::testing::AssertionResult same_bytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // at stops at the first differing byte, or at the shorter length when one stream is a prefix
    // of the other, so the shorter dump then has no bracketed byte.
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // With at 100 the window is 52..164, and dump rounds 52 down to row 48.
    std::size_t from = at > 48 ? at - 48 : 0;
    std::size_t to = at + 64;
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%zx", at);
    return ::testing::AssertionFailure()
           << "byte streams differ at offset " << at << " (" << hex << "); expected " << expected.size() << " bytes, got " << actual.size() << "\nexpected:\n"
           << dump(expected, from, to, at) << "actual:\n"
           << dump(actual, from, to, at);
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace testing_support
