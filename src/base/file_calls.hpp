// The system calls the careful reader and writers share, for the files of
// this folder: what a failed open means, and a write that finishes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/input_file.hpp"

namespace vorka {

// Reads and buffered writes go to the system in pieces of this size.
inline constexpr std::size_t kFileBufferBytes = 8192;

// What an errno from open() or stat() says about the name.
OpenFailure FailureOf(int error);

// Writes every byte, again after an interruption; false on the first
// failure (errno says why).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace vorka
