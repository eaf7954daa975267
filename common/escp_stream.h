// Following an ESC/P printer stream as the printer reads it.
//
// A printer stream stopped at an arbitrary byte leaves the printer in the
// middle of something: a bit-image command still owed its column bytes, a
// command owed its parameters, a line not ended, a page not ejected. The next
// job's bytes would then be taken as that command's data. EscpStream follows
// the bytes that actually went to the printer and says what must follow them
// to leave the printer ready: the rest of the command in flight, with blank
// columns for a bit image, then a carriage return, a form feed when the page
// has been used, and a printer reset.
//
// Nothing here allocates or locks, and completion() is plain arithmetic, so a
// signal handler may ask for the ending of a stream that the job was writing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// The printer bytes the tracker acts on, each with its meaning.
inline constexpr std::uint8_t escp_escape = 0x1B;           ///< ESC: starts a command
inline constexpr std::uint8_t escp_carriage_return = 0x0D;  ///< CR: head to the left edge, prints the line
inline constexpr std::uint8_t escp_line_feed = 0x0A;        ///< LF: paper up by the line spacing
inline constexpr std::uint8_t escp_vertical_tab = 0x0B;     ///< VT: paper to the next vertical tab
inline constexpr std::uint8_t escp_form_feed = 0x0C;        ///< FF: paper to the next top of form
inline constexpr std::uint8_t escp_reset = '@';             ///< ESC @: the printer's settings back to power-on; top of form here
inline constexpr std::uint8_t escp_form_length = 'C';       ///< ESC C n: form length n lines; ESC C NUL n: n inches; top of form here
inline constexpr std::uint8_t escp_line_spacing = '3';      ///< ESC 3 n: line spacing n/180 (24-pin) or n/216 inch (9-pin)
inline constexpr std::uint8_t escp_paper_feed = 'J';        ///< ESC J n: paper up by n/180 or n/216 inch at once

/// The bytes that end a stream at the point reached and leave the printer
/// ready for the next job, in the order they are to be sent.
struct EscpCompletion {
    /// The parameter bytes still owed to the command in flight (the rest of a
    /// bit-image header, the n of ESC 3 n, the code after a lone ESC).
    std::uint8_t parameters[4] = {};
    int parameter_count = 0;
    /// Bytes of 0x00 still owed to a bit image or other data block: blank
    /// columns, which print nothing.
    std::int64_t zero_bytes = 0;
    /// CR, FF when the page was used, then ESC @.
    std::uint8_t ending[4] = {};
    int ending_count = 0;
};

/*
 * Follows a printer stream of ESC/P commands byte by byte: which command is
 * in flight and how many bytes it is still owed, and whether the page under
 * the head has been used (paper moved or dots printed since the top of form).
 *
 * Every command is known by its shape, the same way the preview reads it:
 * ESC * m n1 n2, ESC K/L/Y/Z n1 n2 and ESC ^ m n1 n2 with their column bytes,
 * ESC ( c nL nH with its data, the commands with a fixed number of parameter
 * bytes, the tab-stop lists ended by NUL, and ESC C n / ESC C NUL n. A command
 * this tracker does not know takes no parameters.
 *
 * The stream is taken to begin at a top of form with nothing owed: where a
 * stream that was itself completed left the printer.
 */
class EscpStream {
public:
    /// Follows count more bytes of the stream.
    void feed(const std::uint8_t* data, std::size_t count);

    /// Follows bytes up to and including the next form feed that is a
    /// command (not a byte of a bit image or parameter). Returns how many
    /// were taken: count when no form feed comes; form_feed tells which.
    std::size_t feed_to_form_feed(const std::uint8_t* data, std::size_t count, bool& form_feed);

    /// True once any byte was followed.
    bool started() const { return started_; }
    /// True when the next byte begins a new command.
    bool between_commands() const { return phase_ == Phase::ground; }
    /// True when the paper has moved or something was printed since the last
    /// top of form (form feed, ESC @, ESC C) or the start of the stream.
    bool page_used() const { return page_used_; }

    /*
     * What ends the stream here: the bytes owed to the command in flight
     * (bit-image columns as 0x00, a lone ESC completed as ESC 3 0, an
     * unfinished ESC C as a form length of 11 inches, other parameters as
     * 0), then a carriage return and a form feed when the page has been
     * used, and last a reset (ESC @). Nothing at all when the stream is
     * empty.
     */
    EscpCompletion completion() const;

private:
    enum class Phase {
        ground,      ///< between commands
        escape,      ///< after ESC, the command byte comes next
        parameters,  ///< parameter bytes of the command come next
        data,        ///< data bytes of a bit image or ESC ( come next
        nul_list,    ///< a list ended by NUL comes next
    };

    void take_byte(std::uint8_t byte);
    void begin_command(std::uint8_t code);
    void end_parameters();

    Phase phase_ = Phase::ground;
    std::uint8_t code_ = 0;           ///< the command byte after ESC
    std::uint8_t parameters_[4] = {};  ///< the parameter bytes read so far
    int parameters_read_ = 0;
    int parameters_needed_ = 0;
    std::int64_t data_left_ = 0;      ///< data bytes still to come
    int nul_list_left_ = 0;           ///< bytes of a NUL-ended list still allowed
    bool started_ = false;
    bool page_used_ = false;
};

}  // namespace common
