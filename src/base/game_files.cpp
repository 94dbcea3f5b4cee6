/*
 * Reads files through a buffered reader with a byte limit, replaces files whole by way of a
 * temporary one, and writes growing files through a buffer. A read probes the path, opens it,
 * checks the open descriptor again, and then hands out bytes that Fill brings in one buffer at a
 * time. A replacement keeps a fixed order: folder, old file, leftovers, temporary file, rename,
 * folder flush. OutputFile holds on to the first error it meets and refuses further writes after
 * it, so a caller may write many times and ask Close for the result once.
 */
#include "base/game_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/cp437.hpp"

namespace vorka {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferBytes = 8192;

// Sorts an errno value, so it has to be called before another system call can overwrite errno.
// Whatever is not listed, such as EACCES or EMFILE, counts as Unreadable: something may be there,
// but it did not open.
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

// write may take only part of the bytes, so the loop goes on from where it stopped: of 8192 bytes,
// 5000 may go first and 3192 next. A return of 0 counts as failure, or the loop might never end.
// An empty span succeeds without a call.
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

// A bare name such as "TOPONE.DAT" has an empty parent path, which opendir and open would refuse,
// so it becomes ".".
fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// A process that is gone: its temporary file can only be a leftover.
bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes ".<name>.tmp<pid>" files of this name whose writer is gone (or is
// this very process, from a write that failed half-way).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view found = entry->d_name;
        // At least one and at most ten characters must follow the prefix. That keeps the number
        // below within a 64-bit long, and std::stol throws on an empty string.
        if (!found.starts_with(prefix) || found.size() == prefix.size() || found.size() > prefix.size() + 10) continue;
        const std::string_view digits = found.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const long pid = std::stol(std::string(digits));
        // This process's own number counts as stale because ReplaceFile clears up before it makes
        // its new temporary file.
        if (pid != self && !ProcessGone(pid)) continue;
        struct stat st {};
        const fs::path path = folder / std::string(found);
        // lstat does not follow links, so a link or a folder that happens to have such a name is
        // left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Opens the old file (which proves it is there to be read, and no link) and
// takes its bytes past the offset, at most kKeptTailLimit of them; offset 0
// keeps nothing.
bool ReadTail(const fs::path& target, std::size_t offset, std::vector<std::uint8_t>& tail) {
    // The limit covers the skipped bytes as well as the kept ones: an offset of 100 allows 100 +
    // kKeptTailLimit. With offset 0 nothing is read, and the opening itself is the whole test.
    InputFile old(target, Links::Refuse, offset == 0 ? 0 : offset + kKeptTailLimit);
    if (!old.IsOpen()) return false;
    if (offset == 0 || old.Size() <= offset) return true;
    std::vector<std::uint8_t> skipped(offset);
    // Fewer bytes than the size promised means the file shrank or a read failed. A shrunken file
    // simply has no tail; a failed read must stop the replacement.
    if (old.Read(skipped) < offset) return !old.ReadFailed();
    tail.resize(kKeptTailLimit);
    tail.resize(old.Read(tail));
    return !old.ReadFailed();
}

// Writes the new contents under the temporary name, flushed, with the mode
// narrowed to the old file's. Unnamed first when the file system offers it
// (a kill then leaves nothing behind); a named file otherwise.
bool WriteTemporary(const fs::path& folder, const fs::path& temp, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> tail, const struct stat* old, bool unnamed) {
    int fd = -1;
#ifdef O_TMPFILE
    // The file is made in the target's folder without a name, so it is on the file system where
    // linkat will name it later.
    if (unnamed) fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        // Without O_TMPFILE, or where the folder's file system refuses it, this reports failure
        // and ReplaceFile calls again for a named file.
        if (unnamed) return false;
        // O_EXCL makes the open fail when the name is taken, so an existing file is never written
        // into.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return false;
    }
    bool ok = WriteAll(fd, bytes) && WriteAll(fd, tail);
    struct stat made {};
    if (ok && old && ::fstat(fd, &made) == 0) {
        // Only permissions that both files have survive: a new 0644 over an old 0600 gives 0600,
        // and over an old 0664 it stays 0644.
        const mode_t narrowed = made.st_mode & old->st_mode & 07777;
        if (narrowed != (made.st_mode & 07777) && ::fchmod(fd, narrowed) != 0) ok = false;
    }
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (ok && unnamed) {
        // linkat gives the unnamed file its name through its /proc entry, which is a link and so
        // needs AT_SYMLINK_FOLLOW. It cannot overwrite an existing name, so the file gets the
        // temporary name first and rename does the replacing.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Flushes the folder's entry for the renamed file. A failure is ignored, since the new file
// already stands in place by then.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// --- reading ---

InputFile::InputFile(const fs::path& path, Links links, std::size_t byteLimit) : limit_(byteLimit), left_(byteLimit) {
    // A look before opening: opening a device can have effects of its own.
    failure_ = ProbeRegular(path, links);
    if (failure_ != OpenFailure::None) return;
    // O_NONBLOCK still matters after the probe: a named pipe put there in between would otherwise
    // hold up the open until a writer came.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure_ = FailureOf(errno);
        return;
    }
    struct stat st {};
    // fstat asks about the file actually opened, not about whatever has the name now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the look
        ::close(fd);
        failure_ = OpenFailure::NotRegular;
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile() { Close(); }

void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool InputFile::Rewind() {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    left_ = limit_;
    // Equal positions mean an empty buffer, so the next read starts with Fill instead of handing
    // out old bytes.
    at_ = end_ = 0;
    readFailed_ = false;
    return true;
}

// Called when the buffer is used up, and overwrites it from the start. With a limit of 10000 bytes
// the reads ask for 8192 and then, if those all came, 1808. False means the end, the limit or an
// error, and only an error sets readFailed_.
bool InputFile::Fill() {
    if (fd_ < 0 || left_ == 0) return false;
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), std::min(buffer_.size(), left_));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) readFailed_ = true;
        if (n <= 0) return false;
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
        left_ -= end_;
        return true;
    }
}

bool InputFile::ReadLine(std::string& line, std::size_t lineLimit) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == end_ && !Fill()) break;
        any = true;
        const auto* from = buffer_.data() + at_;
        const auto* stop = buffer_.data() + end_;
        const auto* lf = std::find(from, stop, static_cast<std::uint8_t>('\n'));
        // Bytes past the limit are stepped over but not stored: with a limit of 3, "abcdef" and
        // its LF give "abc", and the next call starts after the LF.
        const std::size_t room = lineLimit > line.size() ? lineLimit - line.size() : 0;
        line.append(reinterpret_cast<const char*>(from), std::min(static_cast<std::size_t>(lf - from), room));
        at_ = static_cast<std::size_t>(lf - buffer_.data());
        // Without an LF in the buffer the line goes on in the next one. A last line with no LF is
        // still returned as a line.
        if (lf != stop) {
            ++at_;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

std::size_t InputFile::Read(std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        if (at_ == end_ && !Fill()) break;
        const std::size_t n = std::min(into.size() - done, end_ - at_);
        std::copy_n(buffer_.data() + at_, n, into.data() + done);
        at_ += n;
        done += n;
    }
    return done;
}

OpenFailure ProbeRegular(const fs::path& path, Links links) {
    if (path.empty()) return OpenFailure::Missing;
    struct stat st {};
    // With Refuse, lstat sees the link itself, which is not a regular file, so the result is
    // NotRegular.
    const int result = links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (result != 0) return FailureOf(errno);
    return S_ISREG(st.st_mode) ? OpenFailure::None : OpenFailure::NotRegular;
}

std::string_view WhatStandsAt(const fs::path& path, Links links) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
        if (links == Links::Refuse) return "a symbolic link";
        if (::stat(path.c_str(), &st) != 0) return {};  // a link to nothing: nothing
    }
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

bool RegularFileReadable(const fs::path& path, Links links) { return InputFile(path, links, 0).IsOpen(); }

// --- writing ---

fs::path TemporaryName(const fs::path& target, long pid) {
    // For "saves/Ann.VSF" and process 123 this gives "saves/.Ann.VSF.tmp123".
    // RemoveStaleTemporaries looks for the same pattern, so the two must change together. The
    // folder is the target's because rename cannot cross file systems.
    return FolderOf(target) / ("." + target.filename().string() + ".tmp" + std::to_string(pid));
}

bool MakeFolders(const fs::path& folder) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        struct stat st {};
        if (::stat(made.c_str(), &st) == 0) {  // there already ("." too, which mkdir may refuse outright)
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        // EEXIST is accepted because another process may have made the folder since the stat; the
        // check at the end settles whether it is one.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, ReplaceOptions options) {
    const fs::path folder = FolderOf(target);
    if (!MakeFolders(folder)) return false;

    // Only a regular file of the player's, or nothing, is ever replaced.
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    // Only ENOENT proves that nothing is there. After another error, such as a denied folder, the
    // target's state is unknown.
    if (!replacing && errno != ENOENT) return false;
    // A file the game cannot read is not the game's to replace: it stays.
    std::vector<std::uint8_t> tail;
    if (replacing && !ReadTail(target, options.keepTailAfter, tail)) return false;

    // This has to come before the writing: a leftover under this process's own number would make
    // both ways of creating the temporary file fail.
    RemoveStaleTemporaries(folder, target.filename().string());
    const fs::path temp = TemporaryName(target, static_cast<long>(::getpid()));
    const struct stat* replaced = replacing ? &old : nullptr;
    if (!WriteTemporary(folder, temp, bytes, tail, replaced, true) &&
        !WriteTemporary(folder, temp, bytes, tail, replaced, false))
        return false;
    // rename swaps the name in one step, so a reader finds either the old file or the new one.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

OutputFile::OutputFile(const fs::path& path, Mode mode, unsigned permissions) {
    // O_NONBLOCK: a named pipe without a reader is refused at once (ENXIO)
    // instead of waiting for one; with a reader it opens, and the look
    // after the opening refuses it.
    int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_CREAT;
    if (mode == Mode::Append) flags |= O_WRONLY | O_APPEND;
    // Reading is allowed too, because Start reads from the same descriptor.
    if (mode == Mode::Keep) flags |= O_RDWR;
    if (mode == Mode::New) flags |= O_WRONLY | O_EXCL;
    int fd;
    do fd = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure_ = errno == EEXIST ? OpenFailure::NotRegular : FailureOf(errno);
        error_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = OpenFailure::NotRegular;
        return;
    }
    // A regular file: writes may block as writes to a disk do.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    fd_ = fd;
}

OutputFile::~OutputFile() { Close(); }

// Later errors are often consequences of the first, so the first is kept. It returns false so that
// a caller can return its result directly.
bool OutputFile::Note(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

std::string OutputFile::Start(std::size_t bytes) {
    std::string start(bytes, '\0');
    if (fd_ < 0) return {};
    // pread leaves the file position alone, so a look at the start does not move where the next
    // write goes.
    ssize_t n;
    do n = ::pread(fd_, start.data(), bytes, 0);
    while (n < 0 && errno == EINTR);
    start.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return start;
}

bool OutputFile::Truncate() {
    if (fd_ < 0) return false;
    buffer_.clear();
    // The position goes back to 0 as well, or the next write would leave a gap of zero bytes
    // before it.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return Note(errno);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) return false;
    buffer_.append(bytes);
    // True may only mean that the bytes are buffered. With 8000 waiting, 300 more make 8300 and
    // bring on a flush.
    return buffer_.size() < kBufferBytes || Flush();
}

bool OutputFile::Flush() {
    if (fd_ < 0 || error_ != 0) return false;
    // A write that returns 0 sets no errno, so it is cleared first and EIO stands in when it is
    // still 0.
    errno = 0;
    const bool ok = WriteAll(fd_, std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size()));
    buffer_.clear();
    return ok || Note(errno != 0 ? errno : EIO);
}

bool OutputFile::Close() {
    if (fd_ < 0) return error_ == 0;
    // The result can be dropped here because a failed flush has already left its error in error_.
    Flush();
    if (::close(fd_) != 0 && errno != EINTR) Note(errno);  // EINTR: the file is closed all the same
    fd_ = -1;
    return error_ == 0;
}

std::string OutputFile::Error() const { return error_ != 0 ? std::strerror(error_) : ""; }

// --- messages ---

std::string ScreenText(std::string_view utf8) {
    std::string out;
    // DecodeUtf8 moves i on, as the loop has no step of its own. What cannot be decoded, or has no
    // code page 437 byte, becomes a question mark.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto code = DecodeUtf8(utf8, i);
        const auto byte = code ? UnicodeToCp437(*code) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace vorka
