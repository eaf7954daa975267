// --help, -h and --version among the arguments.
#include "standard_options.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace {

// The first argument is the program name and never an option; of the rest, the first that is
// exactly --help, -h or --version decides, wherever it stands, and near spellings such as --HELP,
// -help, --vers or a lone dash give none.
TEST(StandardOptions, FirstOfHelpAndVersionAnywhere) {
    using common::StandardOption;
    struct Case {
        std::vector<std::string> args;
        StandardOption expected;
    } cases[] = {
        {{"morvin24"}, StandardOption::none},
        {{"morvin24", "letter.txt"}, StandardOption::none},
        {{"morvin24", "--help"}, StandardOption::help},
        {{"morvin24", "-h"}, StandardOption::help},
        {{"morvin24", "--version"}, StandardOption::version},
        {{"morvin24", "/np", "--version", "letter.txt"}, StandardOption::version},
        {{"morvin24", "/np", "-h"}, StandardOption::help},          // where the file name would be
        {{"morvin24", "--version", "--help"}, StandardOption::version},  // the first wins
        {{"--help"}, StandardOption::none},                         // the program name is no option
        {{"morvin24", "--HELP"}, StandardOption::none},             // exact spelling only
        {{"morvin24", "-help"}, StandardOption::none},
        {{"morvin24", "--vers"}, StandardOption::none},
        {{"morvin24", "-"}, StandardOption::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(common::standard_option(c.args), c.expected);
    }
}

// The version text is the program name, a space, common::version and a newline, and
// common::version must not be empty.
TEST(StandardOptions, VersionIsTheProjects) {
    EXPECT_EQ(common::version_text("hzout"), std::string("hzout ") + common::version + "\n");
    EXPECT_STRNE(common::version, "");
}

}  // namespace
