#include "base/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/file_calls.hpp"

namespace vorka {

namespace fs = std::filesystem;

OutputFile::OutputFile(const fs::path& path, Mode mode, unsigned permissions) {
    // O_NONBLOCK: a named pipe without a reader is refused at once (ENXIO)
    // instead of waiting for one; with a reader it opens, and the look
    // after the opening refuses it.
    int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_CREAT;
    if (mode == Mode::Append) flags |= O_WRONLY | O_APPEND;
    if (mode == Mode::Keep) flags |= O_RDWR;
    if (mode == Mode::New) flags |= O_WRONLY | O_EXCL;
    const RegularOpen opened = OpenRegular(path, flags, permissions);
    if (opened.fd < 0) {
        // Something that is no regular file, or anything at all for New.
        const bool there = opened.error == 0 || opened.error == EEXIST;
        failure_ = there ? OpenFailure::NotRegular : FailureOf(opened.error);
        error_ = opened.error;
        return;
    }
    // A regular file: writes may block as writes to a disk do.
    const int status = ::fcntl(opened.fd, F_GETFL);
    if (status >= 0) ::fcntl(opened.fd, F_SETFL, status & ~O_NONBLOCK);
    fd_ = opened.fd;
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Note(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

std::string OutputFile::Start(std::size_t bytes) {
    std::string start(bytes, '\0');
    if (fd_ < 0) return {};
    ssize_t n;
    do n = ::pread(fd_, start.data(), bytes, 0);
    while (n < 0 && errno == EINTR);
    start.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return start;
}

bool OutputFile::Truncate() {
    if (fd_ < 0) return false;
    buffer_.clear();
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return Note(errno);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) return false;
    buffer_.append(bytes);
    return buffer_.size() < kFileBufferBytes || Flush();
}

bool OutputFile::Flush() {
    if (fd_ < 0 || error_ != 0) return false;
    errno = 0;
    const bool ok = WriteAll(fd_, std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size()));
    buffer_.clear();
    return ok || Note(errno != 0 ? errno : EIO);
}

bool OutputFile::Close() {
    if (fd_ < 0) return error_ == 0;
    Flush();
    if (::close(fd_) != 0 && errno != EINTR) Note(errno);  // EINTR: the file is closed all the same
    fd_ = -1;
    return error_ == 0;
}

std::string OutputFile::Error() const { return error_ != 0 ? std::strerror(error_) : ""; }

}  // namespace vorka
