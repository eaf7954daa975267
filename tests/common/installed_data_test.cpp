// The installed data directory, found from the program's own path.
#include "installed_data.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

// Each case sets the fake platform's program path and major version; the expected directory drops
// the program's file name and its directory, then appends share/morvin/, so /usr/bin/morvin24
// gives /usr/share/morvin/, while a name without a slash or a major version of 2 gives an empty
// string.
TEST(InstalledData, DirectoryBesideTheProgramsDirectory) {
    struct Case {
        const char* program;
        int major_version;
        const char* data_directory;
    } cases[] = {
        {"/usr/bin/morvin24", 3, "/usr/share/morvin/"},
        {"/home/me/.local/bin/hzout", 3, "/home/me/.local/share/morvin/"},
        {"/opt/a b/bin/morvin9", 3, "/opt/a b/share/morvin/"},
        {"/morvin24", 3, "/share/morvin/"},     // nothing above the root
        {"morvin24", 3, ""},                    // no directory: none
        {"/usr/bin/morvin24", 2, ""},           // own path unknown: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        testing_support::FakePlatform p;
        p.program = c.program;
        p.major_version = c.major_version;
        EXPECT_EQ(common::installed_data_directory(p), c.data_directory);
        // The answer comes from the path text alone: the fake records every path looked up, and
        // none may be.
        EXPECT_TRUE(p.paths_asked.empty()) << "nothing is asked of the disk";
    }
}

TEST(InstalledData, FontPlacesBesideTheMainFontThenTheDataDirectory) {
    using Places = std::vector<std::string>;
    // A font is sought first beside the main font, then in the data directory; equal directories
    // give one place, and an empty data directory drops the second.
    EXPECT_EQ(common::font_places("/usr/bin/", "/usr/share/morvin/", "ziku.ext"),
              (Places{"/usr/bin/ziku.ext", "/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("", "/usr/share/morvin/", "ziku.ext"),
              (Places{"ziku.ext", "/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("/usr/share/morvin/", "/usr/share/morvin/", "ziku.ext"),
              (Places{"/usr/share/morvin/ziku.ext"}));
    EXPECT_EQ(common::font_places("/usr/bin/", "", "ziku24.ext"), (Places{"/usr/bin/ziku24.ext"}));
}

}  // namespace
