// Saved games: one 64-byte file per player, named after the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorka {

struct Game;
struct GameState;

// The file name for a player's name (code page 437, trailing blanks already
// removed): the characters that could leave the folder or make a bad name
// become "_", and the rest is written in the file system's UTF-8.
std::string SaveFileName(std::string_view name);

// Values no game can reach, so a save that holds them is damaged: no lives
// left (the game ends at 0), or a name that was never typed (blank, or with
// control bytes the keyboard never delivers). Whatever the game itself saved
// passes.
inline constexpr std::int16_t kFewestSavedLives = 1;
bool Impossible(const GameState& state);

// The existing file in the folder that matches the name without regard to
// case (the exact name first); nothing when there is none.
std::optional<std::filesystem::path> FindSaveFile(const std::filesystem::path& folder, std::string_view fileName);

// Writes the running record to the player's file and confirms it.
void SaveGame(Game& game);

// Replaces the running record by the one saved under the name, when there is
// one. An empty name asks for it first.
void LoadGame(Game& game, std::string_view name);

}  // namespace vorka
