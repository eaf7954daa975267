// A built program run as a job on a pseudo-terminal, the way an interactive
// shell runs it: in the terminal's foreground, or in its background ('&').
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

#include "run_program.h"

namespace testing_support {

/*
 * A small job-control shell in a process of its own leads a session on a
 * new pseudo-terminal; the program runs as its child in a process group of
 * its own, in the foreground or the background of that terminal, with the
 * terminal as standard input, output and error. The shell reports each
 * change of the program's state (stopped, continued, ended) as a waitpid
 * status. Core dumps are off for the program. What is left of the job is
 * killed when the TerminalJob goes.
 */
class TerminalJob {
public:
    enum class Place { foreground, background };

    TerminalJob(const ProgramLaunch& launch, Place place);
    ~TerminalJob();
    TerminalJob(const TerminalJob&) = delete;
    TerminalJob& operator=(const TerminalJob&) = delete;

    /// The program's process id (signals go there).
    pid_t pid() const { return program_; }
    /// The terminal's settings now.
    struct termios settings() const;
    /// Waits up to a minute until the terminal's settings pass test.
    bool wait_for_settings(const std::function<bool(const struct termios&)>& test);
    /// Types bytes on the terminal's keyboard.
    void type(std::string_view keys);
    /// The program's next change of state as a waitpid status, or -1 when
    /// none comes within timeout_ms. Runs while_waiting between looks.
    int next_change(int timeout_ms = 60000, const std::function<void()>& while_waiting = {});
    /// Everything the program wrote to the terminal so far.
    const std::string& output();

private:
    void drain();

    int master_ = -1;
    int slave_ = -1;
    int reports_ = -1;  // read end of the shell's reports
    pid_t shell_ = -1;
    pid_t program_ = -1;
    bool ended_ = false;
    std::string output_;
};

/// True when the terminal edits lines and echoes, as a shell leaves it.
bool is_users_setting(const struct termios& t);

}  // namespace testing_support
