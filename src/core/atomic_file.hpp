// Files the game writes for the player keep their old contents until the new
// ones are whole: written next to the old file, flushed, renamed over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vorka {

// False (and the old file as it was) when anything fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace vorka
