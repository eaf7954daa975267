// morvin24: prints GB2312 text as 24-dot bit images on a 24-pin printer.
#include "job.h"
#include "posix_platform.h"

int main(int argc, char** argv) {
    common::PosixPlatform platform(argc, argv);
    return platform.finish(morvin24::run(platform, {argv, argv + argc}));
}
