// Writing page pictures as image files: one PNG a page (libpng), or all pages
// in one PDF (cairo). The only part of prnview that knows the image libraries.
#pragma once

#include <memory>
#include <string>

#include "page_raster.h"

namespace prnview {

/// Writes one page as a 1-bit greyscale PNG, black dots on white. Empty when
/// the file was written; otherwise the reason (without a line end).
std::string write_png(const PageRaster& page, const std::string& path);

/// A PDF file that takes pages one by one, each as large as the paper.
class PdfDocument {
public:
    /// Opens the file for writing; check error() afterwards.
    explicit PdfDocument(const std::string& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    /// Adds a page; false when the document cannot be written.
    bool add_page(const PageRaster& page);
    /// Writes out the document and closes the file; false when that failed.
    bool close();
    /// Empty while all went well; otherwise the reason.
    const std::string& error() const { return error_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string path_;
    std::string error_;
};

}  // namespace prnview
