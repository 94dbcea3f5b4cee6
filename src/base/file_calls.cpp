#include "base/file_calls.hpp"

#include <unistd.h>

#include <cerrno>

namespace vorka {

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

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vorka
