// An in-memory stand-in for the machine, for tests of whole jobs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform.h"
#include "temp_dir.h"

namespace testing_support {

/// Captures the printer stream and the console, plays back scripted keys,
/// and serves files from a temporary folder that stands for the current
/// directory (relative paths are taken from it). Every path the program asks
/// about is logged in paths_asked, in order.
class FakePlatform : public common::Platform {
public:
    FakePlatform();

    // What the program did.
    std::string printer;            ///< every printer byte, in order
    std::string console_text;       ///< everything written to the console
    std::string notices;            ///< every notice line, each ending with '\n'
    std::vector<std::string> paths_asked;
    int finished_status = -1;       ///< the status given to finish(), or -1
    int key_polls = 0;              ///< how often key_waiting() was called

    // What the machine is like.
    TempDir current_directory;      ///< stands for the current directory
    std::map<std::string, std::string> environment_values;
    int major_version = 3;
    std::string program = "/opt/morvin/bin/program";
    bool printer_broken = false;    ///< the printer fails from its first byte
    std::size_t memory_limit = static_cast<std::size_t>(-1);  ///< largest block allocate() gives
    std::string standard_input;     ///< what "-" reads, as a streamed source
    /// Files (as the program names them) whose reads fail from this offset
    /// on, with "Input/output error".
    std::map<std::string, std::int64_t> read_fails_at;

    /// Makes key be waiting from the poll-th call of key_waiting() on
    /// (1 = the first poll).
    void press_key_at_poll(int poll, int key) { scripted_keys_.push_back({poll, key}); }

    /// Writes a file into the current directory (or at an absolute path).
    void write_file(const std::string& path, const std::string& bytes);
    /// The full path that a path the program uses stands for.
    std::string resolve(const std::string& path) const;

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override { return printer_broken; }
    bool key_waiting() override;
    int read_key() override;
    void console(std::string_view text) override { console_text.append(text); }
    void notice(std::string_view line) override;
    bool file_readable(const std::string& path) override;
    std::unique_ptr<common::BinaryFile> open_input(const std::string& path, std::string& reason) override;
    std::unique_ptr<common::BinaryFile> open_binary(const std::string& path) override;
    std::unique_ptr<common::OutputFile> create_file(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool remove_file(const std::string& path) override;
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    int system_major_version() override { return major_version; }
    std::string program_path() override { return program; }
    int finish(int status) override;

private:
    struct ScriptedKey {
        int poll;
        int key;
    };
    std::vector<ScriptedKey> scripted_keys_;
    TempDir input_directory_;  // holds what standard input reads
};

}  // namespace testing_support
