// The image files: a PNG a page and one PDF, checked by their headers.
#include "page_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "temp_dir.h"

namespace {

/// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

std::uint32_t big_endian_at(const std::string& data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

/// Occurrences of "/Type /Page" that are pages, not the page tree.
int pdf_page_count(const std::string& pdf) {
    int count = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        count += pdf.compare(at, 12, "/Type /Pages") != 0;
    return count;
}

TEST(PageImage, WritesAOneBitPngPerPage) {
    testing_support::TempDir dir;
    prnview::PageRaster page(100, 40, 180, 1);
    page.fill(10, 20, 5, 6);
    std::string path = dir.file("page-001.png");
    EXPECT_EQ(prnview::write_png(page, path), "");
    std::string png = testing_support::read_bytes(path);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian_at(png, 16), 100u);  // width
    EXPECT_EQ(big_endian_at(png, 20), 40u);   // height
    EXPECT_EQ(png[24], 1);                    // bit depth
    EXPECT_EQ(png[25], 0);                    // greyscale
    EXPECT_NE(png.find("pHYs"), std::string::npos);  // the resolution is recorded
    EXPECT_EQ(folder_names(dir.path()), Names{"page-001.png"});  // nothing else left behind
}

TEST(PageImage, WritesAllPagesIntoOnePdf) {
    testing_support::TempDir dir;
    std::string path = dir.file("pages.pdf");
    {
        prnview::PdfDocument pdf(path);
        ASSERT_EQ(pdf.error(), "");
        for (int n = 1; n <= 3; ++n) {
            prnview::PageRaster page(1530, 1980, 180, n);
            page.fill(0, 10 * n, 0, 10);
            EXPECT_TRUE(pdf.add_page(page));
        }
        EXPECT_TRUE(pdf.close());
    }
    EXPECT_EQ(folder_names(dir.path()), Names{"pages.pdf"});
    std::string pdf = testing_support::read_bytes(path);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(pdf_page_count(pdf), 3);
    // 1530 x 1980 pixels at 180 dpi: 8.5 x 11 inches, 612 x 792 points.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
}

TEST(PageImage, ReportsFilesThatCannotBeWritten) {
    testing_support::TempDir dir;
    prnview::PageRaster page(10, 10, 180, 1);
    EXPECT_EQ(prnview::write_png(page, dir.file("missing/page-001.png")), "No such file or directory");
    prnview::PdfDocument pdf(dir.file("missing/pages.pdf"));
    EXPECT_EQ(pdf.error(), "No such file or directory");
    EXPECT_FALSE(pdf.add_page(page));
    EXPECT_FALSE(pdf.close());
}

// A file that the disk takes only in part is removed: no truncated page is
// left under its name, and the file of that name from an earlier run stays as
// it was.
TEST(PageImage, FilesWrittenHalfWayAreRemoved) {
    testing_support::TempDir dir;
    testing_support::write_bytes(dir.file("page-002.png"), "earlier run");
    testing_support::write_bytes(dir.file("pages.pdf"), "earlier run");
    prnview::PageRaster page(1530, 1980, 180, 1);
    for (int y = 0; y < page.height(); y += 3) page.fill(y % 50, y % 50 + 700, y, y + 1);
    {
        prnview_test::FileSizeLimit full_disk(200);
        ASSERT_TRUE(full_disk.ok());
        EXPECT_EQ(prnview::write_png(page, dir.file("page-001.png")), "File too large");
        EXPECT_EQ(prnview::write_png(page, dir.file("page-002.png")), "File too large");
        prnview::PdfDocument pdf(dir.file("pages.pdf"));
        for (int n = 0; n < 3; ++n) pdf.add_page(page);
        EXPECT_FALSE(pdf.close());
        EXPECT_EQ(pdf.error(), "File too large");
    }
    EXPECT_EQ(folder_names(dir.path()), (Names{"page-002.png", "pages.pdf"}));
    EXPECT_EQ(testing_support::read_bytes(dir.file("page-002.png")), "earlier run");
    EXPECT_EQ(testing_support::read_bytes(dir.file("pages.pdf")), "earlier run");
    // With room again, the earlier files are replaced.
    EXPECT_EQ(prnview::write_png(page, dir.file("page-002.png")), "");
    EXPECT_EQ(testing_support::read_bytes(dir.file("page-002.png")).substr(1, 3), "PNG");
}

}  // namespace
