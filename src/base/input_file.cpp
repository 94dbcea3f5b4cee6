/*
 * Opens a file for reading only when it proves to be a regular one, and hands out its bytes by
 * line or by block through one shared buffer. The constructor looks at the path first, then opens
 * it and records either a descriptor or a reason for failure. ReadLine and Read both take bytes
 * between at_ and end_ and call Fill when those meet, so they can be mixed on one file without
 * losing a byte. Fill alone reads from the descriptor and counts the byte limit down. The free
 * functions answer what stands at a path without keeping anything open.
 */
#include "base/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/file_calls.hpp"

namespace vorka {

namespace fs = std::filesystem;

InputFile::InputFile(const fs::path& path, Links links, std::size_t byteLimit) : limit_(byteLimit), left_(byteLimit) {
    // A look before opening: opening a device can have effects of its own.
    failure_ = ProbeRegular(path, links);
    // fd_ is still -1 here, so after a refusal IsOpen is false, ReadLine returns false and Read
    // returns 0; callers need no separate guard against reading.
    if (failure_ != OpenFailure::None) return;
    // The path may change between the look and this open, so the flags repeat the rules:
    // O_NONBLOCK keeps a named pipe from waiting for a writer, O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_NOFOLLOW makes the open itself fail on a link in the
    // last step.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const RegularOpen opened = OpenRegular(path, flags);
    if (opened.fd < 0) {
        // No error: something else was swapped in since the look.
        failure_ = opened.error != 0 ? FailureOf(opened.error) : OpenFailure::NotRegular;
        return;
    }
    fd_ = opened.fd;
    size_ = opened.size;
}

InputFile::~InputFile() { Close(); }

// Setting fd_ to -1 makes a second call do nothing, so an explicit Close followed by the
// destructor closes the descriptor once. Bytes already in the buffer can still be read afterwards;
// only Fill stops.
void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Returns false and leaves the position, the limit and the buffer as they were when the file is
// closed or cannot seek.
bool InputFile::Rewind() {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    left_ = limit_;
    // Emptying the buffer forces the next read through Fill; otherwise bytes left over from the
    // old position would come out ahead of the file's first byte.
    at_ = end_ = 0;
    readFailed_ = false;
    return true;
}

// Call it only when at_ equals end_, because the new bytes overwrite the buffer from its start.
// False means the end, the byte limit, a closed file or an error; only the error sets readFailed_.
bool InputFile::Fill() {
    if (fd_ < 0 || left_ == 0) return false;
    // The buffer gets its memory at the first real read, so an InputFile opened with limit 0 just
    // to test a path never allocates it.
    if (buffer_.empty()) buffer_.resize(kFileBufferBytes);
    for (;;) {
        // The smaller of the two sizes keeps the total within the limit: with 10 bytes left, at
        // most 10 are asked for however large the buffer is.
        const ssize_t n = ::read(fd_, buffer_.data(), std::min(buffer_.size(), left_));
        // A signal can interrupt a read before any byte arrives; that is neither the end of the
        // file nor an error, so the read is tried again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) readFailed_ = true;
        if (n <= 0) return false;
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
        left_ -= end_;
        return true;
    }
}

// Builds the line from as many buffer loads as it spans. For the bytes "ab\r\n\ncd" the calls give
// "ab", then an empty line, then "cd", each with true, and after that false.
bool InputFile::ReadLine(std::string& line, std::size_t lineLimit) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == end_ && !Fill()) break;
        // Set as soon as there is a byte to look at, even if it is only the LF, so that an empty
        // line returns true and is not taken for the end of the file.
        any = true;
        const auto* from = buffer_.data() + at_;
        const auto* stop = buffer_.data() + end_;
        const auto* lf = std::find(from, stop, static_cast<std::uint8_t>('\n'));
        // What may still be stored of this line. With lineLimit 5 and "abc" already held, room is
        // 2, so "defg" adds only "de"; once the line is full, room is 0 and nothing more is added.
        const std::size_t room = lineLimit > line.size() ? lineLimit - line.size() : 0;
        line.append(reinterpret_cast<const char*>(from), std::min(static_cast<std::size_t>(lf - from), room));
        // Moves past everything up to the LF, stored or not, which is how the rest of a cut line
        // is skipped. Without an LF in this load, at_ lands on end_ and the loop calls Fill for
        // more.
        at_ = static_cast<std::size_t>(lf - buffer_.data());
        if (lf != stop) {
            ++at_;
            break;
        }
    }
    // Done after the loop, since the CR and its LF may arrive in different buffer loads. A last
    // line that ends in CR without an LF loses the CR too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Copies from the buffer, refilling it until the span is full or Fill gives up. A short count
// alone does not tell the end from an error or the byte limit; ReadFailed singles out the error.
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
    // lstat sees the link itself, so under Refuse a link comes out as NotRegular even when it
    // points to a regular file. stat sees the target, so under Follow the same link passes, and
    // one that points to nothing fails.
    const int result = links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (result != 0) return FailureOf(errno);
    return S_ISREG(st.st_mode) ? OpenFailure::None : OpenFailure::NotRegular;
}

std::optional<Words> WhatStandsAt(const fs::path& path, Links links) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return std::nullopt;
    // The first look is always lstat, so that a link can be told from its target. Under Follow, st
    // is then filled again from the target, and the tests below describe what the link leads to.
    if (S_ISLNK(st.st_mode)) {
        if (links == Links::Refuse) return "symbolinen linkki"_cl;
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;  // a link to nothing: nothing
    }
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "kansio"_cl;
    if (S_ISFIFO(st.st_mode)) return "nimetty putki"_cl;
    if (S_ISSOCK(st.st_mode)) return "pistoke"_cl;
    // What is left after files, folders, pipes, sockets and links are ruled out: a character or
    // block device.
    return "laite"_cl;
}

// Limit 0 opens the file without reading a byte. The temporary closes it before the function
// returns, so the answer holds for that moment only and a later open can still fail.
bool RegularFileReadable(const fs::path& path, Links links) { return InputFile(path, links, 0).IsOpen(); }

}  // namespace vorka
