// The careful opener: a file the game reads (the data files, a saved game,
// the best score, a recording) is opened without blocking, only when it is a
// regular file, and read within a byte limit. base/game_files.hpp has the
// rules all the game's files keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.hpp"

namespace vorka {

// How a path's last step may be a symbolic link. The read-only data may be
// linked into place by an installation; the files the game writes itself
// (saves, the best score) never are, so a link there is not followed.
enum class Links { Follow, Refuse };

// Why a file could not be opened.
enum class OpenFailure {
    None,
    Missing,      // nothing of that name
    NotRegular,   // a folder, a named pipe, a device, or a link where none may be
    Unreadable,   // there, but no permission or an error while opening
};

// A file opened for reading under those rules. Lines end at LF; a CR
// before it is dropped.
class InputFile {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{16} << 20;  // 16 MiB
    static constexpr std::size_t kDefaultLineLimit = 4096;

    explicit InputFile(const std::filesystem::path& path, Links links = Links::Follow,
                       std::size_t byteLimit = kDefaultLimit);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    OpenFailure Failure() const { return failure_; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }

    // The next line without its line end; false at the end (or the byte
    // limit, or a read error). A line longer than lineLimit is cut there and
    // the rest of it skipped.
    bool ReadLine(std::string& line, std::size_t lineLimit = kDefaultLineLimit);
    // Up to into.size() bytes; fewer only at the end. Returns how many.
    std::size_t Read(std::span<std::uint8_t> into);
    // A read failed (as opposed to the file ending).
    bool ReadFailed() const { return readFailed_; }

    // Back to the first byte, the byte limit afresh: a second reading of the
    // same open file (not of whatever stands under its name by then).
    bool Rewind();

    void Close();

private:
    bool Fill();
    std::size_t limit_ = 0;
    int fd_ = -1;
    OpenFailure failure_ = OpenFailure::None;
    std::uint64_t size_ = 0;
    std::size_t left_ = 0;  // bytes still allowed by the limit
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool readFailed_ = false;
};

// What stands at a path, looked at without following a link.
OpenFailure ProbeRegular(const std::filesystem::path& path, Links links);

// What stands at a path that is not a regular file, as a message names it
// in every language ("kansio", "a folder"; a named pipe, a device, a socket,
// a symbolic link); nothing for a regular file or for nothing at all.
std::optional<Words> WhatStandsAt(const std::filesystem::path& path, Links links);

// True when the name opens for reading as a regular file (never blocks).
bool RegularFileReadable(const std::filesystem::path& path, Links links = Links::Follow);

}  // namespace vorka
