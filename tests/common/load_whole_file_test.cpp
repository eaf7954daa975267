#include "load_whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_platform.h"
#include "gb2312.h"

namespace {

using common::LoadResult;
using testing_support::FakePlatform;

/// A format length that every file of these tests fits in whole.
constexpr std::size_t any_length = 1 << 20;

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
        ASSERT_EQ(common::load_whole_file(platform, "font", any_length, block), LoadResult::loaded) << c.length;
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
    ASSERT_EQ(common::load_whole_file(platform, "ziku", common::ziku_file_bytes, block), LoadResult::loaded);
    EXPECT_EQ(*block.at(2 * 658), 'x');
    EXPECT_EQ(*block.at(2 * 658, 17), 'y');
    EXPECT_TRUE(block.holds(32 * 7425, 32));
    EXPECT_FALSE(block.holds(32 * 7426, 32));
}

TEST(LoadWholeFile, FailuresStayDistinctAndTheOpenComesFirst) {
    FakePlatform platform;
    common::FontBlock block;
    platform.memory_limit = 0;
    EXPECT_EQ(common::load_whole_file(platform, "missing", any_length, block), LoadResult::cannot_open);

    platform.write_file("font", std::string(100, 'a'));
    EXPECT_EQ(common::load_whole_file(platform, "font", any_length, block), LoadResult::no_memory);

    // A directory cannot be opened as a font.
    EXPECT_EQ(common::load_whole_file(platform, ".", any_length, block), LoadResult::cannot_open);
}

// Bytes after the format's last record are never read nor given memory.
TEST(LoadWholeFile, ReadsNoFurtherThanTheFormat) {
    FakePlatform platform;
    std::string data(common::ziku_file_bytes + 5000, '\x55');
    data[common::ziku_file_bytes - 1] = 'z';
    platform.write_file("ziku", data);
    platform.memory_limit = (common::ziku_file_bytes / 16 + 1) * 16;  // the block of the format alone
    common::FontBlock block;
    ASSERT_EQ(common::load_whole_file(platform, "ziku", common::ziku_file_bytes, block), LoadResult::loaded);
    EXPECT_EQ(block.file_length(), common::ziku_file_bytes);
    EXPECT_EQ(block.paragraphs(), 14853u);
    EXPECT_EQ(block.data()[common::ziku_file_bytes - 1], 'z');
    EXPECT_EQ(block.data()[common::ziku_file_bytes], 0) << "a byte past the format was read";
}

// A file longer than any font is refused by its length, before memory is
// asked for: a sparse file of 4 GB costs nothing.
TEST(LoadWholeFile, FileLongerThanAnyFontIsRefused) {
    struct Case {
        const char* name;
        std::uintmax_t length;
        LoadResult result;
    } cases[] = {
        {"1 MB, the longest taken", std::uintmax_t{1} << 20, LoadResult::loaded},
        {"1 MB and a byte", (std::uintmax_t{1} << 20) + 1, LoadResult::too_large},
        {"4 GB, sparse", std::uintmax_t{1} << 32, LoadResult::too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        platform.write_file("ziku24.1", "");
        std::filesystem::resize_file(platform.resolve("ziku24.1"), c.length);
        platform.memory_limit = 400000;  // enough for the format, never for the file
        common::FontBlock block;
        EXPECT_EQ(common::load_whole_file(platform, "ziku24.1", 318096, block), c.result);
    }
}

}  // namespace
