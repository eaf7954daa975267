// An in-memory stand-in for the machine, for tests of whole jobs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform.h"
#include "posix_files.h"
#include "temp_dir.h"

namespace testing_support {

/// Captures the printer stream and the console, plays back scripted keys,
/// and, as its own Files, serves files from a temporary folder that stands for the current
/// directory (relative paths are taken from it). Every path the program asks
/// about is logged in paths_asked, in order.
class FakePlatform : public common::Platform, public common::Files {
public:
    FakePlatform();

    // What the program did.
    std::string printer;            ///< every printer byte, in order
    std::string console_text;       ///< everything written to the console
    std::vector<std::string> paths_asked;
    std::string reports;            ///< every report() line, each ending in '\n'
    std::vector<std::string> progress_shown;  ///< every show_progress() text, in order
    std::vector<std::string> progress_ended;  ///< every end_progress() text, in order
    /// What was done to files that are written, in order: "create P" (by
    /// create_unique_file), "sync P" and "close P" (of such a file),
    /// "rename P Q", "remove P", "mkdir P".
    std::vector<std::string> file_actions;
    int finished_status = -1;       ///< the status given to finish(), or -1
    int key_polls = 0;              ///< how often key_waiting() was called

    // What the machine is like.
    TempDir current_directory;      ///< stands for the current directory
    std::map<std::string, std::string> environment_values;
    /// The program's own path; nothing stands for a system that cannot tell it.
    std::optional<std::string> program = "/opt/morvin/bin/program";
    bool printer_broken = false;    ///< the printer fails from its first byte
    /// What default_printer_file() gives: empty, as when PRN is set.
    std::string default_printer;
    std::size_t memory_limit = static_cast<std::size_t>(-1);  ///< largest block allocate() gives
    std::string standard_input;     ///< what "-" reads, as a streamed source
    /// Files (as the program names them) whose reads fail from this offset
    /// on, with "Input/output error".
    std::map<std::string, std::int64_t> read_fails_at;
    /// Directories (as the program names them: "" or ending in '/') where
    /// no file can be created, with the reason given; create_directories()
    /// fails for them too.
    std::map<std::string, std::string> unwritable_directories;
    bool disk_full = false;         ///< writes to files from create_unique_file() fail
    bool sync_fails = false;        ///< their OutputFile::sync() fails
    /// Called once a unique file has been created (its path as the program
    /// names it), to play another process that acts meanwhile.
    std::function<void(const std::string& path)> after_unique_file_created;

    /// Makes key be waiting from the poll-th call of key_waiting() on
    /// (1 = the first poll).
    void press_key_at_poll(int poll, int key) { scripted_keys_.push_back({poll, key}); }

    /// Writes a file into the current directory (or at an absolute path).
    void write_file(const std::string& path, const std::string& bytes);
    /// The full path that a path the program uses stands for.
    std::string resolve(const std::string& path) const;

    void printer_write(const std::uint8_t* data, std::size_t count) override;
    bool printer_failed() override { return printer_broken; }
    std::string default_printer_file() override { return default_printer; }
    bool key_waiting() override;
    int read_key() override;
    void console(std::string_view text) override { console_text.append(text); }
    void report(std::string_view text) override;
    void show_progress(std::string_view text) override { progress_shown.emplace_back(text); }
    void end_progress(std::string_view last_line) override { progress_ended.emplace_back(last_line); }
    common::Files& files() override { return *this; }
    bool file_readable(const std::string& path) override;
    std::unique_ptr<common::BinaryFile> open_input(const std::string& path, std::string& reason) override;
    std::unique_ptr<common::BinaryFile> open_binary(const std::string& path) override;
    std::unique_ptr<common::OutputFile> create_file(const std::string& path) override;
    std::unique_ptr<common::OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                                           std::string& reason) override;
    bool create_directories(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to, std::string& reason) override;
    bool remove_file(const std::string& path) override;
    std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) override;
    std::optional<std::string> environment(const char* name) override;
    std::optional<std::string> program_path() override { return program; }
    int finish(int status) override;

private:
    struct ScriptedKey {
        int poll;
        int key;
    };
    std::vector<ScriptedKey> scripted_keys_;
    TempDir input_directory_;  // holds what standard input reads
    common::posix::RefusedFiles refused_;
};

}  // namespace testing_support
