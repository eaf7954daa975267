// A whole print job of morvin24, morvin9 or hzout on the test double, from
// start-up to the last printer byte, with the options, the text, the keys
// and the extension font taken from the input.
//
// The input, in sections apart by a "\n--\n" line:
//   0. words: the program (a name of the program table; its first row when
//      the first word is none of them), then its options. Words that start
//      with '@' set up the machine instead: @stdin (the text comes from
//      standard input, named "-"), @short (the fonts are cut short),
//      @noziku16 (morvin9 makes ziku16 first), @noext (no extension font),
//      @broken (the printer fails), @same (see below).
//   1. the text.
//   2. keys: pairs of bytes, the key poll from which a key waits and the key.
//   3. the extension font; when not empty, it replaces the default one.
//
// With @same the text is first made into GB2312 text that every encoding
// can hold (bytes from 0x80 on become the nearest assigned GB2312 pair),
// and the job runs twice, on that text with /enc=gb2312 and on its UTF-8
// form with /enc=utf8 and ambiguous characters two columns wide (/aw=2):
// the two printer streams must be the same.
//
// The fonts are synthetic and made once; each job links them into a fresh
// current directory, which is also the program's own directory.
#include <iconv.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "extension_font_format.h"
#include "fake_platform.h"
#include "fuzz_input.h"
#include "column_widths.h"
#include "gb2312_unicode.h"
#include "make_ziku16.h"
#include "options.h"
#include "platform.h"
#include "program_table.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"
#include "text_decoding.h"

namespace {

using testing_support::FakePlatform;
using testing_support::TempDir;

/// The synthetic fonts, written once for every job of the run.
class FontFolder {
public:
    FontFolder() {
        const std::string ziku = testing_support::synthetic_ziku();
        std::string ziku16(ziku.size(), '\0');
        for (std::size_t at = 0; at + 32 <= ziku.size(); at += 32)
            morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku.data() + at),
                                    reinterpret_cast<std::uint8_t*>(ziku16.data() + at));
        files_ = {
            {"ziku24.1", testing_support::synthetic_ziku24_1()},
            {"ziku24.2", testing_support::synthetic_ziku24_2()},
            {"ziku", ziku},
            {"ziku16", ziku16},
            {common::extension_font24_name, testing_support::synthetic_extension_font(24)},
            {common::extension_font16_name, testing_support::synthetic_extension_font(16)},
            {common::half_font16_name, testing_support::synthetic_half_font(16, 8)},
            {common::half_font24_name, testing_support::synthetic_half_font(24, 24)},
            {common::mono_font24_name, testing_support::synthetic_half_font(24, 12)},
        };
        for (const auto& [name, bytes] : files_) testing_support::write_bytes(folder_.file(name), bytes);
    }

    /// Puts font name into the folder: linked, cut to half its length, or
    /// left out.
    enum class Put { link, short_copy, none };
    void put(FakePlatform& platform, const std::string& name, Put how) const {
        if (how == Put::link) {
            if (::symlink(folder_.file(name).c_str(), platform.resolve(name).c_str()) != 0) std::abort();
        } else if (how == Put::short_copy) {
            const std::string& bytes = files_.at(name);
            platform.write_file(name, bytes.substr(0, bytes.size() / 2));
        }
    }

private:
    TempDir folder_;
    std::map<std::string, std::string> files_;
};

/// One job as the input describes it.
struct JobSetup {
    const programs::Program* program = &programs::program_table().front();
    std::vector<std::string> options;
    bool from_stdin = false;
    bool short_fonts = false;
    bool make_ziku16 = false;
    bool extension = true;
    bool printer_broken = false;
    bool same_in_utf8 = false;
    std::string_view keys;
    std::string_view extension_font;
};

JobSetup read_setup(const std::vector<std::string_view>& sections) {
    JobSetup job;
    std::vector<std::string_view> words = fuzzing::split_words(sections[0], 16);
    if (!words.empty()) {
        if (const programs::Program* named = programs::find_program(words[0])) job.program = named;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string_view w = words[i];
        if (w == "@stdin") job.from_stdin = true;
        else if (w == "@short") job.short_fonts = true;
        else if (w == "@noziku16") job.make_ziku16 = true;
        else if (w == "@noext") job.extension = false;
        else if (w == "@broken") job.printer_broken = true;
        else if (w == "@same") job.same_in_utf8 = true;
        else job.options.emplace_back(w);
    }
    job.keys = sections[2];
    job.extension_font = sections[3];
    return job;
}

struct Outcome {
    int status;
    std::string printer;
};

/// Runs the job on text, with more options after the job's own.
Outcome run(const FontFolder& fonts, const JobSetup& job, const std::string& text,
            const std::vector<std::string>& more_options = {}) {
    FakePlatform platform;
    const std::string name(job.program->name);
    platform.program = platform.current_directory.file(name);
    platform.printer_broken = job.printer_broken;
    std::vector<std::string> args = {name};
    args.insert(args.end(), job.options.begin(), job.options.end());
    args.insert(args.end(), more_options.begin(), more_options.end());
    args.push_back(job.from_stdin ? "-" : "letter.txt");
    if (job.from_stdin)
        platform.standard_input = text;
    else
        platform.write_file("letter.txt", text);

    for (std::size_t i = 0; i + 1 < job.keys.size() && i < 64; i += 2) {
        const auto poll = static_cast<std::uint8_t>(job.keys[i]);
        platform.press_key_at_poll(poll, static_cast<std::uint8_t>(job.keys[i + 1]));
    }

    for (const std::string font : job.program->font_files) {
        FontFolder::Put how = job.short_fonts ? FontFolder::Put::short_copy : FontFolder::Put::link;
        if (font == "ziku16" && job.make_ziku16) how = FontFolder::Put::none;
        fonts.put(platform, font, how);
    }
    const std::string extension_name = job.program->extension_font;
    if (!job.extension_font.empty())
        platform.write_file(extension_name, std::string(job.extension_font));
    else if (job.extension)
        fonts.put(platform, extension_name, FontFolder::Put::link);

    const int status = job.program->run(platform, args);
    // A job ends with success or with the one failure status, nothing else.
    if (status != common::success_status && status != common::failure_status) std::abort();
    return {status, platform.printer};
}

/// The text made into GB2312 that UTF-8 can hold: ASCII stays, and each
/// two bytes from 0x80 on become the first assigned GB2312 cell at or
/// after the one they point to. It ends at an end-of-text byte 0x1A, which
/// ends GB2312 text alone.
std::string assigned_gb2312(std::string_view text) {
    constexpr int cells = 87 * 94;
    std::string gb2312;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte == 0x1A) break;
        if (byte < 0x80) {
            gb2312 += static_cast<char>(byte);
            continue;
        }
        const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[++i]) : 0;
        int cell = ((byte - 0x80) * 94 + next % 94) % cells;
        while (common::gb2312_to_unicode(0xA1 + cell / 94, 0xA1 + cell % 94) == 0) cell = (cell + 1) % cells;
        gb2312 += static_cast<char>(0xA1 + cell / 94);
        gb2312 += static_cast<char>(0xA1 + cell % 94);
    }
    return gb2312;
}

/// The UTF-8 form of a GB2312 text, by the C library's converter.
std::string utf8_of(const std::string& gb2312) {
    static const iconv_t converter = ::iconv_open("UTF-8", "GB2312");
    if (converter == reinterpret_cast<iconv_t>(-1)) std::abort();
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string in = gb2312, out(gb2312.size() * 2 + 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size(), room = out.size();
    if (::iconv(converter, &from, &left, &to, &room) == static_cast<std::size_t>(-1)) std::abort();
    out.resize(out.size() - room);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FontFolder fonts;
    const std::vector<std::string_view> sections = fuzzing::split_sections(data, size, 4);
    JobSetup job = read_setup(sections);
    if (!job.same_in_utf8) {
        run(fonts, job, std::string(sections[1]));
        return 0;
    }
    // Encodings and column widths are named here, so the job's own choice is left out.
    std::erase_if(job.options, [](const std::string& option) {
        return common::starts_with_ignoring_case(option, common::encoding_option) ||
               common::starts_with_ignoring_case(option, common::ambiguous_width_option);
    });
    const std::string gb2312 = assigned_gb2312(sections[1]);
    const Outcome as_gb2312 = run(fonts, job, gb2312, {"/enc=gb2312"});
    const Outcome as_utf8 = run(fonts, job, utf8_of(gb2312), {"/enc=utf8", "/aw=2"});
    if (as_gb2312.status != as_utf8.status || as_gb2312.printer != as_utf8.printer) std::abort();
    return 0;
}
