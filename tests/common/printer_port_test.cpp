// The printer commands, byte by byte, as the port sends them.
#include "printer_port.h"

#include <gtest/gtest.h>

#include <functional>

#include "byte_compare.h"
#include "fake_platform.h"

namespace {

using testing_support::bytes;

// Each case pairs a call with the exact bytes it must send; two-byte counts go low byte first, so
// bit_image(39, 300) ends 44, 1 since 300 = 1 × 256 + 44, and bit_image_120(882) ends 0x72, 0x03
// since 882 = 3 × 256 + 114.
TEST(PrinterPort, EachCommandAndItsBytes) {
    const struct {
        const char* name;
        std::function<void(common::PrinterPort&)> send;
        std::string expected;
    } cases[] = {
        {"ESC 3 n", [](common::PrinterPort& p) { p.set_line_spacing(24); }, bytes({0x1B, 0x33, 24})},
        {"ESC 3 takes the low 8 bits", [](common::PrinterPort& p) { p.set_line_spacing(256 + 36); },
         bytes({0x1B, 0x33, 36})},
        {"ESC A n", [](common::PrinterPort& p) { p.set_line_spacing_72(12); }, bytes({0x1B, 0x41, 12})},
        {"ESC 2", [](common::PrinterPort& p) { p.take_ibm_line_spacing(); }, bytes({0x1B, 0x32})},
        {"ESC * m n1 n2", [](common::PrinterPort& p) { p.bit_image(39, 300); }, bytes({0x1B, 0x2A, 39, 44, 1})},
        {"ESC L n1 n2", [](common::PrinterPort& p) { p.bit_image_120(882); }, bytes({0x1B, 0x4C, 0x72, 0x03})},
        {"CR LF", [](common::PrinterPort& p) { p.crlf(); }, bytes({0x0D, 0x0A})},
        {"FF", [](common::PrinterPort& p) { p.form_feed(); }, bytes({0x0C})},
        {"ESC @", [](common::PrinterPort& p) { p.initialize(); }, bytes({0x1B, 0x40})},
        {"ESC C n", [](common::PrinterPort& p) { p.set_page_length_lines(66); }, bytes({0x1B, 0x43, 66})},
        {"ESC C NUL n", [](common::PrinterPort& p) { p.set_page_length_inches(11); }, bytes({0x1B, 0x43, 0, 11})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform for each case, so platform.printer holds only that case's bytes.
        testing_support::FakePlatform platform;
        {
            // The port lives in its own block and is destroyed before the comparison, so anything
            // it sends only at its end is counted too.
            common::PrinterPort port(platform);
            c.send(port);
        }
        EXPECT_BYTES(c.expected, platform.printer);
    }
}

}  // namespace
