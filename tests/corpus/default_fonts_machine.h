// A fake machine for whole jobs with the default fonts the build made.
#pragma once

#include <optional>
#include <string>

#include "fake_platform.h"
#include "make_ziku16.h"
#include "temp_dir.h"

namespace corpus_testing {

/// A fake machine whose current directory holds the default fonts (and a
/// ziku16 made from ziku), so every program finds them there or beside
/// itself, "program" being its own name in that directory.
struct DefaultFontsMachine {
    testing_support::FakePlatform platform;
    DefaultFontsMachine() {
        for (const char* name :
             {"ziku", "ziku24.1", "ziku24.2", "ziku24.ext", "ziku.ext", "ziku.half", "ziku24.half", "ziku24.mono"})
            platform.write_file(name, testing_support::read_bytes(std::string(DEFAULT_FONT_DIR) + "/" + name));
        platform.program = platform.current_directory.file("program");
        std::string made_in;
        morvin9::make_ziku16(platform, platform.current_directory.path() + "/", std::nullopt, made_in);
        platform.console_text.clear();
    }
};

}  // namespace corpus_testing
