#include "load_whole_file.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

using common::LoadResult;
using testing_support::FakePlatform;

TEST(LoadWholeFile, BlockHoldsTheFileAndOneParagraphMore) {
    struct Case {
        std::size_t length;
        std::size_t paragraphs;
    } cases[] = {
        {0, 1}, {1, 1}, {15, 1}, {16, 2}, {60000, 3751}, {60001, 3751}, {237632, 14853},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        std::string data(c.length, '\0');
        for (std::size_t i = 0; i < c.length; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
        platform.write_file("font", data);

        common::FontBlock block;
        ASSERT_EQ(common::load_whole_file(platform, "font", block), LoadResult::loaded) << c.length;
        EXPECT_EQ(block.paragraphs(), c.paragraphs) << c.length;
        EXPECT_EQ(block.file_length(), c.length);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), c.length), data);
        // The spare bytes after the file are there to be read, and blank.
        for (std::size_t i = c.length; i < c.paragraphs * 16; ++i) ASSERT_EQ(block.data()[i], 0);
    }
}

TEST(LoadWholeFile, RecordsAreReachedByParagraphsAndBytes) {
    FakePlatform platform;
    std::string data(237632, '\0');
    data[32 * 658] = 'x';
    data[32 * 658 + 17] = 'y';
    platform.write_file("ziku", data);
    common::FontBlock block;
    ASSERT_EQ(common::load_whole_file(platform, "ziku", block), LoadResult::loaded);
    EXPECT_EQ(*block.at(2 * 658), 'x');
    EXPECT_EQ(*block.at(2 * 658, 17), 'y');
    EXPECT_TRUE(block.holds(32 * 7425, 32));
    EXPECT_FALSE(block.holds(32 * 7426, 32));
}

TEST(LoadWholeFile, FailuresStayDistinctAndTheOpenComesFirst) {
    FakePlatform platform;
    common::FontBlock block;
    platform.memory_limit = 0;
    EXPECT_EQ(common::load_whole_file(platform, "missing", block), LoadResult::cannot_open);
    EXPECT_EQ(static_cast<int>(LoadResult::cannot_open), 0);

    platform.write_file("font", std::string(100, 'a'));
    EXPECT_EQ(common::load_whole_file(platform, "font", block), LoadResult::no_memory);
    EXPECT_EQ(static_cast<int>(LoadResult::no_memory), 1);

    // A directory cannot be opened as a font.
    EXPECT_EQ(common::load_whole_file(platform, ".", block), LoadResult::cannot_open);
}

}  // namespace
