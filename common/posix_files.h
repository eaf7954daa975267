// Files on Linux, shared by the real platform and the test double.
#pragma once

#include <memory>
#include <string>

#include "platform.h"

namespace common::posix {

/// True when path exists and is readable.
bool file_readable(const std::string& path);
/// Opens path read-only; null when it cannot be opened or is a directory.
std::unique_ptr<BinaryFile> open_binary(const std::string& path);
/// Opens path in text mode; null when it cannot be opened.
std::unique_ptr<TextStream> open_text(const std::string& path);
/// Creates or empties path for writing; null when it cannot.
std::unique_ptr<OutputFile> create_file(const std::string& path);
/// rename(2), replacing the target.
bool rename_file(const std::string& from, const std::string& to);
/// unlink(2).
bool remove_file(const std::string& path);

}  // namespace common::posix
