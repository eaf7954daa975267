// The ending the printer path gives a printer stream stopped at some byte,
// as a byte string, for tests that check what a stopped job sent.
#pragma once

#include <string>

namespace testing_support {

/// The bytes that complete stream (EscpStream::completion()), in the order
/// they are sent.
std::string completion_bytes(const std::string& stream);

/// The length of the start of `whole` that `received` is made of, when
/// received is that start followed by exactly the bytes that complete it;
/// std::string::npos when it is not.
std::size_t completed_start(const std::string& whole, const std::string& received);

}  // namespace testing_support
