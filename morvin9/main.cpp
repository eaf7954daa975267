// morvin9: prints GB2312 text on 9-pin ESC/P printers as 16-dot graphics.
#include "job.h"
#include "posix_platform.h"

int main(int argc, char** argv) {
    common::PosixPlatform platform(argc, argv);
    return platform.finish(morvin9::run(platform, {argv, argv + argc}));
}
