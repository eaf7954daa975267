/*
 * Implements the test double on real POSIX files inside temporary folders: relative paths resolve
 * against current_directory, and each Files call records the paths it was given in paths_asked.
 * Files made by create_unique_file are wrapped so their sync and close land in file_actions and
 * obey disk_full and sync_fails. Inputs listed in read_fails_at are wrapped so reads past an
 * offset fail. Keys play back from a script tied to poll counts, while printer bytes and reports
 * accumulate in public strings.
 */
#include "fake_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include "posix_files.h"

namespace testing_support {

namespace {

/// A file written on disk whose sync and close are logged.
class LoggedOutputFile final : public common::OutputFile {
public:
    LoggedOutputFile(FakePlatform& platform, std::unique_ptr<common::OutputFile> file, std::string path)
        : platform_(platform), file_(std::move(file)), path_(std::move(path)) {}
    bool write(const void* data, std::size_t count) override {
        // disk_full is checked on every write, so setting it mid-job makes later writes fail
        // without touching the file.
        return !platform_.disk_full && file_->write(data, count);
    }
    bool sync() override {
        platform_.file_actions.push_back("sync " + path_);
        // The real sync still runs and is logged when sync_fails is set; only the result reports
        // failure.
        return file_->sync() && !platform_.sync_fails;
    }
    bool close() override {
        // closed_ keeps a repeated close from being logged twice, yet every call still reaches the
        // wrapped file.
        if (!closed_) platform_.file_actions.push_back("close " + path_);
        closed_ = true;
        return file_->close();
    }

private:
    FakePlatform& platform_;
    std::unique_ptr<common::OutputFile> file_;
    std::string path_;
    bool closed_ = false;
};

/// The directory part of a path: "" or up to and including the last '/'.
std::string directory_of(const std::string& path) {
    // "out/a.bin" gives "out/" and "a.bin" gives "", matching how unwritable_directories is keyed.
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

FakePlatform::FakePlatform() = default;

std::string FakePlatform::resolve(const std::string& path) const {
    // Absolute paths pass through unchanged; any other path, the empty one included, goes to
    // current_directory.file().
    if (!path.empty() && path[0] == '/') return path;
    return current_directory.file(path);
}

void FakePlatform::write_file(const std::string& path, const std::string& bytes) {
    write_bytes(resolve(path), bytes);
}

void FakePlatform::printer_write(const std::uint8_t* data, std::size_t count) {
    // A broken printer drops bytes, so printer holds only what came before printer_broken was set.
    if (printer_broken) return;
    printer.append(reinterpret_cast<const char*>(data), count);
}

bool FakePlatform::key_waiting() {
    // The count rises before the check, so a key scripted for poll 1 is seen on the first call,
    // and it stays waiting on later polls until read_key takes it.
    ++key_polls;
    for (const ScriptedKey& k : scripted_keys_)
        if (k.poll <= key_polls) return true;
    return false;
}

int FakePlatform::read_key() {
    // Takes the first-scripted key whose poll is reached, not the one with the lowest poll;
    // returns -1 when none is due, without counting a poll.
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
    std::string refusal;
    const bool readable = common::posix::file_readable(resolve(path), refusal);
    refused_.tell(*this, path, resolve(path), refusal);
    return readable;
}

namespace {

/// A file whose reads fail from one offset on, as a failing disk would.
class FailingFile final : public common::BinaryFile {
public:
    FailingFile(std::unique_ptr<common::BinaryFile> file, std::int64_t fails_at)
        : file_(std::move(file)), fails_at_(fails_at) {}
    std::int64_t size() override { return file_->size(); }
    bool streamed() override { return file_->streamed(); }
    std::string error() override { return "Input/output error"; }
    std::int64_t read_at(std::int64_t offset, void* buffer, std::size_t count) override {
        // A read fails whole when any byte would reach fails_at: with fails_at 100, a 10-byte read
        // at 90 succeeds, one at 91 fails.
        if (offset + static_cast<std::int64_t>(count) > fails_at_) return -1;
        return file_->read_at(offset, buffer, count);
    }

private:
    std::unique_ptr<common::BinaryFile> file_;
    std::int64_t fails_at_;
};

}  // namespace

std::unique_ptr<common::BinaryFile> FakePlatform::open_input(const std::string& path, std::string& reason) {
    paths_asked.push_back(path);
    std::unique_ptr<common::BinaryFile> file;
    if (path == "-") {
        // Standard input is a file read through the streamed source, as a
        // pipe is on the real machine.
        std::string name = input_directory_.file("stdin");
        // Standard input is rewritten on each open of "-", so a test may change it between opens;
        // a failed open() leaves file null without setting reason.
        write_bytes(name, standard_input);
        int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) file = common::posix::streamed_file(fd, true);
    } else {
        file = common::posix::open_input(resolve(path), reason);
    }
    // Looked up by the name as given, not resolved, and only a file that opened is wrapped.
    auto failing = read_fails_at.find(path);
    if (file && failing != read_fails_at.end()) file = std::make_unique<FailingFile>(std::move(file), failing->second);
    return file;
}

std::unique_ptr<common::BinaryFile> FakePlatform::open_binary(const std::string& path) {
    paths_asked.push_back(path);
    std::string refusal;
    std::unique_ptr<common::BinaryFile> file = common::posix::open_binary(resolve(path), refusal);
    refused_.tell(*this, path, resolve(path), refusal);
    return file;
}

std::unique_ptr<common::OutputFile> FakePlatform::create_file(const std::string& path) {
    paths_asked.push_back(path);
    return common::posix::create_file(resolve(path));
}

void FakePlatform::report(std::string_view text) {
    reports.append(text);
    reports += '\n';
}

std::unique_ptr<common::OutputFile> FakePlatform::create_unique_file(const std::string& name_start, std::string& path,
                                                                     std::string& reason) {
    paths_asked.push_back(name_start);
    // Matched on the unresolved directory part: "out/x" is refused when "out/" is listed, a bare
    // name when "" is.
    auto refused = unwritable_directories.find(directory_of(name_start));
    if (refused != unwritable_directories.end()) {
        reason = refused->second;
        return nullptr;
    }
    const std::string resolved = resolve(name_start);
    std::string made;
    std::unique_ptr<common::OutputFile> file = common::posix::create_unique_file(resolved, made, reason);
    if (!file) return nullptr;
    // made begins with resolved; swapping that prefix for name_start gives the program's own form,
    // e.g. resolved ".../job" made ".../jobAb12" with name_start "job" yields "jobAb12".
    path = name_start + made.substr(resolved.size());
    file_actions.push_back("create " + path);
    // The hook runs once the file exists but before the caller gets it.
    if (after_unique_file_created) after_unique_file_created(path);
    return std::make_unique<LoggedOutputFile>(*this, std::move(file), path);
}

bool FakePlatform::create_directories(const std::string& path) {
    paths_asked.push_back(path);
    // Logged before the refusal check, so refused attempts also appear; "out" and "out/" both
    // match the key "out/".
    file_actions.push_back("mkdir " + path);
    const std::string as_prefix = path.empty() || path.back() == '/' ? path : path + "/";
    if (unwritable_directories.count(as_prefix)) return false;
    return common::posix::create_directories(resolve(path));
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to, std::string& reason) {
    paths_asked.push_back(from);
    paths_asked.push_back(to);
    file_actions.push_back("rename " + from + " " + to);
    return common::posix::rename_file(resolve(from), resolve(to), reason);
}

bool FakePlatform::remove_file(const std::string& path) {
    paths_asked.push_back(path);
    file_actions.push_back("remove " + path);
    return common::posix::remove_file(resolve(path));
}

std::unique_ptr<std::uint8_t[]> FakePlatform::allocate(std::size_t count) {
    // The default limit, the largest size_t, never refuses; blocks are zero-filled.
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
    // finished_status keeps the program's status, but a broken printer turns the returned one into
    // common::failure_status.
    return printer_broken ? common::failure_status : status;
}

}  // namespace testing_support
