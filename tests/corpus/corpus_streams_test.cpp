// Whole jobs of the three programs on real Chinese text, with the default
// fonts. The streams a GB2312 text prints are recorded as SHA-256 digests:
// any change to how GB2312 text prints shows here.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "default_fonts_machine.h"
#include "print_jobs.h"
#include "temp_dir.h"

namespace {

using testing_support::FakePlatform;
using testing_support::read_bytes;

std::string sha256_hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string hex;
    char two[3];
    for (unsigned char b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

using Machine = corpus_testing::DefaultFontsMachine;

struct Printed {
    int status;
    std::string stream;
    std::string console;
    std::string reports;
};

Printed print(std::string_view program, const std::string& text_file, std::vector<std::string> options) {
    Machine m;
    std::vector<std::string> args{"program"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(text_file);
    int status = testing_support::run_job(program, m.platform, args);
    return {m.platform.finish(status), m.platform.printer, m.platform.console_text, m.platform.reports};
}

const std::string gb2312_text = std::string(TEST_DATA_DIR) + "/corpus-10k.gb2312.txt";

struct RecordedStream {
    const char* name;
    const char* program;
    std::vector<std::string> options;
    const char* sha256;
};

const std::vector<RecordedStream> recorded = {
    {"morvin24 defaults", "morvin24", {},
     "b36fdcdea0c693e8190d3fc568d0306c060bfa99e1eb961d8672907270a3393a"},
    {"morvin24 132 cells, no margins, no separation", "morvin24", {"/w=132", "/lf=0", "/r=0", "/ls=0"},
     "9579c51d2e79daac59d26391b636de8862a6d1c5d68dd32d6808fb744aa5e92a"},
    {"morvin24 narrow, commands as text, no numbers", "morvin24", {"/w=40", "/lf=3", "/r=3", "/ni", "/np"},
     "9129a71bb91d175d96c0aa67c3d3bc7520e6aa38e10a8a74d71da6928793ce1d"},
    {"morvin9 defaults", "morvin9", {},
     "407de631912f376ac08d8a76f70818a4bf0dc314f2fe430408165b487e8b9384"},
    {"morvin9 double strike at 90 dpi", "morvin9", {"/q", "/d90"},
     "8c67328182fce30e230053ab45721de244f531930e3a1de83bd05ab3fef4ff7f"},
    {"morvin9 60 dpi, no separation, no numbers", "morvin9", {"/d60", "/ls=0", "/np", "/w=40"},
     "ff3907a919b37bcba320708292d84bac1ec64e599e8f1f792398de5ffe597c3a"},
    {"hzout defaults", "hzout", {},
     "6a5249471b15dbc954401e320fbca8038dec6ba40941460e550ccc56ca8ef230"},
    {"hzout IBM mode, no numbers", "hzout", {"/ibm", "/np"},
     "444c173614245cfa70050ddb8ff1b7613ac6256d32dde879ab42eb00d0ba282f"},
    {"hzout no margin, 30 characters, 40 lines", "hzout", {"/lf=0", "/ll=30", "/ln=40"},
     "48ae2aa77977eca04cdbcb29bd7a417cf29b5654e6d72b6ca8cc4fe012944df8"},
};

TEST(CorpusStreams, Gb2312TextPrintsAsRecorded) {
    for (const RecordedStream& r : recorded) {
        Printed p = print(r.program, gb2312_text, r.options);
        EXPECT_EQ(p.status, 0) << r.name << "\n" << p.console;
        EXPECT_EQ(sha256_hex(p.stream), r.sha256) << r.name << " (" << p.stream.size() << " bytes)";
    }
}

// The same text in UTF-8 prints the very same bytes, in every program, with
// ambiguous characters two columns wide ("/aw=2", as GB2312 gives them). So
// it does by default too: the only ambiguous characters of this text are
// quotation marks, which the automatic choice sets two columns wide in a
// text without tables.
TEST(CorpusStreams, Utf8FormPrintsAsTheGb2312Form) {
    const std::string utf8_text = std::string(TEST_DATA_DIR) + "/corpus-10k.utf8.txt";
    for (const RecordedStream& r : recorded) {
        for (const char* width : {"/aw=2", "/aw=auto"}) {
            std::vector<std::string> options = r.options;
            options.push_back(width);
            Printed p = print(r.program, utf8_text, options);
            EXPECT_EQ(p.status, 0) << r.name << "\n" << p.console;
            EXPECT_EQ(sha256_hex(p.stream), r.sha256) << r.name << " " << width << " (" << p.stream.size() << " bytes)";
        }
    }
}

// Tables of box drawing (GB2312 row 9) print in both forms alike with
// "/aw=2", every character with a glyph. (By default the UTF-8 form is seen
// for what it is, tables drawn in a UTF-8 terminal with box drawing one
// column wide: printed_layout_test.cpp.)
TEST(CorpusStreams, TablesPrintAlikeInBothForms) {
    const std::string gb2312 = std::string(TEST_DATA_DIR) + "/tables.gb2312.txt";
    const std::string utf8 = std::string(TEST_DATA_DIR) + "/tables.utf8.txt";
    for (const programs::Program& program : programs::program_table()) {
        Printed from_gb2312 = print(program.name, gb2312, {});
        Printed from_utf8 = print(program.name, utf8, {"/aw=2"});
        EXPECT_EQ(from_gb2312.status, 0);
        EXPECT_TRUE(from_gb2312.stream == from_utf8.stream) << program.name;
        EXPECT_EQ(from_gb2312.reports, "");
    }
}

// A text saved as "ANSI" on Chinese Windows is GBK (or GB18030). With
// characters beyond GB2312 it prints as its UTF-8 form does, with no
// option: the automatic mode finds the encoding.
TEST(CorpusStreams, WindowsTextPrintsAsItsUtf8Form) {
    testing_support::TempDir dir;
    const std::string utf8 = "\xE4\xBA\x8C\xE3\x80\x87\xE4\xBA\x8C\xE5\x85\xAD\xE5\xB9\xB4 "
                             "\xE7\x8E\x8B\xE5\x96\x86\xE3\x80\x81\xE6\x9D\x8E\xE5\xA0\x83\r\n";  // 二〇二六年 王喆、李堃
    const std::string gbk = "\xB6\xFE\xA9\x96\xB6\xFE\xC1\xF9\xC4\xEA \xCD\xF5\x86\xB4\xA1\xA2\xC0\xEE\x88\xD2\r\n";
    const std::string gb18030 = gbk + "\x95\x32\x82\x36\r\n";  // and U+20000, in four bytes
    testing_support::write_bytes(dir.file("utf8.txt"), utf8);
    testing_support::write_bytes(dir.file("utf8-more.txt"), utf8 + "\xF0\xA0\x80\x80\r\n");
    testing_support::write_bytes(dir.file("gbk.txt"), gbk);
    testing_support::write_bytes(dir.file("gb18030.txt"), gb18030);
    for (const programs::Program& row : programs::program_table()) {
        const std::string_view program = row.name;
        SCOPED_TRACE(program);
        Printed from_utf8 = print(program, dir.file("utf8.txt"), {});
        Printed from_gbk = print(program, dir.file("gbk.txt"), {});
        EXPECT_EQ(from_gbk.status, 0);
        EXPECT_TRUE(from_gbk.stream == from_utf8.stream);
        EXPECT_EQ(from_gbk.reports, "");
        Printed from_utf8_more = print(program, dir.file("utf8-more.txt"), {});
        Printed from_gb18030 = print(program, dir.file("gb18030.txt"), {});
        EXPECT_TRUE(from_gb18030.stream == from_utf8_more.stream);
    }
}

}  // namespace
