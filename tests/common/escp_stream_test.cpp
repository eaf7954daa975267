// The ending of a printer stream stopped at any byte.
#include "escp_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_compare.h"
#include "stream_completion.h"

namespace {

using testing_support::bytes;

std::string ending_of(const std::string& stream) { return testing_support::completion_bytes(stream); }

const std::string reset = bytes({0x1B, '@'});
const std::string eject = bytes({0x0D, 0x0C}) + reset;

TEST(EscpStream, CompletesTheCommandInFlightThenEjectsAndResets) {
    struct Case {
        const char* name;
        std::string stream;
        std::string ending;
    } cases[] = {
        // Nothing sent, nothing owed.
        {"empty stream", "", ""},
        {"only settings, at the top of form", bytes({0x1B, '3', 24}), reset},
        {"after a form feed", bytes({0x1B, '3', 24, 0x0D, 0x0A, 0x0C, 0x1B, '3', 36}), reset},
        {"after the filter's own start", bytes({0x1B, '@', 0x1B, 'C', 66}), reset},
        // Paper moved or dots printed: the page is ejected.
        {"after a line feed", bytes({0x0D, 0x0A}), eject},
        {"after a whole bit image", bytes({0x1B, '*', 39, 1, 0, 0x80, 0, 0}), eject},
        {"after ESC J", bytes({0x1B, 'J', 5}), eject},
        {"ESC J 0 moves nothing", bytes({0x1B, 'J', 0}), reset},
        // Column bytes owed: blank columns, three bytes a column at 24 dots.
        {"24-dot image, 2 of 6 bytes", bytes({0x1B, '*', 39, 2, 0, 0xFF, 0xFF}), bytes({0, 0, 0, 0}) + eject},
        {"24-dot image, header only", bytes({0x1B, '*', 33, 0, 1}), std::string(768, '\0') + eject},
        {"8-dot image, ESC *", bytes({0x0C, 0x1B, '*', 1, 3, 0, 7}), bytes({0, 0}) + eject},
        {"8-dot image, ESC L", bytes({0x1B, 'L', 4, 0, 1}), bytes({0, 0, 0}) + eject},
        {"9-dot image, ESC ^", bytes({0x1B, '^', 0, 1, 0, 9}), bytes({0}) + eject},
        // Header bytes owed: the column count completed as 0 (or its low byte kept).
        {"ESC * without m", bytes({0x1B, '*'}), bytes({0, 0, 0}) + reset},
        {"ESC * m", bytes({0x1B, '*', 39}), bytes({0, 0}) + reset},
        {"ESC * m n1", bytes({0x1B, '*', 39, 2}), bytes({0}) + std::string(6, '\0') + reset},
        {"ESC L n1 after a line", bytes({0x0A, 0x1B, 'L', 3}), bytes({0}) + std::string(3, '\0') + eject},
        // Other commands owed their parameters: nothing that moves the paper.
        {"lone ESC", bytes({0x1B}), bytes({'3', 0}) + reset},
        {"lone ESC after a line", bytes({0x0A, 0x1B}), bytes({'3', 0}) + eject},
        {"ESC 3", bytes({0x0A, 0x1B, '3'}), bytes({0}) + eject},
        {"ESC A", bytes({0x1B, 'A'}), bytes({0}) + reset},
        {"ESC J", bytes({0x1B, 'J'}), bytes({0}) + reset},
        {"ESC C", bytes({0x1B, '@', 0x1B, 'C'}), bytes({0, 11}) + reset},
        {"ESC C NUL", bytes({0x1B, 'C', 0}), bytes({11}) + reset},
        {"ESC C after a line", bytes({0x0A, 0x1B, 'C'}), bytes({0, 11}) + reset},
        {"tab stops", bytes({0x0A, 0x1B, 'D', 8, 16}), bytes({0}) + eject},
        {"ESC ( with data", bytes({0x1B, '(', 'U', 3, 0, 1}), bytes({0, 0}) + reset},
        // A form feed inside image data is data; one after it is a command.
        {"0x0C as a column byte", bytes({0x0A, 0x0C, 0x1B, '*', 39, 1, 0, 0x0C}), bytes({0, 0}) + eject},
        {"form feed after the image", bytes({0x1B, '*', 39, 1, 0, 1, 2, 3, 0x0C}), reset},
    };
    for (const Case& c : cases) EXPECT_BYTES(c.ending, ending_of(c.stream)) << c.name;
}

// However the stream is cut into pieces, the tracker ends in the same place.
TEST(EscpStream, PiecesOfAnyLengthAreFollowedAlike) {
    std::string stream = bytes({0x1B, '@', 0x1B, 'C', 0, 11});
    for (int line = 0; line < 5; ++line) {
        stream += bytes({0x1B, '*', 39, 10, 0}) + std::string(29, '\x0C') + "\x0A";
        stream += bytes({0x1B, '3', 24, 0x0D, 0x0A});
    }
    stream += bytes({0x1B, '*', 39, 10, 0, 1, 2, 3, 4, 5, 6, 7});
    common::EscpStream whole;
    whole.feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    ASSERT_FALSE(whole.between_commands());
    ASSERT_EQ(whole.completion().zero_bytes, 23);
    for (std::size_t piece = 1; piece < 40; piece += 3) {
        common::EscpStream tracker;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            tracker.feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, std::min(piece, stream.size() - at));
        EXPECT_EQ(tracker.completion().zero_bytes, whole.completion().zero_bytes) << piece;
        EXPECT_EQ(tracker.page_used(), whole.page_used());
    }
}

TEST(EscpStream, FeedToFormFeedStopsAfterEachFormFeedCommand) {
    const std::string stream = bytes({0x0A, 0x0C, 0x1B, '*', 1, 2, 0, 0x0C, 0x0C, 0x0D, 0x0C, 0x1B, '3', 0x0C, 0x0A});
    common::EscpStream tracker;
    std::vector<std::size_t> stops;
    std::size_t at = 0;
    while (at < stream.size()) {
        bool form_feed = false;
        at += tracker.feed_to_form_feed(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, stream.size() - at,
                                        form_feed);
        if (form_feed) stops.push_back(at);
    }
    // The form feeds at offsets 1 and 10; not the column bytes 7 and 8, nor
    // the n of ESC 3 at 13.
    EXPECT_EQ(stops, (std::vector<std::size_t>{2, 11}));
    EXPECT_TRUE(tracker.page_used());
}

}  // namespace
