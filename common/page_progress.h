// What a print job shows of its progress while it runs.
#pragma once

#include <string>

#include "platform.h"

namespace common {

/// The page a job is printing, shown through Platform::show_progress:
/// "page 12", and "page 40 of 40" once the text has been read to its end
/// (only then is the number of pages known). Used by every page loop.
class PageProgress {
public:
    explicit PageProgress(Platform& platform) : platform_(platform) {}

    /// Page number page (1 for the first) is begun.
    void page_begun(int page);
    /// The text has been read to its end: the page being printed is the
    /// last one. Shown once, however often it is called.
    void text_ended();
    /// Esc stopped the job: the progress gives way to one line that stays,
    /// "stopped by Esc on page 12".
    void stopped_by_esc();

private:
    void show();

    Platform& platform_;
    int page_ = 0;
    bool total_known_ = false;
};

}  // namespace common
