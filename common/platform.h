// The machine as the three printing programs see it.
//
// Everything that reaches outside the program -- the printer, the keyboard,
// the console, files, the environment, the program's own location -- goes
// through one Platform. The real one (posix_platform.cpp) talks to Linux; the
// tests use an in-memory double that captures the printer stream, plays back
// scripted keys and logs every path it is asked about.
//
// No Platform call ends the process. Stages return small codes upwards and the
// program's main() hands the final status to Platform::finish(), which writes
// out the printer stream and reports printer faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace common {

/// Exit status of every failure, of the usage text and of a stop by Esc.
inline constexpr int failure_status = 255;
/// Exit status of a job that ran to its end.
inline constexpr int success_status = 0;
/// Key code of Esc, which stops a job between print lines.
inline constexpr int esc_key = 27;
/// What read_key() gives for a key that sends an escape sequence (an arrow,
/// a function key): a code of no character, so it never passes for Esc.
inline constexpr int sequence_key = 0x100;

/// Separator between the directories of PATH. The programs' directory
/// search takes entries up to the next separator.
inline constexpr char path_list_separator = ':';
/// Separator between a directory and a name. A font directory prefix is
/// either empty or ends with it.
inline constexpr char directory_separator = '/';

/// A text file opened in text mode: CR LF reads as LF, a lone CR stays CR,
/// and a byte 0x1A ends the text as if the file ended there.
///
/// Positions are byte offsets in the file. tell() after any mix of get() and
/// unget() returns the offset of the next byte that get() would deliver, and
/// seek() to a told position makes get() deliver the same bytes again. A read
/// error ends the text like the end of the file.
class TextStream {
public:
    virtual ~TextStream() = default;
    /// Next byte (0..255), or -1 at the end of the text.
    virtual int get() = 0;
    /// Pushes back the byte that get() just delivered (one byte of push-back).
    virtual void unget(int byte) = 0;
    /// Position of the next byte to be delivered.
    virtual std::int64_t tell() = 0;
    /// Returns to a position that tell() gave. False if the stream failed.
    virtual bool seek(std::int64_t position) = 0;
};

/// A file opened for reading without translation, read at given offsets.
class BinaryFile {
public:
    virtual ~BinaryFile() = default;
    /// Length of the file in bytes.
    virtual std::int64_t size() = 0;
    /// Reads up to count bytes at offset; returns the number read (0 at or
    /// past the end, -1 on a read error).
    virtual std::int64_t read_at(std::int64_t offset, void* buffer, std::size_t count) = 0;
};

/// A file opened for writing without translation ("wb": created or emptied).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    /// Writes count bytes; false once any write has failed.
    virtual bool write(const void* data, std::size_t count) = 0;
    /// Writes out what is buffered and has the disk hold every byte written
    /// so far (fsync); false if any write or the sync failed.
    virtual bool sync() = 0;
    /// Writes out what is buffered and closes the file; false if any write,
    /// the flush or the close failed (a full disk shows here at the latest).
    virtual bool close() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Printer -------------------------------------------------------
    /// Sends bytes to the printer. The destination is opened with the first
    /// byte; bytes are buffered and written out by finish(). After a printer
    /// fault further bytes are dropped and finish() reports the fault.
    virtual void printer_write(const std::uint8_t* data, std::size_t count) = 0;
    /// True once the printer destination could not be opened or written.
    /// Page loops may stop early on it; finish() reports it either way.
    virtual bool printer_failed() = 0;

    // --- Keyboard ------------------------------------------------------
    /// True when a key is waiting. Never when standard input is no
    /// terminal, nor while the job runs in the terminal's background.
    virtual bool key_waiting() = 0;
    /// Reads the waiting key without echo: its character code, or
    /// sequence_key for a whole escape sequence, which is read and dropped.
    virtual int read_key() = 0;

    // --- Console -------------------------------------------------------
    /// Writes a message to standard output exactly as given.
    virtual void console(std::string_view text) = 0;
    /// Writes one line to standard error: the program's name, ": ", text
    /// and a line end. For what the programs say beyond their own messages.
    virtual void report(std::string_view text) = 0;
    /// Shows text ("page 12") as the job's progress on standard error, in
    /// place of the progress shown before. Shown only while standard error
    /// is a terminal and the job is in its foreground; finish() erases it.
    virtual void show_progress(std::string_view text) = 0;
    /// Erases the progress; a non-empty last_line then stays in its place
    /// as a line of its own. Like the progress, only on a terminal.
    virtual void end_progress(std::string_view last_line) = 0;

    // --- Files ---------------------------------------------------------
    /// True when the file exists and can be read (the access test).
    virtual bool file_readable(const std::string& path) = 0;
    /// Opens a text file in text mode; null when it cannot be opened.
    virtual std::unique_ptr<TextStream> open_text(const std::string& path) = 0;
    /// Opens a file for binary reading; null when it cannot be opened.
    virtual std::unique_ptr<BinaryFile> open_binary(const std::string& path) = 0;
    /// Creates or empties a file for binary writing; null when it cannot.
    virtual std::unique_ptr<OutputFile> create_file(const std::string& path) = 0;
    /// Creates a new, empty file for binary writing whose name is name_start
    /// followed by six characters that no other file there has. It is made
    /// exclusively: never an existing file, never through a symbolic link.
    /// Its permissions are those of a file made with create_file. On success
    /// path holds its name; otherwise null, and reason says why.
    virtual std::unique_ptr<OutputFile> create_unique_file(const std::string& name_start, std::string& path,
                                                           std::string& reason) = 0;
    /// Creates a directory and any missing parents, each readable by the
    /// user alone; true when the directory is there afterwards.
    virtual bool create_directories(const std::string& path) = 0;
    /// Renames a file, replacing the target; false on failure, and reason
    /// then says why.
    virtual bool rename_file(const std::string& from, const std::string& to, std::string& reason) = 0;
    /// Removes a file; false on failure.
    virtual bool remove_file(const std::string& path) = 0;
    /// A zero-filled block of count bytes, or null when memory runs out.
    virtual std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) = 0;

    // --- Environment and program ---------------------------------------
    /// Value of an environment variable, or nothing when it is not set.
    virtual std::optional<std::string> environment(const char* name) = 0;
    /// Major version of the system services. 3 or more when the program's
    /// own path is known (program_path()); below 3 when it is not, in which
    /// case the programs search PATH for their fonts.
    virtual int system_major_version() = 0;
    /// Full path of the running program, directories separated by '/'.
    virtual std::string program_path() = 0;

    // --- End -----------------------------------------------------------
    /// Ends the job: writes out the printer stream and closes it (also after
    /// Esc and failures, so what was sent is not lost), erases the progress,
    /// restores the terminal, and returns the process's exit status: the
    /// given one, or failure_status when the printer could not be opened or
    /// written, after one line on standard error naming the destination and
    /// the reason.
    virtual int finish(int status) = 0;
};

}  // namespace common
