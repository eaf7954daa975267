#include "printer_sink.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "temp_dir.h"

namespace {

using namespace testing_support;

const std::uint8_t job[] = {0x1B, 0x33, 0x18, 0x0D, 0x0A, 0x0C, 0x00};

TEST(PrinterSink, DefaultNameReplacesTheExtension) {
    struct Case {
        const char* text;
        const char* printer;
    } cases[] = {
        {"letter.txt", "letter.prn"},
        {"notes", "notes.prn"},
        {"/home/u/book.v2.txt", "book.v2.prn"},
        {"dir.d/plain", "plain.prn"},
        {".hidden", ".hidden.prn"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::default_printer_name(c.text), c.printer) << c.text;
}

TEST(PrinterSink, WritesToAFileOnlyWhenBytesCome) {
    TempDir dir;
    {
        common::PrinterSink idle(dir.file("idle.prn"), "letter.txt");
        EXPECT_TRUE(idle.close());
    }
    EXPECT_FALSE(path_exists(dir.file("idle.prn"))) << "a job that sends nothing creates nothing";

    write_bytes(dir.file("out.prn"), "old contents that must go");
    common::PrinterSink sink(dir.file("out.prn"), "letter.txt");
    sink.write(job, sizeof job);
    sink.write(job, 2);
    EXPECT_TRUE(sink.close());
    EXPECT_EQ(read_bytes(dir.file("out.prn")), std::string(reinterpret_cast<const char*>(job), sizeof job) + "\x1B\x33");
}

TEST(PrinterSink, RefusesToOverwriteTheTextFile) {
    TempDir dir;
    write_bytes(dir.file("letter.prn"), "the text");
    common::PrinterSink sink(dir.file("letter.prn"), dir.file("letter.prn"));
    sink.write(job, sizeof job);
    EXPECT_FALSE(sink.close());
    EXPECT_NE(sink.error().find("letter.prn"), std::string::npos) << sink.error();
    EXPECT_EQ(read_bytes(dir.file("letter.prn")), "the text");
}

TEST(PrinterSink, FaultsNameTheDestinationAndTheReason) {
    struct Case {
        const char* name;
        std::string prn;
        const char* reason;
    } cases[] = {
        {"no such folder", "/nonexistent/dev", "No such file or directory"},
        {"a folder", "/", "Is a directory"},
        {"a full device", "/dev/full", "No space left on device"},
        {"a failing command", "|cat >/dev/null; exit 3", "exited with status 3"},
        {"a command that reads nothing", "|exec true", ""},
    };
    for (const Case& c : cases) {
        common::PrinterSink sink(c.prn, "letter.txt");
        // Enough bytes to fill a pipe, so a command that reads nothing shows.
        std::string lots(1 << 20, '\x55');
        sink.write(reinterpret_cast<const std::uint8_t*>(lots.data()), lots.size());
        EXPECT_FALSE(sink.close()) << c.name;
        std::string where = c.prn[0] == '|' ? c.prn.substr(1) : c.prn;
        EXPECT_NE(sink.error().find(where), std::string::npos) << c.name << ": " << sink.error();
        EXPECT_NE(sink.error().find(c.reason), std::string::npos) << c.name << ": " << sink.error();
    }
}

TEST(PrinterSink, PipesIntoACommand) {
    TempDir dir;
    common::PrinterSink sink("|cat > '" + dir.file("queue") + "'", "letter.txt");
    sink.write(job, sizeof job);
    EXPECT_TRUE(sink.close()) << sink.error();
    EXPECT_EQ(read_bytes(dir.file("queue")), std::string(reinterpret_cast<const char*>(job), sizeof job));
}

}  // namespace
