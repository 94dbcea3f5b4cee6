#include "base/output_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/file_calls.hpp"
#include "base/replace_file.hpp"

namespace vorka {

namespace fs = std::filesystem;

OutputFile::OutputFile(const fs::path& path, Mode mode, unsigned permissions) {
    if (mode == Mode::Replace) {
        OpenReplacement(path, permissions);
        return;
    }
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

// The name first, as Keep opens it (a regular file or a new one, no link,
// no pipe), locked; then the temporary beside it, made new.
void OutputFile::OpenReplacement(const fs::path& path, unsigned permissions) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_RDONLY;
    // A few tries: a writer that finished may have renamed its file over the
    // one just opened, which then stands under the name no more.
    for (int attempt = 0; attempt < 5 && nameFd_ < 0; ++attempt) {
        RegularOpen opened = OpenRegular(path, kFlags | O_CREAT | O_EXCL, permissions);
        madeName_ = opened.fd >= 0;
        if (opened.fd < 0 && opened.error == EEXIST) opened = OpenRegular(path, kFlags);
        if (opened.fd < 0) {
            if (opened.error == ENOENT) continue;  // gone between the two opens
            failure_ = opened.error == 0 ? OpenFailure::NotRegular : FailureOf(opened.error);
            error_ = opened.error;
            return;
        }
        if (::flock(opened.fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(opened.fd);
            busy_ = error == EWOULDBLOCK;
            failure_ = OpenFailure::Unreadable;
            error_ = error;
            return;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(opened.fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            nameFd_ = opened.fd;
            break;
        }
        ::close(opened.fd);
    }
    if (nameFd_ < 0) {
        failure_ = OpenFailure::Unreadable;
        error_ = EAGAIN;
        return;
    }
    // Whole paths: the rename at the end must find them wherever the
    // program has gone since (a replay enters its own folder).
    std::error_code ec;
    name_ = fs::absolute(path, ec);
    if (ec) name_ = path;
    RemoveLeftTemporaries(name_);
    temporary_ = TemporaryName(name_, static_cast<long>(::getpid()));
    const RegularOpen temporary = OpenRegular(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (temporary.fd < 0) {
        failure_ = FailureOf(temporary.error);
        error_ = temporary.error;
        temporary_.clear();
        Abandon();
        return;
    }
    // The new file reads as the old one did: its mode narrowed to the old's.
    struct stat old {};
    struct stat made {};
    if (!madeName_ && ::fstat(nameFd_, &old) == 0 && ::fstat(temporary.fd, &made) == 0)
        ::fchmod(temporary.fd, made.st_mode & old.st_mode & 07777);
    fd_ = temporary.fd;
}

// Leaves the name as it was found: the temporary goes, and the empty file
// the opening made under the name, when it is still that one.
void OutputFile::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    if (nameFd_ < 0) return;
    struct stat held {};
    struct stat named {};
    if (madeName_ && ::fstat(nameFd_, &held) == 0 && held.st_size == 0 && ::lstat(name_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlink(name_.c_str());
    ::close(nameFd_);
    nameFd_ = -1;
}

OutputFile::~OutputFile() {
    if (nameFd_ >= 0) {
        Abandon();  // a replacement never closed is not one
        return;
    }
    Close();
}

bool OutputFile::Note(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

std::string OutputFile::Start(std::size_t bytes) {
    std::string start(bytes, '\0');
    const int from = nameFd_ >= 0 ? nameFd_ : fd_;
    if (from < 0) return {};
    ssize_t n;
    do n = ::pread(from, start.data(), bytes, 0);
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
    if (nameFd_ >= 0 && error_ == 0 && ::fsync(fd_) != 0) Note(errno);
    if (::close(fd_) != 0 && errno != EINTR) Note(errno);  // EINTR: the file is closed all the same
    fd_ = -1;
    if (nameFd_ >= 0) {
        // Whole: the new file takes the name; else nothing is left of it.
        if (error_ == 0 && std::rename(temporary_.c_str(), name_.c_str()) != 0) Note(errno);
        if (error_ == 0) {
            temporary_.clear();
            madeName_ = false;
        }
        Abandon();
    }
    return error_ == 0;
}

std::string OutputFile::Error() const { return error_ != 0 ? std::strerror(error_) : ""; }

}  // namespace vorka
