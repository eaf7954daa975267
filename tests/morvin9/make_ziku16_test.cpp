// Making ziku16 from ziku.
#include <gtest/gtest.h>

#include <filesystem>

#include "make_ziku16.h"
#include "streams.h"

namespace morvin9_test {
namespace {

std::string convert(const std::string& ziku_record) {
    std::string out(32, '\0');
    morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku_record.data()),
                            reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

/// A ziku record from its 16 rows of 2 bytes.
std::string rows(std::initializer_list<std::pair<int, int>> set_rows) {
    std::string r(32, '\0');
    for (auto [row, value] : set_rows) {
        r[2 * row] = static_cast<char>(value >> 8);
        r[2 * row + 1] = static_cast<char>(value & 0xFF);
    }
    return r;
}

std::string every(int step, int from, int value) {
    std::string r(32, '\0');
    for (int i = from; i < 32; i += step) r[i] = static_cast<char>(value);
    return r;
}

TEST(MakeZiku16, BitCases) {
    std::string column0_full(32, '\0');
    for (int i = 0; i < 32; i += 2) column0_full[i] = '\x80';
    struct Case {
        std::string name;
        std::string ziku;
        std::string ziku16;
    };
    const std::vector<Case> cases = {
        {"top-left dot", rows({{0, 0x8000}}), bytes({0x80}) + std::string(31, '\0')},
        {"bottom-right dot", rows({{15, 0x0001}}), std::string(31, '\0') + bytes({0x01})},
        {"row 8 full", rows({{8, 0xFFFF}}), every(2, 1, 0x80)},
        {"top row full", rows({{0, 0xFFFF}}), every(2, 0, 0x80)},
        {"column 0 full", column0_full, bytes({0xFF, 0xFF}) + std::string(30, '\0')},
        {"blank", std::string(32, '\0'), std::string(32, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.ziku16, convert(c.ziku));
    }
}

// Every dot of every record lands where the column layout puts it.
TEST(MakeZiku16, SameDotsAsTheRowFont) {
    for (int g = 0; g < 7426; g += 7) {
        std::string in = testing_support::synthetic_record16(g);
        std::string out = convert(in);
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                bool row_dot = (static_cast<unsigned char>(in[2 * r + c / 8]) >> (7 - c % 8)) & 1;
                bool column_dot = (static_cast<unsigned char>(out[2 * c + r / 8]) >> (7 - r % 8)) & 1;
                ASSERT_EQ(row_dot, column_dot) << "record " << g << " row " << r << " column " << c;
            }
        }
    }
}

std::string converted(const std::string& ziku) {
    std::string out;
    for (std::size_t i = 0; i < 237632; i += 32) out += convert(ziku.substr(i, 32));
    return out;
}

const std::string making = "ziku16 does not exist, I am trying to make it\n";

/// A double whose program lies in its current directory, holding ziku.
struct MakingRun {
    explicit MakingRun(const std::string& ziku) {
        platform.program = platform.current_directory.file("morvin9");
        platform.write_file("ziku", ziku);
        platform.write_file("text", "\xB0\xA1");
    }
    int run() { return morvin9::run(platform, {"morvin9", "/np", "text"}); }
    std::string after_banner() const {
        return platform.console_text.substr(platform.console_text.find("Esc key.\n") + 9);
    }
    bool exists(const std::string& name) const { return testing_support::path_exists(platform.resolve(name)); }
    testing_support::FakePlatform platform;
};

TEST(MakeZiku16, TwoRunFlow) {
    MakingRun m(testing_support::synthetic_ziku());
    EXPECT_EQ(m.run(), 255);
    EXPECT_EQ(m.after_banner(), making + "\nziku16 is made, try to print again.");
    EXPECT_EQ(m.platform.printer, "");
    std::string made = testing_support::read_bytes(m.platform.resolve("ziku16"));
    EXPECT_EQ(made.size(), 237632u);
    EXPECT_TRUE(made == converted(testing_support::synthetic_ziku()));
    EXPECT_FALSE(m.exists(morvin9::ziku16_work_name));

    // The next run prints from it: the glyph is the converted ziku record.
    m.platform.console_text.clear();
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.after_banner(), "");
    std::string record = convert(testing_support::synthetic_record16(658));
    Columns glyph;
    for (int j = 0; j < 16; ++j) {
        glyph.upper += record[2 * j];
        glyph.lower += record[2 * j + 1];
    }
    EXPECT_BYTES(print_line(glyph + blank(2)) + feed(24) + form_feed + closing, m.platform.printer);
}

TEST(MakeZiku16, LongerZikuGivesItsFirstRecords) {
    MakingRun m(testing_support::synthetic_ziku() + std::string(1000, '\x55'));
    EXPECT_EQ(m.run(), 255);
    std::string made = testing_support::read_bytes(m.platform.resolve("ziku16"));
    EXPECT_EQ(made.size(), 237632u);
    EXPECT_TRUE(made == converted(testing_support::synthetic_ziku()));
}

// Each failure: one message, status 255, and neither ziku16 nor the work
// file left behind.
TEST(MakeZiku16, FailuresLeaveNoZiku16) {
    struct Case {
        std::string name;
        std::string message;
        void (*arrange)(MakingRun&);
    };
    const std::vector<Case> cases = {
        {"ziku one byte short", "\nziku is shorter than 237632 bytes, cannot make ziku16",
         [](MakingRun& m) { m.platform.write_file("ziku", testing_support::synthetic_ziku().substr(1)); }},
        {"empty ziku", "\nziku is shorter than 237632 bytes, cannot make ziku16",
         [](MakingRun& m) { m.platform.write_file("ziku", ""); }},
        {"ziku cannot be opened", "\ncannot load ziku",
         [](MakingRun& m) {
             std::filesystem::remove(m.platform.resolve("ziku"));
             std::filesystem::create_directory(m.platform.resolve("ziku"));
         }},
        {"no memory for ziku", "\ncannot load ziku", [](MakingRun& m) { m.platform.memory_limit = 100000; }},
        {"the work file cannot be created", "\ncannot make ziku16",
         [](MakingRun& m) { std::filesystem::create_directory(m.platform.resolve(morvin9::ziku16_work_name)); }},
        {"disk full", "\ncannot write ziku16, is the disk full?",
         [](MakingRun& m) {
             std::filesystem::create_symlink("/dev/full", m.platform.resolve(morvin9::ziku16_work_name));
         }},
        {"ziku16 cannot be replaced", "\ncannot make ziku16",
         [](MakingRun& m) {
             std::filesystem::create_directories(m.platform.resolve("ziku16/inside"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakingRun m(testing_support::synthetic_ziku());
        c.arrange(m);
        EXPECT_EQ(m.run(), 255);
        EXPECT_EQ(m.after_banner(), making + c.message);
        EXPECT_EQ(m.platform.printer, "");
        if (c.name != "ziku16 cannot be replaced") {
            EXPECT_FALSE(m.exists("ziku16"));
        }
        if (c.name != "the work file cannot be created") {
            EXPECT_FALSE(m.exists(morvin9::ziku16_work_name));
        }
    }
}

}  // namespace
}  // namespace morvin9_test
