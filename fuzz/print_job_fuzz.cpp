// A whole print job of morvin24, morvin9 or hzout on the test double, from
// start-up to the last printer byte, with the options, the text, the keys
// and the extension font taken from the input.
//
// The input, in sections apart by a "\n--\n" line:
//   0. words: the program ("morvin24", "morvin9" or "hzout"; morvin24 when
//      the first word is none of them), then its options. Words that start
//      with '@' set up the machine instead: @stdin (the text comes from
//      standard input, named "-"), @short (the fonts are cut short),
//      @noziku16 (morvin9 makes ziku16 first), @noext (no extension font),
//      @broken (the printer fails).
//   1. the text.
//   2. keys: pairs of bytes, the key poll from which a key waits and the key.
//   3. the extension font; when not empty, it replaces the default one.
//
// The fonts are synthetic and made once; each job links them into a fresh
// current directory, which is also the program's own directory.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "extension_font_format.h"
#include "fake_platform.h"
#include "fuzz_input.h"
#include "make_ziku16.h"
#include "platform.h"
#include "print_jobs.h"
#include "synthetic_fonts.h"
#include "temp_dir.h"

namespace {

using testing_support::FakePlatform;
using testing_support::Program;
using testing_support::TempDir;

/// The synthetic fonts, written once for every job of the run.
class FontFolder {
public:
    FontFolder() {
        ziku_ = testing_support::synthetic_ziku();
        std::string ziku16(ziku_.size(), '\0');
        for (std::size_t at = 0; at + 32 <= ziku_.size(); at += 32)
            morvin9::convert_record(reinterpret_cast<const std::uint8_t*>(ziku_.data() + at),
                                    reinterpret_cast<std::uint8_t*>(ziku16.data() + at));
        files_ = {
            {"ziku24.1", testing_support::synthetic_ziku24_1()},
            {"ziku24.2", testing_support::synthetic_ziku24_2()},
            {"ziku", ziku_},
            {"ziku16", ziku16},
            {common::extension_font24_name, testing_support::synthetic_extension_font(24)},
            {common::extension_font16_name, testing_support::synthetic_extension_font(16)},
        };
        for (const auto& [name, bytes] : files_) testing_support::write_bytes(folder_.file(name), bytes);
    }

    /// Puts font name into the folder: linked, cut to half its length, or
    /// left out.
    enum class Put { link, short_copy, none };
    void put(FakePlatform& platform, const std::string& name, Put how) const {
        for (const auto& [file, bytes] : files_) {
            if (file != name) continue;
            if (how == Put::link) {
                if (::symlink(folder_.file(name).c_str(), platform.resolve(name).c_str()) != 0) std::abort();
            } else if (how == Put::short_copy) {
                platform.write_file(name, bytes.substr(0, bytes.size() / 2));
            }
        }
    }

private:
    TempDir folder_;
    std::string ziku_;
    std::vector<std::pair<std::string, std::string>> files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FontFolder fonts;
    std::vector<std::string_view> sections = fuzzing::split_sections(data, size, 4);
    std::vector<std::string_view> words = fuzzing::split_words(sections[0], 16);

    Program program = Program::morvin24;
    std::string name = "morvin24";
    if (!words.empty() && (words[0] == "morvin9" || words[0] == "hzout")) {
        program = words[0] == "morvin9" ? Program::morvin9 : Program::hzout;
        name = std::string(words[0]);
    }
    FakePlatform platform;
    platform.program = platform.current_directory.file(name);
    std::vector<std::string> args = {name};
    bool from_stdin = false, short_fonts = false, make_ziku16 = false, extension = true;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string_view w = words[i];
        if (w == "@stdin") from_stdin = true;
        else if (w == "@short") short_fonts = true;
        else if (w == "@noziku16") make_ziku16 = true;
        else if (w == "@noext") extension = false;
        else if (w == "@broken") platform.printer_broken = true;
        else args.emplace_back(w);
    }
    args.push_back(from_stdin ? "-" : "letter.txt");
    if (from_stdin)
        platform.standard_input = std::string(sections[1]);
    else
        platform.write_file("letter.txt", std::string(sections[1]));

    const std::string_view keys = sections[2];
    for (std::size_t i = 0; i + 1 < keys.size() && i < 64; i += 2)
        platform.press_key_at_poll(static_cast<std::uint8_t>(keys[i]), static_cast<std::uint8_t>(keys[i + 1]));

    const auto main_fonts = program == Program::morvin24 ? std::vector<std::string>{"ziku24.1", "ziku24.2"}
                            : program == Program::morvin9 ? std::vector<std::string>{"ziku", "ziku16"}
                                                          : std::vector<std::string>{"ziku"};
    for (const std::string& font : main_fonts) {
        FontFolder::Put how = short_fonts ? FontFolder::Put::short_copy : FontFolder::Put::link;
        if (font == "ziku16" && make_ziku16) how = FontFolder::Put::none;
        fonts.put(platform, font, how);
    }
    const std::string extension_name =
        program == Program::morvin24 ? common::extension_font24_name : common::extension_font16_name;
    if (!sections[3].empty())
        platform.write_file(extension_name, std::string(sections[3]));
    else if (extension)
        fonts.put(platform, extension_name, FontFolder::Put::link);

    int status = testing_support::run_job(program, platform, args);
    // A job ends with success or with the one failure status, nothing else.
    if (status != common::success_status && status != common::failure_status) std::abort();
    return 0;
}
