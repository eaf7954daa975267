// The machine as the three printing programs see it.
//
// Everything that reaches outside the program -- the printer, the keyboard,
// the console, files, the environment, the program's own location -- goes
// through one Platform; its files through the Files it holds. The real one (posix_platform.cpp) talks to Linux; the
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

/// First value of TextStream::get() that is not a byte: a character of the
/// text that has no GB2312 code, delivered whole as wide_character_base
/// plus its Unicode code point. Such a character takes a full-width cell.
inline constexpr int wide_character_base = 0x100;
/// The code point given for a byte sequence that is no character at all
/// (invalid UTF-8, a broken GBK pair): one past the last Unicode code point.
inline constexpr char32_t invalid_sequence = 0x110000;
/// A character of a Unicode text that takes one column (a half-width cell):
/// narrow_character_base plus its code point. Only text read as UTF-8 has
/// them; in GB2312, GBK and GB18030 text every character beyond ASCII takes
/// two columns.
inline constexpr int narrow_character_base = 0x200000;
/// A combining mark that takes no column and is drawn over the character
/// before it: combining_mark_base plus its code point (UTF-8 text only).
inline constexpr int combining_mark_base = 0x400000;

/// True for a get() value that is a whole character beyond the GB2312 codes
/// that takes a full-width cell.
constexpr bool is_wide_character(int unit) { return unit >= wide_character_base && unit < narrow_character_base; }
/// True for a get() value that is a character of one column.
constexpr bool is_narrow_character(int unit) { return unit >= narrow_character_base && unit < combining_mark_base; }
/// True for a get() value that is a combining mark.
constexpr bool is_combining_mark(int unit) { return unit >= combining_mark_base; }
/// True for a get() value that is a whole character rather than a byte:
/// wide, narrow or a combining mark.
constexpr bool is_character_unit(int unit) { return unit >= wide_character_base; }
/// The Unicode code point (or invalid_sequence) of a wide character.
constexpr char32_t wide_code(int unit) { return static_cast<char32_t>(unit - wide_character_base); }
/// The code point of any whole character: wide, narrow or combining mark.
constexpr char32_t unit_code(int unit) {
    if (unit >= combining_mark_base) return static_cast<char32_t>(unit - combining_mark_base);
    if (unit >= narrow_character_base) return static_cast<char32_t>(unit - narrow_character_base);
    return static_cast<char32_t>(unit - wide_character_base);
}

/// Appends a get() value to the text of an embedded command: a byte as
/// itself, a whole character as two bytes 0xFF, which match no command word
/// and no number and take the room its GBK form would.
inline void append_unit(std::string& text, int unit) {
    if (is_character_unit(unit))
        text.append("\xFF\xFF");
    else
        text.push_back(static_cast<char>(unit));
}

/// What an end-of-text byte 0x1A left unprinted.
struct UnprintedText {
    std::int64_t line;   ///< the line of the text that holds the 0x1A (0: not known)
    std::int64_t bytes;  ///< the bytes after it
};

/// A text file opened in text mode: CR LF reads as LF, a lone CR stays CR,
/// and in GB2312 text a byte 0x1A ends the text as if the file ended there.
///
/// Whatever the file's encoding, the line readers see the text as GB2312
/// bytes: ASCII as itself, every character that has a GB2312 code as its
/// two bytes. A character without one comes whole, as a value from
/// wide_character_base on; in a text read as UTF-8, a character of one
/// column comes whole from narrow_character_base on, and a combining mark
/// from combining_mark_base on. A text read as GB2312 delivers its bytes as
/// they are.
///
/// Positions are offsets in that form. tell() after any mix of get() and
/// unget() returns the offset of the next byte that get() would deliver, and
/// seek() to a told position makes get() deliver the same bytes again. A read
/// error ends the text; read_error() then says why.
class TextStream {
public:
    virtual ~TextStream() = default;
    /// Next byte (0..255), a whole character (wide_character_base on), or -1
    /// at the end of the text.
    virtual int get() = 0;
    /// Pushes back the value that get() just delivered (one of push-back).
    virtual void unget(int byte) = 0;
    /// Position of the next byte to be delivered.
    virtual std::int64_t tell() = 0;
    /// Returns to a position that tell() gave. False if the stream failed.
    virtual bool seek(std::int64_t position) = 0;
    /// Line of the text (from 1) that holds the position tell() gives: one
    /// more than the line ends before it. 0 when it cannot be told.
    virtual std::int64_t line_number() = 0;
    /// Empty while the text reads well; after a read error, the reason. The
    /// text then ends early, and the job must not count as complete.
    virtual std::string read_error() = 0;
    /// The encoding the text is read in, as messages name it: "GB2312"
    /// when its bytes are delivered as they are (so far, for a streamed
    /// text not yet judged), else "UTF-8", "GBK" or "GB18030".
    virtual std::string read_as() = 0;
    /// When a byte 0x1A ended a GB2312 text that goes on after it: where,
    /// and how much was not printed. Nothing otherwise, and nothing when
    /// only more 0x1A bytes follow it (the padding of old DOS files).
    virtual std::optional<UnprintedText> unprinted_after_end() = 0;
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
    /// True for a source read once from start to end (standard input, a
    /// pipe, a FIFO): it keeps only the bytes near the last read, its size
    /// is unknown (-1), and reading far behind them fails.
    virtual bool streamed() { return false; }
    /// True when the bytes are a decoded text in the readers' form, where a
    /// byte 0x80, 0x81 or 0x82 begins a whole character (decoded_text.h).
    virtual bool decoded() { return false; }
    /// For a decoded() text: the encoding it was decoded from, as messages
    /// name it ("UTF-8").
    virtual std::string decoded_from() { return {}; }
    /// Why the last read failed, in the system's words; empty if none did.
    virtual std::string error() { return {}; }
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

/// The files of the machine: the text to print, the fonts, the files the
/// programs make. The real side is shared by every platform on Linux
/// (posix_files.h); the test double serves files from a folder of its own
/// and logs every path it is asked about.
class Files {
public:
    virtual ~Files() = default;

    /// True when the path is a regular file that can be read. A path that
    /// names anything else (a FIFO, a device, a directory) is passed over,
    /// with one report that says so.
    virtual bool file_readable(const std::string& path) = 0;
    /// Opens the text to print for reading: "-" is standard input. A source
    /// that cannot seek (standard input, a pipe, a FIFO, a terminal) comes
    /// back streamed(). Null when it cannot be opened, with reason set to the
    /// system's words (a directory, no permission), or empty when there is
    /// no such file.
    virtual std::unique_ptr<BinaryFile> open_input(const std::string& path, std::string& reason) = 0;
    /// Opens a regular file for binary reading, without waiting; null when
    /// it cannot be opened. A path that names anything else (a FIFO, a
    /// device) is refused at once, with one report that says so.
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
    /// The file the printer stream goes to because the user chose no
    /// destination (PRN not set, or empty): "letter.prn". Empty when a
    /// destination was chosen, or where the stream's place is no one's
    /// choice (a print filter). Only then does a job say where its stream
    /// went.
    virtual std::string default_printer_file() { return ""; }

    // --- Keyboard ------------------------------------------------------
    /// True when a key is waiting. Never when standard input is no
    /// terminal, nor while the job runs in the terminal's background.
    virtual bool key_waiting() = 0;
    /// Reads the waiting key without echo: its character code, or
    /// sequence_key for a whole escape sequence, which is read and dropped.
    virtual int read_key() = 0;

    // --- Console -------------------------------------------------------
    /// Writes one of the program's messages exactly as given: to standard
    /// output, or to standard error when the printer stream goes to
    /// standard output (PRN=-).
    virtual void console(std::string_view text) = 0;
    /// Writes one line to standard error: the program's name, ": ", text
    /// and a line end. For what the programs say beyond their own messages.
    virtual void report(std::string_view text) = 0;
    /// Writes the answer to --help or --version: to standard output, even
    /// where console() would write to standard error (PRN=-), as no printer
    /// stream follows it.
    virtual void answer(std::string_view text) { console(text); }
    /// Shows text ("page 12") as the job's progress on standard error, in
    /// place of the progress shown before. Shown only while standard error
    /// is a terminal and the job is in its foreground; finish() erases it.
    virtual void show_progress(std::string_view text) = 0;
    /// Erases the progress; a non-empty last_line then stays in its place
    /// as a line of its own. Like the progress, only on a terminal.
    virtual void end_progress(std::string_view last_line) = 0;

    // --- Files and memory ----------------------------------------------
    /// The files of the machine.
    virtual Files& files() = 0;
    /// A zero-filled block of count bytes, or null when memory runs out.
    virtual std::unique_ptr<std::uint8_t[]> allocate(std::size_t count) = 0;

    // --- Environment and program ---------------------------------------
    /// Value of an environment variable, or nothing when it is not set.
    virtual std::optional<std::string> environment(const char* name) = 0;
    /// Full path of the running program, directories separated by '/'.
    /// Nothing when the system cannot tell it; the programs then search
    /// PATH for their fonts.
    virtual std::optional<std::string> program_path() = 0;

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
