/*
 * Reads the page-ranges option and filters a printer stream down to the chosen pages.
 * read_page_ranges turns the text into ranges. PageSelector::feed has its EscpStream read up to
 * each form feed: chosen pages pass, and the bytes of an unchosen page are held until that page
 * uses paper, then dropped. end_copy lets the held bytes pass, counts the pages and resets for the
 * next copy.
 */
#include "page_selection.h"

#include <cctype>
#include <climits>

namespace morvintext {

namespace {

void skip_spaces(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

/// A page number at the start of text, taken off it; 0 when there is none.
int take_number(std::string_view& text) {
    skip_spaces(text);
    long value = 0;
    std::size_t digits = 0;
    // Taking digits stops once the value passes INT_MAX; such a number then reads as 0, which the
    // caller rejects.
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) && value <= INT_MAX) {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    text.remove_prefix(digits);
    skip_spaces(text);
    return digits == 0 || value > INT_MAX ? 0 : static_cast<int>(value);
}

}  // namespace

bool read_page_ranges(std::string_view text, PageRanges& ranges) {
    PageRanges read;
    while (true) {
        PageRange range;
        std::string_view rest = text;
        skip_spaces(rest);
        // "-2" keeps the default first page of 1.
        const bool open_start = !rest.empty() && rest.front() == '-';
        if (!open_start) {
            range.first = take_number(rest);
            if (range.first == 0) return false;
        }
        range.last = range.first;
        if (!rest.empty() && rest.front() == '-') {
            rest.remove_prefix(1);
            skip_spaces(rest);
            // "7-" and "7-,3" run to INT_MAX, standing for the last page.
            range.last = rest.empty() || rest.front() == ',' ? INT_MAX : take_number(rest);
            if (range.last == 0 || range.last < range.first) return false;
        }
        read.push_back(range);
        // A trailing comma ("1,") loops once more on empty text, finds no number and fails.
        if (rest.empty()) break;
        if (rest.front() != ',') return false;
        text = rest.substr(1);
    }
    // ranges changes only when the whole text reads.
    ranges = std::move(read);
    return true;
}

bool in_ranges(const PageRanges& ranges, int page) {
    for (const PageRange& r : ranges)
        if (page >= r.first && page <= r.last) return true;
    return false;
}

void PageSelector::end_page() {
    held_.clear();
    ++page_;
}

void PageSelector::feed(const std::uint8_t* data, std::size_t count, const Output& out) {
    while (count > 0) {
        bool form_feed = false;
        std::size_t taken = 0;
        if (in_ranges(ranges_, page_)) {
            taken = stream_.feed_to_form_feed(data, count, form_feed);
            out(data, taken);
            if (form_feed) ++pages_passed_;
        } else if (!stream_.page_used()) {
            // Settings, until the page shows it is a page.
            taken = stream_.feed_to_form_feed(data, 1, form_feed);
            if (!stream_.page_used() && !form_feed) held_.push_back(static_cast<char>(*data));
            // Once the page uses paper, its held settings are dropped, and the rest of the page
            // goes through the dropping branch below.
            if (stream_.page_used()) held_.clear();
        } else {
            taken = stream_.feed_to_form_feed(data, count, form_feed);
        }
        if (form_feed) end_page();
        data += taken;
        count -= taken;
    }
}

void PageSelector::end_copy(const Output& out) {
    if (!held_.empty()) out(reinterpret_cast<const std::uint8_t*>(held_.data()), held_.size());
    // Full pages plus a last page that used paper: after three form feeds and nothing more, page_
    // is 4 and 3 pages were seen.
    pages_seen_ = page_ - 1 + (stream_.page_used() ? 1 : 0);
    if (stream_.page_used() && in_ranges(ranges_, page_)) ++pages_passed_;
    held_.clear();
    page_ = 1;
    stream_ = common::EscpStream();
}

}  // namespace morvintext
