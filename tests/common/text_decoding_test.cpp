#include "text_decoding.h"

#include "encoding_detection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "column_widths.h"
#include "fake_platform.h"
#include "gb2312_unicode.h"
#include "unicode_properties.h"

namespace {

using common::Encoding;
using testing_support::FakePlatform;

// Everything get() delivers: bytes as they are, a wide character as
// <U+XXXX>, a narrow one as <N+XXXX>, a combining mark as <M+XXXX>, an
// invalid sequence as <?>, the end as '$'.
std::string read_all(common::TextStream& in) {
    std::string out;
    for (int c; (c = in.get()) >= 0;) {
        if (!common::is_character_unit(c)) {
            out.push_back(static_cast<char>(c));
        } else if (common::unit_code(c) == common::invalid_sequence) {
            out += "<?>";
        } else {
            const char kind = common::is_wide_character(c) ? 'U' : common::is_narrow_character(c) ? 'N' : 'M';
            char name[16];
            std::snprintf(name, sizeof name, "<%c+%04X>", kind, static_cast<unsigned>(common::unit_code(c)));
            out += name;
        }
    }
    return out + "$";
}

std::unique_ptr<common::TextStream> open(FakePlatform& platform, const std::string& bytes, Encoding encoding,
                                         const char* name = "text",
                                         common::AmbiguousWidth width = common::AmbiguousWidth::wide) {
    if (std::string(name) == "-")
        platform.standard_input = bytes;
    else
        platform.write_file(name, bytes);
    std::string reason;
    auto in = common::open_text(platform, name, encoding, reason, width);
    EXPECT_TRUE(in) << reason;
    return in;
}

TEST(TextDecoding, EncodingNames) {
    EXPECT_EQ(common::encoding_named("UTF-8"), Encoding::utf8);
    EXPECT_EQ(common::encoding_named("utf8"), Encoding::utf8);
    EXPECT_EQ(common::encoding_named("GBK"), Encoding::gbk);
    EXPECT_EQ(common::encoding_named("cp936"), Encoding::gbk);
    EXPECT_EQ(common::encoding_named("Gb18030"), Encoding::gb18030);
    EXPECT_EQ(common::encoding_named("gb2312"), Encoding::gb2312);
    EXPECT_EQ(common::encoding_named("auto"), Encoding::automatic);
    EXPECT_EQ(common::encoding_named("big5"), std::nullopt);
    EXPECT_EQ(common::encoding_named(""), std::nullopt);
    EXPECT_EQ(common::encoding_names(), "auto, utf8, gb2312, gbk or gb18030");
    EXPECT_EQ(common::encoding_names(false), "utf8, gb2312, gbk or gb18030");
    EXPECT_EQ(common::encoding_for_ppd_choice("GB18030"), Encoding::gb18030);
    EXPECT_EQ(common::encoding_for_ppd_choice("auto"), Encoding::automatic);
    EXPECT_EQ(common::encoding_for_ppd_choice(""), std::nullopt);
    EXPECT_EQ(common::encoding_for_charset_label("Windows-936"), Encoding::gbk);
    EXPECT_EQ(common::encoding_for_charset_label("utf-8"), Encoding::automatic);
    EXPECT_EQ(common::encoding_for_charset_label("iso-8859-1"), std::nullopt);
}

// What the readers see with ambiguous characters two columns wide ("/aw=2"):
// GB2312 codes wherever a character has one, the rest whole, and each
// broken sequence once, the byte after it read afresh.
TEST(TextDecoding, TheReadersSeeGb2312Codes) {
    struct Case {
        const char* name;
        Encoding encoding;
        std::string bytes;
        std::string delivered;
    } cases[] = {
        // automatic, file: the whole file decides.
        {"ASCII only reads as GB2312", Encoding::automatic, "ab\r\nc", "ab\nc$"},
        {"UTF-8 hanzi become GB2312 pairs", Encoding::automatic, "A\xE4\xB8\xAD\n", "A\xD6\xD0\n$"},
        {"GB2312 bytes stay as they are", Encoding::automatic, "A\xD6\xD0\x80\xFF", "A\xD6\xD0\x80\xFF$"},
        {"UTF-8 with a broken byte stays UTF-8", Encoding::automatic, "\xE4\xB8\xAD\xFF", "\xD6\xD0<?>$"},
        {"GBK found by itself", Encoding::automatic, "\xB6\xFE\xA9\x96 \xCD\xF5\x86\xB4\n",
         "\xB6\xFE<U+3007> \xCD\xF5<U+5586>\n$"},
        {"GB18030 found by itself", Encoding::automatic, "\xCD\xF5\x95\x32\x82\x36", "\xCD\xF5<U+20000>$"},
        {"a byte-order mark is skipped", Encoding::automatic, "\xEF\xBB\xBF" "A", "A$"},
        // UTF-8.
        {"row 9 box drawing is a GB2312 code", Encoding::utf8, "\xE2\x94\x80", "\xA9\xA4$"},
        {"row 8 pinyin is a GB2312 code", Encoding::utf8, "\xC3\xA9", "\xA8\xA6$"},
        {"middle dot and dash as GB18030 writes them", Encoding::utf8, "\xC2\xB7\xE2\x80\x94", "\xA1\xA4\xA1\xAA$"},
        {"full-width A", Encoding::utf8, "\xEF\xBC\xA1", "\xA3\xC1$"},
        {"Traditional form comes whole", Encoding::utf8, "\xE9\xAB\x94", "<U+9AD4>$"},
        {"emoji comes whole", Encoding::utf8, "\xF0\x9F\x98\x80", "<U+1F600>$"},
        {"no-break space is a space; zero-width space is nothing", Encoding::utf8, "a\xC2\xA0" "b\xE2\x80\x8B" "c",
         "a b" "c$"},
        {"broken sequence before a line end", Encoding::utf8, "a\xE4\xB8\nb", "a<?>\nb$"},
        {"stray continuation bytes, one each", Encoding::utf8, "\x80\xBF", "<?><?>$"},
        {"overlong form and surrogate", Encoding::utf8, "\xC0\xAF\xED\xA0\x80", "<?><?><?><?><?>$"},
        {"cut short at the end", Encoding::utf8, "a\xF0\x9F", "a<?>$"},
        {"CR LF inside UTF-8 text", Encoding::utf8, "\xE4\xB8\xAD\r\n", "\xD6\xD0\n$"},
        {"0x1A is a control byte in UTF-8 text", Encoding::utf8, "a\x1A\xE4\xB8\xAD", "a\x1A\xD6\xD0$"},
        // GBK and GB18030.
        {"GBK: GB2312 pairs pass", Encoding::gbk, "\xB0\xA1" "A", "\xB0\xA1" "A$"},
        {"GBK: an addition comes whole", Encoding::gbk, "\x81\x40\xF3\x77", "<U+4E02><U+9AD4>$"},
        {"GBK: a lead byte before a line end", Encoding::gbk, "\x81\nA", "<?>\nA$"},
        {"GBK: a lead byte at the end", Encoding::gbk, "A\x81", "A<?>$"},
        {"GBK: 0x1A is a control byte", Encoding::gbk, "\xB0\xA1\x1A" "A", "\xB0\xA1\x1A" "A$"},
        {"GB18030: four bytes", Encoding::gb18030, "\x90\x30\x81\x30", "<U+10000>$"},
        {"GB18030: pinyin of row 8 through its code", Encoding::gb18030, "\xA8\xA6", "\xA8\xA6$"},
        {"GB18030: a broken four-byte sequence", Encoding::gb18030, "\x81\x30\nA", "<?>0\nA$"},
        // GB2312 named: nothing is decoded, but for the lead bytes only GBK has.
        {"GB2312 named: UTF-8 bytes pass", Encoding::gb2312, "\xE4\xB8\xAD", "\xE4\xB8\xAD$"},
        {"GB2312 named: a GBK-only pair is one substitute", Encoding::gb2312, "\x81\x40" "A", "<?>A$"},
        {"GB2312 named: a GBK-only lead byte leaves a line end", Encoding::gb2312, "\x81\r\nA\xA0",
         "<?>\nA<?>$"},
        {"GB2312 named: a pair's second byte is never a lead", Encoding::gb2312, "\xB0\x85\xB0\xA1\x85\x41",
         "\xB0\x85\xB0\xA1<?>$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        auto in = open(platform, c.bytes, c.encoding);
        EXPECT_EQ(read_all(*in), c.delivered);
        EXPECT_EQ(in->read_error(), "");
    }
}

// The automatic mode's judgement (encoding_detection.h), on whole texts.
TEST(TextDecoding, EncodingDetection) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding expected;
    } cases[] = {
        {"ASCII", "plain text\r\n", Encoding::gb2312},
        {"GB2312", "\xD6\xD0\xCE\xC4\xA3\xAC\xC4\xE3\xBA\xC3", Encoding::gb2312},
        {"UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", Encoding::utf8},
        // Short GB2312 text that is valid UTF-8: ѧϰ is an odd mix of scripts.
        {"GB2312 that is valid UTF-8", "\xD1\xA7\xCF\xB0", Encoding::gb2312},
        {"the same in a line", "\xD1\xA7\xCF\xB0\r\n", Encoding::gb2312},
        {"its UTF-8 form", "\xE5\xAD\xA6\xE4\xB9\xA0", Encoding::utf8},
        {"Latin letters in words", "caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9", Encoding::utf8},
        {"a lone Latin letter", "va \xC3\xA0 Paris", Encoding::utf8},
        {"Cyrillic words", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", Encoding::utf8},
        {"an emoji", "ok \xF0\x9F\x98\x80", Encoding::utf8},
        {"a Latin-1 symbol", "25 \xC2\xB0" "C", Encoding::utf8},
        {"a Greek letter by ASCII", "10 \xCE\xBCm", Encoding::utf8},
        {"a letter and its accent apart", "cafe\xCC\x81", Encoding::utf8},
        {"GB2312 whose UTF-8 reading is such an accent", "ab\xCD\xAC", Encoding::gb2312},
        {"rare hanzi", "\xE8\x91\xB3\xE8\x95\xA4", Encoding::utf8},
        // GB2312 whose UTF-8 reading is a lone letter of a script written
        // in words, or a hanzi and a broken sequence.
        {"one by ASCII", "    \xD2\xBB:\n", Encoding::gb2312},
        {"a hanzi of the second level", "\xDA\xA1", Encoding::gb2312},
        {"two hanzi", "\xE8\xB1\xB8\xC9", Encoding::gb2312},
        {"a byte-order mark before anything", "\xEF\xBB\xBF\xD6\xD0", Encoding::utf8},
        // A file cut inside its last character, or broken here and there.
        {"UTF-8 cut in its last character", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8", Encoding::utf8},
        {"UTF-8 with a broken character", "\xE4\xB8\xAD\xE6\x96\xE6\x96\x87\xE4\xB8\x80\xE4\xB8\xAA\n",
         Encoding::utf8},
        {"GB2312 with stray bytes", "A\xD6\xD0\x80\xFF", Encoding::gb2312},
        // Windows text: GBK, and GB18030 with a four-byte sequence.
        {"GBK", "\xB6\xFE\xA9\x96\xB6\xFE\xC1\xF9\xC4\xEA \xCD\xF5\x86\xB4\xA1\xA2\xC0\xEE\x88\xD2",
         Encoding::gbk},
        {"GB18030", "\xCD\xF5\x95\x32\x82\x36", Encoding::gb18030},
        {"a lead byte only GBK has before a line end", "\xD6\xD0\x81\n", Encoding::gb2312},
        // The page-break marker A2A1, unassigned in GB2312, keeps text GB2312.
        {"GB2312 with a page-break marker", "\xD6\xD0\n\xA2\xA1\r\n\xCE\xC4", Encoding::gb2312},
        // The window begins at the first byte beyond ASCII or the first 0x1A.
        {"0x1A in ASCII", "ab\x1A" "cd", Encoding::gb2312},
        {"0x1A, then UTF-8", "ab\x1A\xE4\xB8\xAD", Encoding::utf8},
        {"UTF-8 after 100 KB of ASCII", std::string(100000, 'a') + "\xE4\xB8\xAD", Encoding::utf8},
        {"0x1A, then UTF-8 beyond the window", "\x1A" + std::string(70000, 'a') + "\xE4\xB8\xAD",
         Encoding::gb2312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::detect_encoding(c.bytes), c.expected);
        // A file and a pipe decide alike.
        FakePlatform platform;
        auto from_file = open(platform, c.bytes, Encoding::automatic);
        auto from_pipe = open(platform, c.bytes, Encoding::automatic, "-");
        EXPECT_EQ(read_all(*from_pipe), read_all(*from_file));
    }
}

// The readers' look-ahead and push-back over decoded text.
TEST(TextDecoding, PositionsAreExactInDecodedText) {
    FakePlatform platform;
    // "ab", a hanzi, a Traditional form, CR LF, "cd".
    auto in = open(platform, "ab\xE4\xB8\xAD\xE9\xAB\x94\r\ncd", Encoding::utf8);
    int a = in->get();
    std::int64_t after_a = in->tell();
    EXPECT_EQ(in->get(), 'b');
    std::int64_t before_pair = in->tell();
    EXPECT_EQ(in->get(), 0xD6);
    std::int64_t mid_pair = in->tell();
    EXPECT_EQ(in->get(), 0xD0);
    int wide = in->get();
    EXPECT_EQ(wide, common::wide_character_base + 0x9AD4);
    in->unget(wide);
    std::int64_t before_wide = in->tell();
    EXPECT_EQ(in->get(), wide);
    EXPECT_EQ(in->get(), '\n');
    EXPECT_EQ(read_all(*in), "cd$");

    ASSERT_TRUE(in->seek(mid_pair));
    EXPECT_EQ(in->get(), 0xD0);
    ASSERT_TRUE(in->seek(before_wide));
    EXPECT_EQ(in->get(), wide);
    ASSERT_TRUE(in->seek(before_pair));
    EXPECT_EQ(in->get(), 0xD6);
    // The word look-ahead: seek back, then push back the letter read first.
    ASSERT_TRUE(in->seek(after_a));
    in->unget(a);
    EXPECT_EQ(in->tell(), 0);
    EXPECT_EQ(read_all(*in), "ab\xD6\xD0<U+9AD4>\ncd$");
}

// Seeking back into a GB2312 pair reads its second byte as the second byte
// again, even one from 0x81 to 0xA0, which elsewhere leads a substitute.
TEST(TextDecoding, PositionsAreExactInGb2312Pairs) {
    FakePlatform platform;
    auto in = open(platform, "\xB0\x85\x85\x41\xB0\xA1", Encoding::gb2312);
    EXPECT_EQ(in->get(), 0xB0);
    const std::int64_t mid_pair = in->tell();
    EXPECT_EQ(in->get(), 0x85);
    const std::int64_t after_pair = in->tell();
    const int substitute = common::wide_character_base + static_cast<int>(common::invalid_sequence);
    EXPECT_EQ(in->get(), substitute);
    in->unget(substitute);
    EXPECT_EQ(in->tell(), after_pair);
    EXPECT_EQ(in->get(), substitute);
    EXPECT_EQ(in->get(), 0xB0);
    ASSERT_TRUE(in->seek(mid_pair));
    EXPECT_EQ(in->get(), 0x85);
    ASSERT_TRUE(in->seek(after_pair));
    EXPECT_EQ(read_all(*in), "<?>\xB0\xA1$");
}

// A pipe, standard input and a file read the same, and so does a text
// longer than everything a streamed source keeps.
TEST(TextDecoding, StreamedTextReadsAsTheFileDoes) {
    std::string big;
    for (int i = 0; i < 120000; ++i) big += "\xE4\xB8\xAD" "ab\xF0\x9F\x98\x80\n";
    const std::string small = "A\xE4\xB8\xAD\xE9\xAB\x94\n";
    for (const std::string& text : {small, big}) {
        for (Encoding e : {Encoding::automatic, Encoding::utf8}) {
            FakePlatform platform;
            auto from_file = open(platform, text, e);
            auto from_stdin = open(platform, text, e, "-");
            EXPECT_EQ(read_all(*from_stdin), read_all(*from_file));
        }
    }
}

TEST(TextDecoding, StreamedTextIsJudgedAtItsFirstByteBeyondAscii) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string delivered;
    } cases[] = {
        {"UTF-8 after ASCII", std::string(100000, 'a').substr(0, 5) + "\xE4\xB8\xAD", "aaaaa\xD6\xD0$"},
        {"GB2312", "a\xD6\xD0\x80", "a\xD6\xD0\x80$"},
        {"a byte-order mark", "\xEF\xBB\xBF\xE4\xB8\xAD", "\xD6\xD0$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        auto in = open(platform, c.bytes, Encoding::automatic, "-");
        EXPECT_EQ(read_all(*in), c.delivered);
    }
}

TEST(TextDecoding, ReadErrorIsReportedNotTakenForTheEnd) {
    for (Encoding e : {Encoding::gb2312, Encoding::utf8}) {
        FakePlatform platform;
        platform.read_fails_at["text"] = 70000;
        auto in = open(platform, std::string(100000, 'a'), e);
        std::string got = read_all(*in);
        EXPECT_LT(got.size(), 70000u);
        EXPECT_EQ(in->read_error(), "Input/output error");
    }
}

// Text read as UTF-8 takes the columns of a UTF-8 terminal: a character of
// one column comes whole as narrow, a combining mark as a mark, and only a
// character of two columns as its GB2312 code. NFC comes first.
TEST(TextDecoding, UnicodeTextTakesTheColumnsOfATerminal) {
    using common::AmbiguousWidth;
    struct Case {
        const char* name;
        AmbiguousWidth width;
        std::string bytes;
        std::string delivered;
    } cases[] = {
        {"pinyin narrow under /aw=1", AmbiguousWidth::narrow, "Zh\xC5\x8Dng", "Zh<N+014D>ng$"},
        {"pinyin a GB2312 code under /aw=2", AmbiguousWidth::wide, "Zh\xC5\x8Dng", "Zh\xA8\xADng$"},
        {"pinyin narrow and quotes wide by default", AmbiguousWidth::automatic,
         "\xE2\x80\x9C" "Zh\xC5\x8Dng\xE2\x80\x9D", "\xA1\xB0Zh<N+014D>ng\xA1\xB1$"},
        {"Greek and Cyrillic letters narrow by default", AmbiguousWidth::automatic, "\xCE\xB1\xD0\xAF",
         "<N+03B1><N+042F>$"},
        {"a narrow character with a GB2312 code stays narrow", AmbiguousWidth::narrow, "\xE2\x80\x9C",
         "<N+201C>$"},
        {"hanzi and full-width forms take two columns under every rule", AmbiguousWidth::narrow,
         "\xE4\xB8\xAD\xEF\xBC\xA1", "\xD6\xD0\xA3\xC1$"},
        {"Neutral characters take one column under every rule", AmbiguousWidth::wide, "\xE2\x80\xB9\xC2\xA2",
         "<N+2039><N+00A2>$"},
        {"the dash and the ellipsis are wide characters by default", AmbiguousWidth::automatic,
         "\xE2\x80\x94\xE2\x80\x94\xE2\x80\xA6", "<U+2014><U+2014><U+2026>$"},
        {"and narrow under /aw=1", AmbiguousWidth::narrow, "\xE2\x80\x94\xE2\x80\xA6", "<N+2014><N+2026>$"},
        {"and their GB2312 codes under /aw=2", AmbiguousWidth::wide, "\xE2\x80\x94\xE2\x80\xA6",
         "\xA1\xAA\xA1\xAD$"},
        {"e and a combining acute compose", AmbiguousWidth::automatic, "cafe\xCC\x81", "caf<N+00E9>$"},
        {"u, diaeresis and grave compose into one pinyin letter", AmbiguousWidth::automatic, "lu\xCC\x88\xCC\x80",
         "l<N+01DC>$"},
        {"a mark without a precomposed form stays a mark", AmbiguousWidth::automatic, "x\xCC\x81y",
         "x<M+0301>y$"},
        {"a mark on a hanzi", AmbiguousWidth::automatic, "\xE4\xB8\xAD\xCC\x81", "\xD6\xD0<M+0301>$"},
        {"a mark at the start of a line", AmbiguousWidth::automatic, "a\n\xCC\x81", "a\n<M+0301>$"},
        {"emoji and Traditional forms stay wide", AmbiguousWidth::narrow, "\xF0\x9F\x98\x80\xE9\xAB\x94",
         "<U+1F600><U+9AD4>$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        auto from_file = open(platform, c.bytes, Encoding::utf8, "text", c.width);
        EXPECT_EQ(read_all(*from_file), c.delivered);
        auto from_pipe = open(platform, c.bytes, Encoding::utf8, "-", c.width);
        EXPECT_EQ(read_all(*from_pipe), c.delivered);
    }
    // GBK and GB18030 text keep two columns for everything beyond ASCII.
    FakePlatform platform;
    auto gbk = open(platform, "\xA8\xA6\xA6\xC1\xA1\xB0", Encoding::gbk, "text", AmbiguousWidth::narrow);
    EXPECT_EQ(read_all(*gbk), "\xA8\xA6\xA6\xC1\xA1\xB0$");
}

// Every GB2312 character is its own NFC form and takes two columns under
// the wide rule: so "/aw=2" prints UTF-8 text exactly as its GB2312 form.
TEST(TextDecoding, EveryGb2312CharacterIsWideUnderTheWideRule) {
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char32_t c = common::gb2312_to_unicode(lead, trail);
            if (c == 0) continue;
            std::u32string text(1, c);
            common::normalize_to_nfc(text);
            ASSERT_EQ(text, std::u32string(1, c)) << std::hex << lead << trail;
            ASSERT_EQ(common::columns(c, common::AmbiguousRule::wide), 2) << std::hex << lead << trail;
            ASSERT_TRUE(common::is_composition_boundary(c)) << std::hex << lead << trail;
        }
    }
}

// The automatic choice is made once per text, on the window where the
// first character beyond ASCII stands, led by the ASCII of its line: a
// table drawn for either convention, read from a file or a pipe.
TEST(TextDecoding, AutomaticChoiceFollowsTheTablesOfTheText) {
    const std::string narrow_table =
        "    \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\n"  // ┌───┐
        "    \xE2\x94\x82\xCE\xB1\xE4\xB8\xAD\xE2\x94\x82\n"                     // │α中│
        "    \xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98\n";  // └───┘
    const std::string wide_table =
        "    \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\n"  // ┌──┐
        "    \xE2\x94\x82\xCE\xB1\xE4\xB8\xAD\xE2\x94\x82\n"      // │α中│
        "    \xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98\n";  // └──┘
    for (const char* name : {"text", "-"}) {
        SCOPED_TRACE(name);
        FakePlatform platform;
        auto narrow = open(platform, narrow_table, Encoding::automatic, name, common::AmbiguousWidth::automatic);
        EXPECT_EQ(read_all(*narrow),
                  "    <N+250C><N+2500><N+2500><N+2500><N+2510>\n    <N+2502><N+03B1>\xD6\xD0<N+2502>\n"
                  "    <N+2514><N+2500><N+2500><N+2500><N+2518>\n$");
        auto wide = open(platform, wide_table, Encoding::automatic, name, common::AmbiguousWidth::automatic);
        EXPECT_EQ(read_all(*wide), "    \xA9\xB0\xA9\xA4\xA9\xA4\xA9\xB4\n    \xA9\xA6\xA6\xC1\xD6\xD0\xA9\xA6\n"
                                   "    \xA9\xB8\xA9\xA4\xA9\xA4\xA9\xBC\n$");
    }
}

TEST(TextDecoding, LineNumbers) {
    FakePlatform platform;
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "\xE4\xB8\xAD\r\n";  // many windows of decoded text
    auto in = open(platform, text, Encoding::utf8);
    EXPECT_EQ(in->line_number(), 1);
    for (int lines = 0; lines < 20000;)
        if (in->get() == '\n') ++lines;
    EXPECT_EQ(in->get(), 0xD6);
    EXPECT_EQ(in->line_number(), 20001);
}

}  // namespace
