// The pages of a job that the job's page-ranges option asks for.
//
// The programs lay out the whole text, so a page keeps its place, its lines
// and its page number "(n)" whichever pages are printed. The filter then
// passes on only the chosen pages of the printer stream: a page is what lies
// between two form feeds, and every page of the programs' streams sets the
// line spacing it feeds with, so it prints alone as it prints in the whole
// job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "escp_stream.h"

namespace morvintext {

/// Pages first to last of a job, counted from 1.
struct PageRange {
    int first = 1;
    int last = 1;
};
using PageRanges = std::vector<PageRange>;

/*
 * Reads the value of page-ranges as CUPS passes it: ranges separated by
 * commas, each a page ("5"), two pages ("1-3"), or open at one end ("7-" to
 * the last page, "-2" from the first). Spaces are allowed around the
 * numbers. False for anything else (a range that runs backwards, page 0).
 */
bool read_page_ranges(std::string_view text, PageRanges& ranges);

/// True when the page is in one of the ranges.
bool in_ranges(const PageRanges& ranges, int page);

/*
 * Passes on the pages of a printer stream that the ranges choose. Page n is
 * the bytes after the (n-1)th form feed up to and including the nth. The
 * bytes of a page not chosen are dropped, but for those that come before
 * it uses the paper (settings such as a line spacing): they are held, and
 * pass when the stream ends there, so the end of the job (the closing line
 * spacing after its last page) always passes.
 */
class PageSelector {
public:
    using Output = std::function<void(const std::uint8_t* data, std::size_t count)>;

    explicit PageSelector(PageRanges ranges) : ranges_(std::move(ranges)) {}

    /// Takes count more bytes of the stream; out gets the bytes that pass.
    void feed(const std::uint8_t* data, std::size_t count, const Output& out);
    /// Ends the stream of one copy: the bytes held pass, and the next bytes
    /// begin page 1 again.
    void end_copy(const Output& out);

    /// The pages of the last copy ended (of the stream so far before that).
    int pages_seen() const { return pages_seen_; }
    /// The pages passed on, all copies together.
    int pages_passed() const { return pages_passed_; }

private:
    void end_page();

    PageRanges ranges_;
    common::EscpStream stream_;  ///< the stream of this copy, as the printer reads it
    int page_ = 1;               ///< the page the next byte belongs to
    int pages_seen_ = 0;
    int pages_passed_ = 0;
    std::string held_;           ///< bytes of a page not chosen that has not used the paper yet
};

}  // namespace morvintext
