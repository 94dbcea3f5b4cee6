// TOPONE.DAT, the door game's record: the best score and its holder, kept in
// the folder the saved games go to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorka {

// The best score and its holder as the file holds them: the name on the
// first line, the score on the second. A missing or damaged file (a link, a
// pipe, a folder) reads as what it can: no name, score 0.
struct BestScore {
    std::string name;  // the first line from its first non-blank up to a comma
    std::int16_t score = 0;
};
// A line is read up to this many bytes; the rest of it is passed by.
inline constexpr std::size_t kBestScoreLineBytes = 4096;
BestScore ReadBestScore(const std::filesystem::path& file);

// What the door reads before each game: a missing file is first written
// with the door's own record, ICE and 50.
BestScore LoadBestScore(const std::filesystem::path& file);

// Written next to the old file and renamed over it, so a reader finds either
// the old best or the new one, never half of either. False when it could not
// be written.
bool WriteBestScore(const std::filesystem::path& file, std::string_view name, std::int16_t score);

}  // namespace vorka
