// Comparing printer streams with a hex dump of where they part.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

/// Success when the streams are equal; otherwise both lengths, the first
/// differing offset and a hex dump of both streams around it.
::testing::AssertionResult same_bytes(const std::string& expected, const std::string& actual);

/// A byte string from a list of byte values: bytes({0x1B, 0x33, 24}).
std::string bytes(std::initializer_list<int> values);

}  // namespace testing_support

#define EXPECT_BYTES(expected, actual) EXPECT_TRUE(::testing_support::same_bytes((expected), (actual)))
