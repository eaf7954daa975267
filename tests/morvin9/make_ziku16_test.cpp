// Making ziku16 from ziku.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "make_ziku16.h"
#include "morvin9_test_support.h"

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
    /// The font directory as the program names it.
    std::string directory() const { return platform.current_directory.path() + "/"; }
    /// The stream of the job "\xB0\xA1" printed from a ziku16 made of ziku.
    std::string printed_from(const std::string& ziku) const {
        std::string record = convert(ziku.substr(32 * 658, 32));
        Columns glyph;
        for (int j = 0; j < 16; ++j) {
            glyph.upper += record[2 * j];
            glyph.lower += record[2 * j + 1];
        }
        return print_line(glyph + blank(2)) + feed(24) + form_feed + closing;
    }
    testing_support::FakePlatform platform;
};

/// Names of the work files left in a folder.
std::vector<std::string> work_files_in(const std::string& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(morvin9::ziku16_work_name_start, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(MakeZiku16, TwoRunFlow) {
    MakingRun m(testing_support::synthetic_ziku());
    EXPECT_EQ(m.run(), 255);
    EXPECT_EQ(m.after_banner(), making + "\nziku16 is made, try to print again.");
    EXPECT_EQ(m.platform.reports, "");
    EXPECT_EQ(m.platform.printer, "");
    std::string made = testing_support::read_bytes(m.platform.resolve("ziku16"));
    EXPECT_EQ(made.size(), 237632u);
    EXPECT_TRUE(made == converted(testing_support::synthetic_ziku()));
    EXPECT_TRUE(work_files_in(m.platform.current_directory.path()).empty());

    // The next run prints from it: the glyph is the converted ziku record.
    m.platform.console_text.clear();
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.after_banner(), "");
    EXPECT_BYTES(m.printed_from(testing_support::synthetic_ziku()), m.platform.printer);
}

TEST(MakeZiku16, LongerZikuGivesItsFirstRecords) {
    MakingRun m(testing_support::synthetic_ziku() + std::string(1000, '\x55'));
    EXPECT_EQ(m.run(), 255);
    std::string made = testing_support::read_bytes(m.platform.resolve("ziku16"));
    EXPECT_EQ(made.size(), 237632u);
    EXPECT_TRUE(made == converted(testing_support::synthetic_ziku()));
}

/*
 * Runs may make ziku16 at the same time, so each writes a work file of its
 * own, created anew: it is complete and on disk (synced, closed) before it
 * becomes ziku16 in one rename.
 */
TEST(MakeZiku16, WorkFileOfItsOwnOnDiskBeforeTheRename) {
    MakingRun m(testing_support::synthetic_ziku());
    EXPECT_EQ(m.run(), 255);
    ASSERT_EQ(m.platform.file_actions.size(), 4u) << ::testing::PrintToString(m.platform.file_actions);
    const std::string work = m.platform.file_actions[0].substr(7);
    EXPECT_EQ(work.rfind(m.directory() + "ziku16.new.", 0), 0u) << work;
    EXPECT_EQ(work.size(), m.directory().size() + 17);
    EXPECT_EQ(m.platform.file_actions, (std::vector<std::string>{"create " + work, "sync " + work, "close " + work,
                                                                 "rename " + work + " " + m.directory() + "ziku16"}));
}

// A work file planted under the old fixed name, as a link to another
// file, is neither written through nor removed.
TEST(MakeZiku16, PlantedLinkIsNotWrittenThrough) {
    MakingRun m(testing_support::synthetic_ziku());
    testing_support::TempDir elsewhere;
    testing_support::write_bytes(elsewhere.file("victim"), "keep me");
    std::filesystem::create_symlink(elsewhere.file("victim"), m.platform.resolve("ziku16.new"));
    EXPECT_EQ(m.run(), 255);
    EXPECT_EQ(m.after_banner(), making + "\nziku16 is made, try to print again.");
    EXPECT_EQ(testing_support::read_bytes(elsewhere.file("victim")), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(m.platform.resolve("ziku16.new")));
    EXPECT_TRUE(testing_support::read_bytes(m.platform.resolve("ziku16")) == converted(testing_support::synthetic_ziku()));
}

// Another run makes ziku16 while this one works: this run drops its own
// work and prints with that ziku16, which it leaves as it is.
TEST(MakeZiku16, ZikuMadeMeanwhileIsUsed) {
    MakingRun m(testing_support::synthetic_ziku());
    std::string theirs = converted(testing_support::synthetic_ziku());
    theirs[32 * 658] = '\x7F';  // tells their file from ours
    m.platform.after_unique_file_created = [&](const std::string&) {
        testing_support::write_bytes(m.platform.resolve("ziku16"), theirs);
    };
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.after_banner(), making);
    EXPECT_TRUE(testing_support::read_bytes(m.platform.resolve("ziku16")) == theirs);
    EXPECT_TRUE(work_files_in(m.platform.current_directory.path()).empty());
    std::string expected = m.printed_from(testing_support::synthetic_ziku());
    ASSERT_GT(expected.size(), 5u);
    expected[5 + 60] = '\x7F';  // after the header and the margin: their first column
    EXPECT_BYTES(expected, m.platform.printer);
}

// Each failure: one message, status 255, and neither ziku16 nor a work
// file left behind.
TEST(MakeZiku16, FailuresLeaveNoZiku16) {
    struct Case {
        std::string name;
        std::string message;
        void (*arrange)(MakingRun&);
        std::string report;  // the reports; "{dir}" stands for the font directory
    };
    const std::vector<Case> cases = {
        {"ziku one byte short", "\ncannot make ziku16",
         [](MakingRun& m) { m.platform.write_file("ziku", testing_support::synthetic_ziku().substr(1)); },
         "{dir}ziku is damaged: shorter than 237632 bytes\n"},
        {"empty ziku", "\ncannot make ziku16", [](MakingRun& m) { m.platform.write_file("ziku", ""); },
         "{dir}ziku is damaged: shorter than 237632 bytes\n"},
        {"ziku longer than any font", "\ncannot make ziku16",
         [](MakingRun& m) { std::filesystem::resize_file(m.platform.resolve("ziku"), std::uintmax_t{1} << 32); },
         "{dir}ziku is damaged: longer than 1048576 bytes\n"},
        // A directory named ziku is no font: it is passed over, with one report.
        {"ziku is a directory", "\nCannot find files ziku16 and ziku! Cannot print.",
         [](MakingRun& m) {
             std::filesystem::remove(m.platform.resolve("ziku"));
             std::filesystem::create_directory(m.platform.resolve("ziku"));
         },
         "{dir}ziku is a directory, not a regular file, and is not read\n"},
        {"no memory for ziku", "\ncannot load ziku", [](MakingRun& m) { m.platform.memory_limit = 100000; }, ""},
        {"the directory takes no file", "\ncannot make ziku16",
         [](MakingRun& m) { m.platform.unwritable_directories[m.directory()] = "Permission denied"; },
         "cannot make ziku16 in {dir}: Permission denied\n"},
        {"disk full", "\ncannot make ziku16", [](MakingRun& m) { m.platform.disk_full = true; },
         "cannot write ziku16 in {dir}, is the disk full?\n"},
        {"the disk cannot hold it", "\ncannot make ziku16", [](MakingRun& m) { m.platform.sync_fails = true; },
         "cannot write ziku16 in {dir}, is the disk full?\n"},
        // A directory named ziku16 is no font: it is passed over with one
        // report (the current directory and the program's are one here),
        // and cannot be replaced.
        {"ziku16 cannot be replaced", "\ncannot make ziku16",
         [](MakingRun& m) { std::filesystem::create_directories(m.platform.resolve("ziku16/inside")); },
         "ziku16 is a directory, not a regular file, and is not read\ncannot make ziku16 in {dir}: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakingRun m(testing_support::synthetic_ziku());
        c.arrange(m);
        EXPECT_EQ(m.run(), 255);
        EXPECT_EQ(m.after_banner(), making + c.message);
        std::string report = c.report;
        if (std::size_t at = report.find("{dir}"); at != std::string::npos) report.replace(at, 5, m.directory());
        EXPECT_EQ(m.platform.reports, report);
        EXPECT_EQ(m.platform.printer, "");
        if (c.name != "ziku16 cannot be replaced") {
            EXPECT_FALSE(m.exists("ziku16"));
        }
        EXPECT_TRUE(work_files_in(m.platform.current_directory.path()).empty());
    }
}

/*
 * A font directory that takes no file (an installed program's, for a user)
 * sends ziku16 to the user's cache directory, which later runs look in
 * after the font directory.
 */
TEST(MakeZiku16, MadeInTheUsersCacheWhenTheFontDirectoryTakesNoFile) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string cache;  // under the home folder
    } cases[] = {
        {"~/.cache", {{"HOME", "H"}}, ".cache/morvin/"},
        {"XDG_CACHE_HOME first", {{"HOME", "H"}, {"XDG_CACHE_HOME", "H/xdg"}}, "xdg/morvin/"},
        {"a relative XDG_CACHE_HOME is no cache", {{"HOME", "H"}, {"XDG_CACHE_HOME", "xdg"}}, ".cache/morvin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir home;
        MakingRun m(testing_support::synthetic_ziku());
        for (const auto& [name, value] : c.environment) {
            std::string v = value;
            if (v.rfind("H", 0) == 0) v = home.path() + v.substr(1);
            m.platform.environment_values[name] = v;
        }
        m.platform.unwritable_directories[m.directory()] = "Permission denied";
        const std::string cache = home.path() + "/" + c.cache;

        EXPECT_EQ(m.run(), 255);
        EXPECT_EQ(m.after_banner(), making + "\nziku16 is made, try to print again.");
        EXPECT_EQ(m.platform.reports,
                  "ziku16 is made in " + cache + ", as " + m.directory() + " cannot take it: Permission denied\n");
        EXPECT_TRUE(testing_support::read_bytes(cache + "ziku16") == converted(testing_support::synthetic_ziku()));
        EXPECT_EQ(std::filesystem::status(home.path() + "/" + c.cache).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_TRUE(work_files_in(cache).empty());
        EXPECT_FALSE(m.exists("ziku16"));

        // The next run finds it there, after the font directory.
        m.platform.console_text.clear();
        m.platform.paths_asked.clear();
        EXPECT_EQ(m.run(), 0);
        EXPECT_EQ(m.after_banner(), "");
        EXPECT_EQ(m.platform.paths_asked,
                  (std::vector<std::string>{"text", "ziku16", m.directory() + "ziku16", cache + "ziku16"}));
        EXPECT_BYTES(m.printed_from(testing_support::synthetic_ziku()), m.platform.printer);
    }
}

// When ziku16 can be made nowhere, each place says why.
TEST(MakeZiku16, MadeNowhereSaysWhy) {
    testing_support::TempDir home;
    MakingRun m(testing_support::synthetic_ziku());
    m.platform.environment_values["HOME"] = home.path();
    const std::string cache = home.path() + "/.cache/morvin/";
    m.platform.unwritable_directories[m.directory()] = "Permission denied";
    m.platform.unwritable_directories[cache] = "Read-only file system";
    EXPECT_EQ(m.run(), 255);
    EXPECT_EQ(m.after_banner(), making + "\ncannot make ziku16");
    EXPECT_EQ(m.platform.reports, "cannot make ziku16 in " + m.directory() + ": Permission denied\n" +
                                      "cannot make ziku16 in " + cache + ": Read-only file system\n");
    EXPECT_EQ(m.platform.printer, "");

    // A cache folder that is a file: the reason is the system's own.
    MakingRun n(testing_support::synthetic_ziku());
    n.platform.environment_values["XDG_CACHE_HOME"] = home.file("plain");
    testing_support::write_bytes(home.file("plain"), "");
    n.platform.unwritable_directories[n.directory()] = "Permission denied";
    EXPECT_EQ(n.run(), 255);
    EXPECT_EQ(n.after_banner(), making + "\ncannot make ziku16");
    EXPECT_EQ(n.platform.reports, "cannot make ziku16 in " + n.directory() + ": Permission denied\n" +
                                      "cannot make ziku16 in " + home.file("plain") + "/morvin/: Not a directory\n");
}

}  // namespace
}  // namespace morvin9_test
