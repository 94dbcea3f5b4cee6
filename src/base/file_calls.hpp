// The system calls the careful reader and writers share, for the files of
// this folder: an open that keeps only a regular file, what a failed open
// means, and a write that finishes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "base/input_file.hpp"

namespace vorka {

// Reads and buffered writes go to the system in pieces of this size.
inline constexpr std::size_t kFileBufferBytes = 8192;

// What an errno from open() or stat() says about the name.
OpenFailure FailureOf(int error);

// A file opened and found to be a regular file, or why there is none.
struct RegularOpen {
    int fd = -1;             // -1: nothing open
    int error = 0;           // why the open failed; 0 when what opened was no regular file
    std::uint64_t size = 0;  // the size when it was opened
};
// Opens the name with the flags (again after an interruption) and keeps it
// open only when it is a regular file.
RegularOpen OpenRegular(const std::filesystem::path& path, int flags, unsigned permissions = 0);

// Writes every byte, again after an interruption; false on the first
// failure (errno says why).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace vorka
