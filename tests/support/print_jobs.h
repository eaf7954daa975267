// The job code of the printing programs by name, for tests and harnesses
// that run any of them on the test double. Whatever includes this links
// morvin_programs, the table of the programs.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "program_table.h"

namespace testing_support {

/// Runs the whole job of the program named, as its main() would, on
/// platform. The name must be one of the table's.
inline int run_job(std::string_view program, common::Platform& platform, const std::vector<std::string>& args) {
    const programs::Program* row = programs::find_program(program);
    if (!row) std::abort();
    return row->run(platform, args);
}

}  // namespace testing_support
