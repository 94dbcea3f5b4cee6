// The ways to die, and the one rule by which a location takes a life.
#pragma once

namespace vorka {

struct Game;

// The burial screen; ends the program.
[[noreturn]] void GameOver(Game& game);

// Takes one life; when none is left, the burial screen follows at once.
void LoseLife(Game& game);

// Registers the death countdown (35 s, switched off) on the console.
void RegisterDeathCountdown(Game& game);

// The red-light street's infection: sets `infected` and switches the countdown on.
void CatchInfection(Game& game);

}  // namespace vorka
