// Running fontmake in-process, and what the tests compare its files with.
#pragma once

#include "job.h"

#include <dirent.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace fontmake_testing {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

/// fontmake with args after its name.
inline RunResult run_fontmake(std::vector<std::string> args) {
    args.insert(args.begin(), "fontmake");
    std::ostringstream out, err;
    int status = fontmake::run(args, out, err);
    return {status, out.str(), err.str()};
}

/// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// An asymmetric glyph, 10 columns by 12 rows, that shows any flip or shift.
inline const std::vector<std::string> flag = {
    "##########", "#.........", "#.#######.", "#.#.......", "#.#.####..", "#.#.#.....",
    "#.#.#.##..", "#.#.#.....", "#.#.#.....", "#.#.......", "#.........", "##........",
};

/// The flag in a cell of `size` dots with its top-left dot at (top, left).
inline std::vector<std::string> flag_in_cell(int size, int top, int left) {
    std::vector<std::string> rows(size, std::string(size, '.'));
    for (std::size_t r = 0; r < flag.size(); ++r)
        for (std::size_t c = 0; c < flag[r].size(); ++c)
            if (flag[r][c] == '#') rows[top + r][left + c] = '#';
    return rows;
}

}  // namespace fontmake_testing
