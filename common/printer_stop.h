// What a job does when SIGTERM, SIGINT or SIGHUP ends it: leave the printer
// ready for the next job, and leave no file of its own behind.
//
// CUPS cancels a job with SIGTERM; a user stops a program with Ctrl-C
// (SIGINT) or by closing its terminal (SIGHUP). Each can come in the middle of
// a bit-image command, which the printer would then complete with the next
// job's bytes. So the printer path follows the bytes that actually went out
// (EscpStream) and, on such a signal, sends what completes them: the rest of
// the command in flight as blank columns, a carriage return, a form feed
// when the page was used, and a reset. Then the files registered here are
// removed, and the job ends by the signal, as it would have without the
// handler (after whatever handler was there before, such as the terminal's).
// A second such signal while the printer takes the completion ends the job at
// once.
//
// Everything the handler calls is async-signal-safe. A signal that comes
// while printer bytes are being written (and the follower brought up to
// date) is held until that write is over.
#pragma once

#include <string>

#include "escp_stream.h"

namespace common::posix {

/// Installs the handlers for SIGTERM, SIGINT and SIGHUP, once. A signal that
/// the job was started with ignored stays ignored.
void catch_stop_signals();

/// Names the printer destination being written (its descriptor) and the
/// follower of the bytes that have gone to it; fd -1 when there is none
/// (before the first byte, after the end of the job).
void watch_printer(int fd, const EscpStream* sent);

/// Brackets each write of printer bytes and the follower's update: a stop
/// signal that comes between them waits for the end. end_printer_write()
/// ends the job there when one came.
void begin_printer_write();
void end_printer_write();
/// True when a stop signal came during the write under way: a write that
/// the signal interrupted is then not tried again.
bool stop_requested();

/// Registers a file that the job removes when a stop signal ends it (at most
/// a few at a time; paths longer than the system's limit are not kept).
void remove_on_stop(const std::string& path);
/// Forgets such a file (the job removed it, or keeps it).
void keep_on_stop(const std::string& path);

}  // namespace common::posix
