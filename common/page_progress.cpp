/*
 * Keeps the current page and whether the text has ended, and redraws the progress through the
 * platform on each new page and once at the end.
 */
#include "page_progress.h"

namespace common {

void PageProgress::page_begun(int page) {
    page_ = page;
    show();
}

void PageProgress::text_ended() {
    if (total_known_) return;
    total_known_ = true;
    show();
}

void PageProgress::stopped_by_esc() { platform_.end_progress("stopped by Esc on page " + std::to_string(page_)); }

void PageProgress::show() {
    std::string text = "page " + std::to_string(page_);
    // Once the text has ended, the current page is the last, so it stands as the total.
    if (total_known_) text += " of " + std::to_string(page_);
    platform_.show_progress(text);
}

}  // namespace common
