// Copies of a CUPS job: the program's job once per copy, on the text file or
// on standard input kept for the copies after the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "fake_platform.h"
#include "filter_job.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"

namespace {

using testing_support::FakePlatform;
using Args = std::vector<std::string>;

// "你好, hello" twice, in GB2312, with a line that wraps nowhere.
const std::string letter = "\xC4\xE3\xBA\xC3, hello\n\xC4\xE3\xBA\xC3, hello\n";

/// A machine whose program and every font of the three programs are in
/// the current directory.
std::unique_ptr<FakePlatform> machine_with_fonts() {
    // The program path and all four font files sit in the current directory, with ziku16 given the
    // same synthetic data as ziku. TMPDIR points at that directory too, so a kept copy of standard
    // input lands where the standard-input test looks for it.
    auto platform = std::make_unique<FakePlatform>();
    platform->program = platform->current_directory.file("program");
    platform->write_file("ziku24.1", testing_support::synthetic_ziku24_1());
    platform->write_file("ziku24.2", testing_support::synthetic_ziku24_2());
    platform->write_file("ziku", testing_support::synthetic_ziku());
    platform->write_file("ziku16", testing_support::synthetic_ziku());
    platform->environment_values["TMPDIR"] = platform->current_directory.path();
    return platform;
}

/// The stream of one direct run of program on letter.txt.
std::string one_run(const std::string& program) {
    auto platform = machine_with_fonts();
    platform->write_file("letter.txt", letter);
    // program_run yields a callable for the named program. On failure the console text is shown,
    // and the emptiness check keeps later byte comparisons from passing on two empty streams.
    EXPECT_EQ(morvintext::program_run(program)(*platform, {program, "letter.txt"}), 0) << platform->console_text;
    EXPECT_FALSE(platform->printer.empty());
    return platform->printer;
}

// Concatenates count copies of stream. A count of zero or less gives the empty string.
std::string times(const std::string& stream, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += stream;
    return out;
}

// With a named file each copy rereads it, so three copies must equal three direct runs byte for
// byte, and no file is created, closed or removed.
TEST(PrintCopies, EachCopyOfAFileIsTheStreamOfADirectRun) {
    for (const char* program : {"morvin24", "morvin9", "hzout"}) {
        SCOPED_TRACE(program);
        auto platform = machine_with_fonts();
        platform->write_file("letter.txt", letter);
        EXPECT_EQ(morvintext::print_copies(*platform, {program, "/lf=3", "letter.txt"}, 1), 0);
        // Differing from a plain run shows that /lf=3 reached the program rather than being
        // dropped.
        EXPECT_NE(platform->printer, one_run(program));  // the option is passed on

        // A fresh machine, so the printer stream of the first call is not counted again.
        platform = machine_with_fonts();
        platform->write_file("letter.txt", letter);
        EXPECT_EQ(morvintext::print_copies(*platform, {program, "letter.txt"}, 3), 0);
        EXPECT_BYTES(times(one_run(program), 3), platform->printer);
        EXPECT_TRUE(platform->file_actions.empty());
    }
}

// Standard input is requested once and kept in a file under TMPDIR whose name starts with
// morvintext-. That file is created, closed and removed in that order, leaving nothing behind.
TEST(PrintCopies, StandardInputIsKeptForTheCopiesAndRemovedAfter) {
    auto platform = machine_with_fonts();
    platform->standard_input = letter;
    EXPECT_EQ(morvintext::print_copies(*platform, {"morvin24", "-"}, 2), 0) << platform->console_text;
    EXPECT_BYTES(times(one_run("morvin24"), 2), platform->printer);
    EXPECT_EQ(std::count(platform->paths_asked.begin(), platform->paths_asked.end(), "-"), 1);
    ASSERT_EQ(platform->file_actions.size(), 3u);
    // Each file_actions entry is an action word followed by a path, so stripping "create " leaves
    // the kept path.
    const std::string kept = platform->file_actions[0].substr(std::string("create ").size());
    // rfind with position 0 only tests for a prefix, so it returns 0 exactly when kept starts with
    // the directory followed by morvintext-.
    EXPECT_EQ(kept.rfind(platform->current_directory.path() + "/morvintext-", 0), 0u) << kept;
    EXPECT_EQ(platform->file_actions[1], "close " + kept);
    EXPECT_EQ(platform->file_actions[2], "remove " + kept);
    EXPECT_FALSE(testing_support::path_exists(kept));
}

TEST(PrintCopies, OneCopyReadsStandardInputAsItComes) {
    auto platform = machine_with_fonts();
    platform->standard_input = letter;
    // With a single copy nothing is reread, so no file is made.
    EXPECT_EQ(morvintext::print_copies(*platform, {"hzout", "-"}, 1), 0);
    EXPECT_BYTES(one_run("hzout"), platform->printer);
    EXPECT_TRUE(platform->file_actions.empty());
}

TEST(PrintCopies, AFailedCopyEndsTheJob) {
    FakePlatform platform;  // no fonts anywhere
    platform.program = platform.current_directory.file("program");
    platform.write_file("letter.txt", letter);
    // The console text holds the missing-font message exactly once, so after the first copy fails
    // with 255 the second is never attempted.
    EXPECT_EQ(morvintext::print_copies(platform, {"hzout", "letter.txt"}, 2), 255);
    EXPECT_EQ(platform.console_text, "ziku not in directory");
    EXPECT_TRUE(platform.printer.empty());
}

TEST(PrintCopies, TextThatCannotBeKeptFailsBeforePrinting) {
    auto platform = machine_with_fonts();
    platform->standard_input = letter;
    // Writes under the current directory fail with this reason. The key ends in a slash.
    platform->unwritable_directories[platform->current_directory.path() + "/"] = "Permission denied";
    // Keeping the text comes before the first copy, so this failure leaves the printer empty.
    EXPECT_EQ(morvintext::print_copies(*platform, {"morvin24", "-"}, 2), 255);
    EXPECT_EQ(platform->console_text, "cannot keep the text for its copies: Permission denied\n");
    EXPECT_TRUE(platform->printer.empty());
}

TEST(PrintCopies, AnUnknownProgramPrintsNothing) {
    FakePlatform platform;
    // An unknown program name fails with 255 and a message that ends in a newline, unlike the font
    // message above.
    EXPECT_EQ(morvintext::print_copies(platform, {"morvin25", "-"}, 1), 255);
    EXPECT_EQ(platform.console_text, "no program named morvin25\n");
}

TEST(ReadCopies, AWholeNumberFromOneTo9999) {
    struct Case {
        const char* text;
        int expected;  // 0: refused
    } cases[] = {{"1", 1}, {"2", 2}, {"0002", 2}, {"9999", 9999}, {"0", 0},  {"10000", 0},
                 {"", 0},  {"-1", 0}, {"2x", 0},  {" 2", 0},      {"1.5", 0}};
    for (const Case& c : cases) {
        int copies = -1;
        // Only plain digits are read, leading zeros included, for values 1 to 9999. A sign, a
        // space, a fraction, a trailing letter, empty text, 0 or 10000 is refused. copies starts
        // at -1 and is checked only when read is true.
        const bool read = morvintext::read_copies(c.text, copies);
        EXPECT_EQ(read, c.expected != 0) << c.text;
        if (read) {
            EXPECT_EQ(copies, c.expected) << c.text;
        }
    }
}

}  // namespace
