// prnview: draws the pages a dot-matrix printer would print from a printer
// byte stream, as PNG pictures and a PDF.
#include <iostream>

#include "job_setup.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return prnview::run({argv, argv + argc}, std::cout, std::cerr);
}
