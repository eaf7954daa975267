// Running a built program as a process, the way a user runs it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// What one run of a program left behind.
struct ProgramOutcome {
    int status = -1;              ///< exit status 0..255; -1 when it did not end by exit
    std::string console;          ///< standard output and error, in the order written
    std::string printer;          ///< the bytes of the file PRN names; "" when none or a FIFO
    bool printer_opened = false;  ///< whether that file exists after the run
    std::string standard_output;  ///< standard output alone, when asked for apart
};

/// How a run's standard streams are set up.
struct ProgramStreams {
    /// What standard input is opened from (a file, or a FIFO someone writes).
    std::string input = "/dev/null";
    /// Standard output goes to standard_output alone, not to the console.
    bool output_apart = false;
};

/// A program's argv and environment, made before fork() so that the child
/// only calls what is safe there.
class ProgramLaunch {
public:
    /// program with args after it (args exclude the program itself); the
    /// environment is this process's with PRN set to prn, or without PRN
    /// when there is no prn.
    ProgramLaunch(const std::string& program, const std::string& folder, const std::vector<std::string>& args,
                  const std::optional<std::string>& prn);

    /// In the child after fork(): changes to the folder and becomes the
    /// program. Exits 126 when the folder cannot be entered, 127 when the
    /// program cannot be started.
    [[noreturn]] void exec() const;

private:
    std::string folder_;
    std::vector<std::string> argv_strings_;
    std::vector<std::string> environment_strings_;
    std::vector<char*> argv_;
    std::vector<char*> environment_;
};

/// Waits for a child this test started, calling while_waiting every 10 ms.
/// After a minute it kills the child (by its own id) and fails the test.
/// Returns the exit status 0..255, or -1 when the child did not end by exit.
int wait_for_exit(pid_t pid, const std::function<void()>& while_waiting = {});

/*
 * Runs program with args in folder, standard input from /dev/null and PRN
 * set as ProgramLaunch says. A relative prn is taken from folder; a prn
 * that starts with '|' names a command, so printer stays "" and
 * printer_opened false, as they do without PRN (the program then names its
 * own file, which the caller reads itself).
 */
ProgramOutcome run_program(const std::string& program, const std::string& folder,
                           const std::vector<std::string>& args, const std::optional<std::string>& prn,
                           const ProgramStreams& streams = {});

}  // namespace testing_support
