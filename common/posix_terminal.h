// The terminal on Linux: the keyboard the job polls for Esc, and the
// terminal settings it changes for that and must give back.
#pragma once

namespace common::posix {

/// How long the bytes that follow ESC in an escape sequence may take to
/// arrive, in milliseconds. An ESC followed by nothing for this long is the
/// Esc key itself.
inline constexpr int escape_sequence_wait_ms = 50;

/*
 * The keyboard on standard input. A job polls it only while it is in the
 * terminal's foreground: a job in the background (run with '&', or sent
 * there with Ctrl-Z and bg) neither reads keys nor changes the terminal's
 * settings, which would stop it with SIGTTOU.
 *
 * The first poll in the foreground turns off line editing and echo, so a
 * key is seen as soon as it is pressed and Esc does not show. The user's
 * settings come back at the end of the job, on every signal that ends it
 * (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, then raised again), and while
 * Ctrl-Z holds it stopped; after SIGCONT the job's settings are applied
 * again, when the job is in the foreground.
 */
class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard() { restore(); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    /// True when a key is waiting on a terminal whose foreground the job is in.
    bool key_waiting();
    /// Reads the waiting key: read_key_from(standard input).
    int read_key();
    /// Gives the terminal back its settings, when the job changed them.
    void restore();

private:
    bool checked_ = false;
    bool is_terminal_ = false;
};

/*
 * Reads one key from fd. A byte other than ESC is the key. An ESC that
 * nothing follows within escape_sequence_wait_ms, or that another ESC
 * follows, is Esc (27). Otherwise the ESC begins an escape sequence (an
 * arrow, a function key, Alt with a key): the sequence is read to its end
 * (ESC [ ... up to a final byte 0x40 to 0x7E, ESC O and one byte, or ESC and
 * one byte) and sequence_key returned. -1 when nothing can be read.
 */
int read_key_from(int fd);

/// True when the process is in the foreground of the terminal on fd.
bool in_foreground(int fd);

}  // namespace common::posix
