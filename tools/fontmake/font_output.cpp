#include "font_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

/// The permissions a newly created file would get: 0666 less the umask.
mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void remove_all(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) ::unlink(path.c_str());
}

}  // namespace

std::string path_in(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

/*
 * The temporary names start with a dot and end in six random characters,
 * so they never clash with a font file or with another run.
 */
bool write_font_files(const std::string& dir, const std::vector<FontFile>& files, std::string& error) {
    std::vector<std::string> temporaries;
    for (const FontFile& file : files) {
        std::string target = path_in(dir, file.name);
        std::string pattern = path_in(dir, "." + file.name + ".XXXXXX");
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            error = "cannot write " + target + ": " + std::strerror(errno);
            remove_all(temporaries);
            return false;
        }
        temporaries.push_back(pattern);
        bool written = ::fchmod(fd, new_file_mode()) == 0 && write_all(fd, file.bytes.data(), file.bytes.size());
        int saved_errno = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            saved_errno = errno;
        }
        if (!written) {
            error = "cannot write " + target + ": " + std::strerror(saved_errno);
            remove_all(temporaries);
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string target = path_in(dir, files[i].name);
        if (std::rename(temporaries[i].c_str(), target.c_str()) != 0) {
            error = "cannot write " + target + ": " + std::strerror(errno);
            remove_all({temporaries.begin() + static_cast<std::ptrdiff_t>(i), temporaries.end()});
            return false;
        }
    }
    return true;
}

}  // namespace fontmake
