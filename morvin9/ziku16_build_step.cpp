// Build step: makes ziku16 from ziku in one folder, as morvin9 would on
// its first run, so that the build and the install ship it ready.
//
//   ziku16_build_step FOLDER
#include <string>

#include "make_ziku16.h"
#include "posix_platform.h"

int main(int argc, char** argv) {
    common::PosixPlatform platform(argc, argv);
    if (argc != 2) {
        platform.report("usage: ziku16_build_step FOLDER");
        return platform.finish(2);
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    platform.files().remove_file(folder + "ziku16");
    std::string made_in;
    morvin9::MakeResult result = morvin9::make_ziku16(platform, folder, std::nullopt, made_in);
    return platform.finish(result == morvin9::MakeResult::failed ? common::failure_status : common::success_status);
}
