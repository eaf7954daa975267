// A temporary folder that removes itself.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's path, without a trailing '/'.
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Writes bytes to a file, replacing it.
void write_bytes(const std::string& path, const std::string& bytes);
/// The whole file, or "" when it cannot be read.
std::string read_bytes(const std::string& path);
/// True when the path exists.
bool path_exists(const std::string& path);

}  // namespace testing_support
