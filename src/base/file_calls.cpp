/*
 * Wraps open and write so that signals do not cut them short, and sorts open errors into the few
 * kinds callers tell apart.
 */
#include "base/file_calls.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorka {

// An error of 0 would come out as Unreadable, so a RegularOpen that found no regular file must be
// recognised before asking here.
OpenFailure FailureOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return OpenFailure::Missing;
    case ELOOP:  // a link where none may be followed
    case ENXIO:  // a socket
    case EISDIR:
        return OpenFailure::NotRegular;
    default:
        return OpenFailure::Unreadable;
    }
}

RegularOpen OpenRegular(const std::filesystem::path& path, int flags, unsigned permissions) {
    int fd;
    do fd = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return RegularOpen{-1, errno, 0};
    struct stat st {};
    // Asking the descriptor, not the name, checks the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return RegularOpen{};
    }
    return RegularOpen{fd, 0, static_cast<std::uint64_t>(st.st_size)};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure too, or the loop might never end.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vorka
