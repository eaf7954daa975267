#include "posix_terminal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform.h"

namespace {

/*
 * Keys as a terminal sends them, through a pipe: each case's bytes are
 * there at once, as a key's sequence arrives. What read_key_from() leaves
 * unread shows where it thought the key ended.
 */
TEST(ReadKey, EscAloneStopsEscapeSequencesDoNot) {
    struct Case {
        const char* name;
        std::string typed;
        int key;
        std::string left;
    } cases[] = {
        {"a letter", "ab", 'a', "b"},
        {"Esc alone", "\x1b", common::esc_key, ""},
        {"Esc twice", "\x1b\x1bq", common::esc_key, "q"},
        {"up arrow", "\x1b[Aq", common::sequence_key, "q"},
        {"down arrow, application mode", "\x1bOBq", common::sequence_key, "q"},
        {"F5", "\x1b[15~q", common::sequence_key, "q"},
        {"shift and right arrow", "\x1b[1;2Cq", common::sequence_key, "q"},
        {"F1 on the Linux console", "\x1b[[Aq", common::sequence_key, "Aq"},
        {"Alt and x", "\x1bxq", common::sequence_key, "q"},
        {"a byte above 127", "\xE4", 0xE4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], c.typed.data(), c.typed.size()), static_cast<ssize_t>(c.typed.size()));
        EXPECT_EQ(common::posix::read_key_from(fds[0]), c.key);
        ::close(fds[1]);
        std::string left;
        char b;
        while (::read(fds[0], &b, 1) == 1) left += b;
        EXPECT_EQ(left, c.left);
        ::close(fds[0]);
    }
}

}  // namespace
