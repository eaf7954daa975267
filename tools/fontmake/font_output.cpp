#include "font_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fontmake {

namespace {

/// Writes all bytes to fd; false with errno set on a failure.
bool write_all(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, data, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Creates path (which must not exist) with the bytes, synced to the disk.
/// False with errno set on a failure.
bool write_new_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int saved_errno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved_errno = errno;
    }
    errno = saved_errno;
    return written;
}

/// Makes the renames done so far lasting; a failure here loses nothing
/// that a crash right after the run would not, so it is not reported.
void sync_folder(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// One file of the run on its way into place.
struct Replacement {
    std::string target;     ///< its path in the output folder
    std::string fresh;      ///< the new file, in the scratch folder
    std::string kept;       ///< where the older file is kept aside
    bool had_old = false;   ///< an older file (not a folder) was at target
    bool linked = false;    ///< the older file is kept as a second link already
    bool moved = false;     ///< the older file has been moved to kept
    bool placed = false;    ///< the new file is at target
};

/// "a", "a and b", "a, b and c".
std::string join(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

/*
 * Puts every older file back after a failed rename. A file that had no
 * older version is removed again. Returns what is left, for the message.
 */
std::string roll_back(std::vector<Replacement>& run, std::vector<std::string>& kept) {
    std::vector<std::string> new_ones, old_ones;
    for (Replacement& r : run) {
        bool restored = true;
        if (r.placed) {
            restored = r.had_old ? std::rename(r.kept.c_str(), r.target.c_str()) == 0
                                 : ::unlink(r.target.c_str()) == 0;
        } else if (r.moved) {
            restored = std::rename(r.kept.c_str(), r.target.c_str()) == 0;
        }
        if (restored) {
            old_ones.push_back(r.target);
        } else if (r.placed) {
            new_ones.push_back(r.target);
            if (r.had_old) kept.push_back(r.kept);
        } else {
            kept.push_back(r.kept);
        }
    }
    if (new_ones.empty() && kept.empty()) return "nothing was replaced";
    std::string left = "the older files could not all be put back: ";
    if (!new_ones.empty()) left += join(new_ones) + (new_ones.size() == 1 ? " is" : " are") + " new, ";
    if (!old_ones.empty()) left += join(old_ones) + (old_ones.size() == 1 ? " is" : " are") + " as before, ";
    if (!kept.empty()) left += "the older files are kept as " + join(kept) + ", ";
    return left + "run fontmake again";
}

/// Removes the scratch folder and what it holds, but for the files in
/// keep (and then the folder that holds them).
void remove_scratch(const std::string& scratch, const std::vector<Replacement>& run,
                    const std::vector<std::string>& keep = {}) {
    for (const Replacement& r : run) {
        ::unlink(r.fresh.c_str());
        if (std::find(keep.begin(), keep.end(), r.kept) == keep.end()) ::unlink(r.kept.c_str());
    }
    if (keep.empty()) ::rmdir(scratch.c_str());
}

}  // namespace

std::string path_in(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

/*
 * The scratch folder, ".fontmake.XXXXXX" in dir, is private to the run and
 * on the same file system as the targets, so every step into place is one
 * rename. An older file is kept aside as a second hard link, so the target
 * is never missing; on a file system without hard links it is moved aside
 * just before its new file is renamed in. A folder standing at a target has
 * nothing to keep: the rename onto it fails and the run is rolled back.
 */
bool write_font_files(const std::string& dir, const std::vector<FontFile>& files, std::string& error) {
    std::string first_target = path_in(dir, files.empty() ? "" : files.front().name);
    std::string scratch = path_in(dir, ".fontmake.XXXXXX");
    if (::mkdtemp(scratch.data()) == nullptr) {
        error = "cannot write " + first_target + ": " + std::strerror(errno) + "; nothing was replaced";
        return false;
    }
    std::vector<Replacement> run;
    for (const FontFile& file : files) {
        Replacement r;
        r.target = path_in(dir, file.name);
        r.fresh = path_in(scratch, file.name);
        r.kept = path_in(scratch, file.name + ".old");
        if (!write_new_file(r.fresh, file.bytes)) {
            error = "cannot write " + r.target + ": " + std::strerror(errno) + "; nothing was replaced";
            run.push_back(r);
            remove_scratch(scratch, run);
            return false;
        }
        run.push_back(r);
    }

    for (Replacement& r : run) {
        struct stat info {};
        r.had_old = ::lstat(r.target.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
        r.linked = r.had_old && ::link(r.target.c_str(), r.kept.c_str()) == 0;
    }
    for (Replacement& r : run) {
        bool step_done = true;
        if (r.had_old && !r.linked) {
            step_done = std::rename(r.target.c_str(), r.kept.c_str()) == 0;
            r.moved = step_done;
        }
        if (step_done) {
            step_done = std::rename(r.fresh.c_str(), r.target.c_str()) == 0;
            r.placed = step_done;
        }
        if (!step_done) {
            int failure = errno;
            std::vector<std::string> kept;
            std::string left = roll_back(run, kept);
            error = "cannot write " + r.target + ": " + std::strerror(failure) + "; " + left;
            remove_scratch(scratch, run, kept);
            sync_folder(dir);
            return false;
        }
    }
    sync_folder(dir);
    remove_scratch(scratch, run);
    return true;
}

}  // namespace fontmake
