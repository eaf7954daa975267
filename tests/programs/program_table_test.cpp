// Every row of the program table comes with what makes a printer model:
// the program's job code, its PPD naming it, its manual page.
#include "program_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fake_platform.h"
#include "temp_dir.h"

namespace {

TEST(ProgramTable, EachRowIsAWholePrinterModel) {
    std::set<std::string_view> names;
    for (const programs::Program& program : programs::program_table()) {
        const std::string name(program.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(program.name).second) << "one row per program";
        EXPECT_EQ(programs::find_program(program.name), &program);
        EXPECT_TRUE(program.pins == 24 || program.pins == 9);
        EXPECT_GT(program.default_page_length, 0);
        EXPECT_FALSE(program.font_files.empty());

        const std::string ppd = testing_support::read_bytes(std::string(SOURCE_DIR) + "/cups/ppd/" + name + ".ppd");
        EXPECT_NE(ppd.find("*morvinProgram: \"" + name + "\""), std::string::npos) << "its PPD names it";
        for (const programs::PpdOptionRule& rule : program.ppd_options)
            EXPECT_NE(ppd.find(std::string("*OpenUI *") + rule.keyword + "/"), std::string::npos)
                << "the PPD offers " << rule.keyword;
        EXPECT_TRUE(testing_support::path_exists(std::string(SOURCE_DIR) + "/man/" + name + ".1")) << "its manual page";

        // Its job code runs: --version answers with its name.
        testing_support::FakePlatform platform;
        EXPECT_EQ(program.run(platform, {name, "--version"}), 0);
        EXPECT_EQ(platform.console_text.rfind(name + " ", 0), 0u) << platform.console_text;
    }
    EXPECT_EQ(programs::find_program("morvin25"), nullptr);
}

}  // namespace
