/*
 * Opens a path read-only and hands back the descriptor only once fstat has shown that it is not a
 * directory.
 */
#include "common/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace twobody {

int open_for_reading(const std::string& path) {
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    int reason = 0;
    if (::fstat(descriptor, &status) != 0) {
        reason = errno;
    } else if (S_ISDIR(status.st_mode)) {
        reason = EISDIR;
    }
    if (reason != 0) {
        ::close(descriptor);
        // Set after close, which may itself change errno, so the caller sees the first reason.
        errno = reason;
        return -1;
    }
    return descriptor;
}

}  // namespace twobody
