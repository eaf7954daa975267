// The job code of the three printing programs under one name, for tests and
// harnesses that run any of them on the test double. Whatever includes this
// links morvin24_core, morvin9_core and hzout_core.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace morvin24 {
int run(common::Platform& platform, const std::vector<std::string>& args);
}
namespace morvin9 {
int run(common::Platform& platform, const std::vector<std::string>& args);
}
namespace hzout {
int run(common::Platform& platform, const std::vector<std::string>& args);
}

namespace testing_support {

enum class Program { morvin24, morvin9, hzout };

/// Runs the whole job of one program, as its main() would, on platform.
inline int run_job(Program program, common::Platform& platform, const std::vector<std::string>& args) {
    switch (program) {
    case Program::morvin24:
        return morvin24::run(platform, args);
    case Program::morvin9:
        return morvin9::run(platform, args);
    case Program::hzout:
        return hzout::run(platform, args);
    }
    return common::failure_status;
}

}  // namespace testing_support
