// fontmake: writes ziku, or ziku24.1 and ziku24.2, from a GB2312 font.
#include "job.h"

#include <iostream>

int main(int argc, char** argv) {
    return fontmake::run({argv, argv + argc}, std::cout, std::cerr);
}
