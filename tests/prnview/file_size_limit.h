// A disk that fills up, for the tests of files written half way: while a
// FileSizeLimit lives, no file of this process grows past the limit, and a
// write past it fails with EFBIG ("File too large") as one fails with ENOSPC on
// a full disk. It needs no privilege and no special file system, as lowering
// one's own limit is always allowed.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace prnview_test {

class FileSizeLimit {
public:
    /// Limits files to `bytes`; ok() tells whether the limit took hold.
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
        // Past the limit the kernel also sends SIGXFSZ, which would end the test.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (ok_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        if (previous_handler_ != SIG_ERR) std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = SIG_ERR;
    bool ok_ = false;
};

}  // namespace prnview_test
