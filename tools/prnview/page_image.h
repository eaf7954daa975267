// Writing page pictures as image files: one PNG a page (libpng), or all pages
// in one PDF (cairo). The only part of prnview that knows the image libraries.
//
// A file shows up under its name only when it is whole: it is written under a
// hidden temporary name in the same folder and renamed when complete. When a
// write fails (a full disk), the temporary file is removed and a file of the
// name from an earlier run stays as it was.
#pragma once

#include <memory>
#include <string>

#include "page_raster.h"

namespace prnview {

/// Writes one page as a 1-bit greyscale PNG, black dots on white. Empty when
/// the file was written; otherwise the reason (without a line end).
std::string write_png(const PageRaster& page, const std::string& path);

/// A PDF file that takes pages one by one, each as large as the paper. It gets
/// its name when closed without a failure, and is removed after one.
class PdfDocument {
public:
    /// Opens the file for writing; check error() afterwards.
    explicit PdfDocument(const std::string& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    /// Adds a page; false when the document cannot be written.
    bool add_page(const PageRaster& page);
    /// Writes out the document, closes the file and gives it its name; false
    /// when that or an earlier page failed (the file is then removed).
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
