// Where the printer byte stream goes on Linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "escp_stream.h"

namespace common {

/// The value of PRN that sends the printer stream to standard output.
inline constexpr const char* standard_output_printer = "-";

/// Name of the file that takes the printer stream when PRN is not set: the
/// text file's name without its directory, its extension replaced by ".prn"
/// ("letter.txt" gives "letter.prn", "notes" gives "notes.prn"), in the
/// current directory. Text from standard input ("-") gives "stdin.prn".
std::string default_printer_name(const std::string& text_file);

/// The printer destination, chosen from the value of PRN:
///   - "|command": the stream is piped into the command, run by /bin/sh
///     (a raw print queue: PRN='|lp -d NAME -o raw');
///   - "-": standard output (which must not be a terminal), for pipes and
///     print filters;
///   - any other non-empty value: a path, a device such as /dev/usb/lp0 or a
///     file, created or truncated;
///   - empty: default_printer_name(text_file).
/// Nothing is opened before the first write, so a job that sends nothing
/// creates nothing. A path that is the text file itself is refused rather
/// than overwritten. After the first fault further bytes are dropped.
///
/// SIGPIPE is ignored from the first write on, whatever the destination: a
/// command or a FIFO reader that goes away is a printer fault ("Broken
/// pipe") like any other, not the end of the program. A FIFO that nobody
/// reads yet is waited for, after on_wait has been told its name.
///
/// From the first byte to the close, SIGTERM, SIGINT and SIGHUP leave the
/// printer ready before they end the job (printer_stop.h): the sink follows
/// every byte that the destination took, and nothing else, as the bytes to
/// complete.
class PrinterSink {
public:
    /// Called with the destination before the wait for a FIFO's reader.
    using WaitNotice = std::function<void(const std::string& destination)>;

    PrinterSink(std::string prn, std::string text_file, WaitNotice on_wait = {});
    ~PrinterSink();
    PrinterSink(const PrinterSink&) = delete;
    PrinterSink& operator=(const PrinterSink&) = delete;

    /// Sends bytes to the destination, opening it first if need be.
    void write(const std::uint8_t* data, std::size_t count);
    /// True once the destination could not be opened or written.
    bool failed() const { return !error_.empty(); }
    /// Closes the destination (waits for a pipe's command). False when any
    /// fault happened; error() then says what and where.
    bool close();
    /// One line naming the destination and the reason, or empty.
    const std::string& error() const { return error_; }
    /// The destination as the user would name it.
    const std::string& destination() const { return destination_; }
    /// The system's error number of the first fault (EPIPE: the reader went
    /// away), or 0.
    int error_number() const { return error_number_; }
    /// The bytes that the destination has taken, as a printer reads them.
    const EscpStream& sent() const { return sent_; }

private:
    bool open();
    void fail(const std::string& reason, int error_number = 0);

    std::string destination_;
    std::string text_file_;
    bool is_pipe_ = false;
    bool is_stdout_ = false;
    bool opened_ = false;
    int fd_ = -1;
    std::FILE* pipe_ = nullptr;
    std::string error_;
    int error_number_ = 0;
    WaitNotice on_wait_;
    EscpStream sent_;
};

}  // namespace common
