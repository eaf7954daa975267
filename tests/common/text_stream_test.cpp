#include "text_stream.h"

#include "text_decoding.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_platform.h"

namespace {

using testing_support::FakePlatform;

// Reads everything get() delivers, the end shown as '$'.
std::string read_all(common::TextStream& in) {
    std::string out;
    for (int c; (c = in.get()) >= 0;) out.push_back(static_cast<char>(c));
    return out + "$";
}

std::unique_ptr<common::TextStream> open(FakePlatform& platform, const std::string& bytes) {
    platform.write_file("text", bytes);
    std::string reason;
    return common::open_text(platform, "text", common::Encoding::gb2312, reason);
}

TEST(TextStream, TextModeReading) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string delivered;
    } cases[] = {
        {"CR LF reads as LF", "a\r\nb\r\n", "a\nb\n$"},
        {"lone CR stays", "a\rb\r", "a\rb\r$"},
        {"CR CR LF", "\r\r\n", "\r\n$"},
        {"0x1A ends the text", std::string("ab\x1A" "cd", 5), "ab$"},
        {"0x1A first", std::string("\x1A" "x", 2), "$"},
        {"empty file", "", "$"},
        {"high bytes pass", "\xB0\xA1\x80\xFF", "\xB0\xA1\x80\xFF$"},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        auto in = open(platform, c.bytes);
        ASSERT_TRUE(in) << c.name;
        EXPECT_EQ(read_all(*in), c.delivered) << c.name;
        EXPECT_EQ(in->get(), -1) << c.name << ": the end stays the end";
    }
}

TEST(TextStream, MissingFileOrFolderIsNotOpenedAndSaysWhy) {
    FakePlatform platform;
    std::string reason;
    EXPECT_EQ(common::open_text(platform, "nothing-here", common::Encoding::automatic, reason), nullptr);
    EXPECT_EQ(reason, "") << "a missing file needs no reason";
    EXPECT_EQ(common::open_text(platform, "/", common::Encoding::automatic, reason), nullptr);
    EXPECT_EQ(reason, "Is a directory");
}

TEST(TextStream, SeekReturnsExactlyToAToldPosition) {
    FakePlatform platform;
    auto in = open(platform, "ab\r\ncd\r\nef");
    EXPECT_EQ(in->get(), 'a');
    EXPECT_EQ(in->get(), 'b');
    std::int64_t before_pair = in->tell();
    EXPECT_EQ(in->get(), '\n');
    std::int64_t after_pair = in->tell();
    EXPECT_EQ(after_pair, 4);
    EXPECT_EQ(read_all(*in), "cd\nef$");
    ASSERT_TRUE(in->seek(before_pair));
    EXPECT_EQ(read_all(*in), "\ncd\nef$");
    ASSERT_TRUE(in->seek(after_pair));
    EXPECT_EQ(read_all(*in), "cd\nef$");
}

TEST(TextStream, PushBackAndTell) {
    FakePlatform platform;
    auto in = open(platform, "x\r\nyz");
    EXPECT_EQ(in->get(), 'x');
    EXPECT_EQ(in->get(), '\n');
    in->unget('\n');
    // The pushed-back line end is told at its CR, and comes again whole.
    std::int64_t told = in->tell();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(in->get(), '\n');
    EXPECT_EQ(in->get(), 'y');
    ASSERT_TRUE(in->seek(told));
    EXPECT_EQ(read_all(*in), "\nyz$");
}

TEST(TextStream, LookAheadThenSeekBackAndPushBack) {
    // The word look-ahead: remember the place after b, read on, seek back,
    // push b back; the next reads give b and the word again.
    FakePlatform platform;
    auto in = open(platform, "abc def");
    int b = in->get();
    std::int64_t after_b = in->tell();
    EXPECT_EQ(in->get(), 'b');
    EXPECT_EQ(in->get(), 'c');
    EXPECT_EQ(in->get(), ' ');
    ASSERT_TRUE(in->seek(after_b));
    in->unget(b);
    EXPECT_EQ(in->tell(), 0);
    EXPECT_EQ(read_all(*in), "abc def$");
}

TEST(TextStream, PairsAcrossTheReadWindow) {
    // A CR LF pair split by the end of a read window still reads as one LF.
    FakePlatform platform;
    std::string text(common::BufferedTextStream::window_size - 1, 'a');
    text += "\r\nz";
    auto in = open(platform, text);
    std::string got = read_all(*in);
    EXPECT_EQ(got.size(), text.size());  // one byte fewer, plus the '$'
    EXPECT_EQ(got.substr(got.size() - 3), "\nz$");
    ASSERT_TRUE(in->seek(static_cast<std::int64_t>(text.size()) - 3));
    EXPECT_EQ(read_all(*in), "\nz$");
}

// A 0x1A that ends GB2312 text before its end says where it stood and how
// many bytes it left unprinted, read from a file or a pipe; 0x1A bytes alone
// after it (the padding of old DOS files) are no text.
TEST(TextStream, WhatTheEndOfTextByteLeftUnprinted) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<common::UnprintedText> unprinted;
    } cases[] = {
        {"text after it", "a\r\nb\x1A" "cd\nef", common::UnprintedText{2, 5}},
        {"nothing after it", std::string("ab\x1A", 3), std::nullopt},
        {"padding after it", std::string("ab\x1A\x1A\x1A", 5), std::nullopt},
        {"no 0x1A at all", "ab\ncd", std::nullopt},
        {"a long text after it", "\x1A" + std::string(200000, 'x'), common::UnprintedText{1, 200000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"text", "-"}) {
            FakePlatform platform;
            if (std::string(name) == "-")
                platform.standard_input = c.bytes;
            else
                platform.write_file(name, c.bytes);
            std::string reason;
            auto in = common::open_text(platform, name, common::Encoding::automatic, reason);
            ASSERT_TRUE(in);
            read_all(*in);
            std::optional<common::UnprintedText> got = in->unprinted_after_end();
            ASSERT_EQ(got.has_value(), c.unprinted.has_value()) << name;
            if (got) {
                EXPECT_EQ(got->line, c.unprinted->line) << name;
                EXPECT_EQ(got->bytes, c.unprinted->bytes) << name;
            }
        }
    }
}

}  // namespace
