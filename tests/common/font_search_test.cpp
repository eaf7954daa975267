// Where the programs look for their fonts: their own directory, PATH, and
// the installed data directory found from their own path.
#include "font_search.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

using Places = std::vector<std::string>;

// program_directory keeps the program's path up to and including its last '/', gives "" (the
// current directory) for a bare name, and nullopt when the platform does not know the program's
// own path.
TEST(FontSearch, ProgramDirectory) {
    testing_support::FakePlatform p;
    p.program = "/usr/bin/morvin24";
    EXPECT_EQ(common::program_directory(p), "/usr/bin/");
    p.program = "morvin24";
    EXPECT_EQ(common::program_directory(p), "") << "a path without a directory: the current one";
    p.program.reset();
    EXPECT_EQ(common::program_directory(p), std::nullopt) << "own path unknown";
}

TEST(FontSearch, PathDirectoriesSkipEmptyEntries) {
    testing_support::FakePlatform p;
    EXPECT_EQ(common::path_directories(p), Places{}) << "PATH not set";
    p.environment_values["PATH"] = "";
    EXPECT_EQ(common::path_directories(p), Places{});
    // Empty entries at the start, middle and end are dropped, and a '/' is added only where
    // missing: "fonts/" stays as it is and "/opt/x" becomes "/opt/x/".
    p.environment_values["PATH"] = ":/usr/bin::fonts/:/opt/x:";
    EXPECT_EQ(common::path_directories(p), (Places{"/usr/bin/", "fonts/", "/opt/x/"}));
    // paths_asked staying empty shows that splitting PATH never touches the disk.
    EXPECT_TRUE(p.paths_asked.empty());
}

// Each case shows the order of the search: the current directory if the font is there, else the
// program's own directory without checking it, else the first PATH entry holding the source file,
// else nullopt with one console message.
TEST(FontSearch, FontDirectoryOfMorvin24AndMorvin9) {
    testing_support::TempDir on_path;
    // Only this temporary directory holds "source", so "/nowhere" is asked and passed over before
    // it.
    testing_support::write_bytes(on_path.file("source"), "x");
    struct {
        const char* name;
        std::optional<std::string> program;
        std::string path;
        bool here;
        std::optional<std::string> directory;
        Places asked;
        std::string console;
    } cases[] = {
        {"the current directory first", "/usr/bin/prog", "", true, "", {"font"}, ""},
        {"else the program's own directory, untested", "/usr/bin/prog", "", false, "/usr/bin/", {"font"}, ""},
        {"own path unknown: PATH, for the file looked for there", std::nullopt, "/nowhere::" + on_path.path(), false,
         on_path.path() + "/", {"font", "/nowhere/source", on_path.path() + "/source"}, ""},
        {"nothing on PATH", std::nullopt, "/nowhere", false, std::nullopt, {"font", "/nowhere/source"},
         "font file cannot be found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakePlatform p;
        p.program = c.program;
        // An empty path in a case leaves PATH unset rather than set to "".
        if (!c.path.empty()) p.environment_values["PATH"] = c.path;
        if (c.here) p.write_file("font", "x");
        EXPECT_EQ(common::find_font_directory(p, {"font"}, {"source"}), c.directory);
        EXPECT_EQ(p.paths_asked, c.asked);
        EXPECT_EQ(p.console_text, c.console);
    }
}

// A known program path gives the current directory, the program's directory and the data
// directory, and PATH is not consulted; with the path unknown, PATH stands in, with empty entries
// and repeats dropped.
TEST(FontSearch, PlacesInTheOrderLookedAt) {
    testing_support::FakePlatform p;
    p.program = "/usr/bin/morvin24";
    p.environment_values["PATH"] = "/opt/bin";
    EXPECT_EQ(common::font_search_places(p), (Places{"", "/usr/bin/", "/usr/share/morvin/"}));
    p.program = "morvin24";
    EXPECT_EQ(common::font_search_places(p), Places{""}) << "the program's directory is the current one";
    p.program.reset();
    p.environment_values["PATH"] = "/opt/bin:/usr/bin::/opt/bin";
    EXPECT_EQ(common::font_search_places(p), (Places{"", "/opt/bin/", "/usr/bin/"})) << "PATH, no place twice";
    EXPECT_TRUE(p.paths_asked.empty());
}

// The data directory is "share/morvin/" beside the parent of the program's directory, so
// "/usr/bin/morvin24" gives "/usr/share/morvin/".
TEST(FontSearch, InstalledDataDirectoryBesideTheProgramsDirectory) {
    struct Case {
        std::optional<std::string> program;
        const char* data_directory;
    } cases[] = {
        {"/usr/bin/morvin24", "/usr/share/morvin/"},
        {"/home/me/.local/bin/hzout", "/home/me/.local/share/morvin/"},
        {"/opt/a b/bin/morvin9", "/opt/a b/share/morvin/"},
        {"/morvin24", "/share/morvin/"},  // nothing above the root
        {"morvin24", ""},                 // no directory: none
        {std::nullopt, ""},               // own path unknown: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.value_or("(unknown)"));
        testing_support::FakePlatform p;
        p.program = c.program;
        EXPECT_EQ(common::installed_data_directory(p), c.data_directory);
        EXPECT_TRUE(p.paths_asked.empty()) << "nothing is asked of the disk";
    }
}

// Each file is looked for beside the main font, then in the data directory; a place that repeats
// the first is dropped, and an empty data directory adds nothing.
TEST(FontSearch, FontPlacesBesideTheMainFontThenTheDataDirectory) {
    EXPECT_EQ(common::font_places("/usr/bin/", "/usr/share/morvin/", "ziku.ext"),
              (Places{"/usr/bin/ziku.ext", "/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("", "/usr/share/morvin/", "ziku.ext"),
              (Places{"ziku.ext", "/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("/usr/share/morvin/", "/usr/share/morvin/", "ziku.ext"),
              (Places{"/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("/usr/bin/", "", "ziku24.ext"), (Places{"/usr/bin/ziku24.ext"}));
}

}  // namespace
