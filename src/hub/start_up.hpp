// The program's entry into the game: start values, the name, the saved game.
#pragma once

#include <string_view>

#include "core/game_state.hpp"

namespace vorka {

struct Game;

inline constexpr std::string_view kSpecialName = "Vorka";

// A record with the start values (no name, no keypad code yet).
GameState FreshState();

// First letter upper case, the rest lower case, with ä ö å (code page 437).
// Start values, the keypad code, the name entry, the saved game; then the
// title and the lobby, which never return.
[[noreturn]] void StartUp(Game& game);

// The name entry alone (returns with the name set and any save loaded).
void NameEntry(Game& game);

}  // namespace vorka
