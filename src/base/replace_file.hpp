// The careful writer of a whole file (a saved game, the best score): the new
// contents go to a temporary file in the same folder, flushed, and are then
// renamed over the old file, so a failure at any step leaves the old file as
// it was. base/game_files.hpp has the rules all the game's files keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vorka {

// Writes the bytes as the whole new contents of target, or changes nothing
// and returns false. Only a regular file that opens for reading (or nothing)
// is replaced. With keepTailAfter set, the bytes the old file had past that
// offset are kept after the new ones (at most kKeptTailLimit of them).
// Missing folders on the way are made with mode 0700. Temporary files that a
// killed earlier run left behind under this file's temporary name are
// removed.
inline constexpr std::size_t kKeptTailLimit = std::size_t{64} << 10;  // 64 KiB
struct ReplaceOptions {
    std::size_t keepTailAfter = 0;  // 0: keep nothing of the old file
};
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 ReplaceOptions options = {});

// The temporary name a replacement of target is written under by process pid.
std::filesystem::path TemporaryName(const std::filesystem::path& target, long pid);
// Removes the temporaries of target that a killed earlier run left behind.
void RemoveLeftTemporaries(const std::filesystem::path& target);

// Makes a folder and its missing parents with mode 0700; true when it is
// there (made now or before) as a folder.
bool MakeFolders(const std::filesystem::path& folder);

}  // namespace vorka
