// A CUPS job run through the job code of morvin24, morvin9 or hzout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace morvintext {

/// The job code of a program: its run().
using ProgramRun = int (*)(common::Platform& platform, const std::vector<std::string>& args);

/// The job code of the program named in the program table; null for any
/// other name.
ProgramRun program_run(std::string_view program);

/// Reads the copies argument of a filter: a whole number from 1 to 9999
/// (the most CUPS lets a job ask for). False for anything else.
bool read_copies(std::string_view text, int& copies);

/*
 * Prints copies copies of the job that args describes (the program's
 * command line, args.back() the text file, "-" for standard input): the
 * program's job runs once per copy, so every copy is the stream a direct
 * run prints. Text from standard input, which can be read only once, is
 * first kept in a temporary file (in TMPDIR, else /tmp) for the copies
 * after the first, and removed at the end. after_each_copy runs when the
 * job of a copy has ended. Returns the status of the first copy that failed,
 * or 0.
 */
int print_copies(common::Platform& platform, std::vector<std::string> args, int copies,
                 const std::function<void()>& after_each_copy = {});

}  // namespace morvintext
