#include "fake_platform.h"

#include "posix_files.h"

namespace testing_support {

FakePlatform::FakePlatform() = default;

std::string FakePlatform::resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    return current_directory.file(path);
}

void FakePlatform::write_file(const std::string& path, const std::string& bytes) {
    write_bytes(resolve(path), bytes);
}

void FakePlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    if (printer_broken) return;
    printer.append(reinterpret_cast<const char*>(data), count);
}

bool FakePlatform::key_waiting() {
    ++key_polls;
    for (const ScriptedKey& k : scripted_keys_)
        if (k.poll <= key_polls) return true;
    return false;
}

int FakePlatform::read_key() {
    for (auto it = scripted_keys_.begin(); it != scripted_keys_.end(); ++it) {
        if (it->poll <= key_polls) {
            int key = it->key;
            scripted_keys_.erase(it);
            return key;
        }
    }
    return -1;
}

bool FakePlatform::file_readable(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::file_readable(resolve(path));
}

std::unique_ptr<common::TextStream> FakePlatform::open_text(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::open_text(resolve(path));
}

std::unique_ptr<common::BinaryFile> FakePlatform::open_binary(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::open_binary(resolve(path));
}

std::unique_ptr<common::OutputFile> FakePlatform::create_file(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::create_file(resolve(path));
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to) {
    paths_asked.push_back(from);
    paths_asked.push_back(to);
    return common::posix::rename_file(resolve(from), resolve(to));
}

bool FakePlatform::remove_file(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::remove_file(resolve(path));
}

std::unique_ptr<std::uint8_t[]> FakePlatform::allocate(std::size_t count) {
    if (count > memory_limit) return nullptr;
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[count]());
}

std::optional<std::string> FakePlatform::environment(const char* name) {
    auto it = environment_values.find(name);
    if (it == environment_values.end()) return std::nullopt;
    return it->second;
}

int FakePlatform::finish(int status) {
    finished_status = status;
    return printer_broken ? common::failure_status : status;
}

}  // namespace testing_support
