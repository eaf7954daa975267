// hzout: prints a GB2312 text file on a 9-pin printer.
#include "job.h"
#include "posix_platform.h"

int main(int argc, char** argv) {
    common::PosixPlatform platform(argc, argv);
    return platform.finish(hzout::run(platform, {argv, argv + argc}));
}
