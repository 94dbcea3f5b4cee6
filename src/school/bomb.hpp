// The coffee-maker bomb and the end of the game.
#pragma once

namespace vorka {

struct Game;
struct GameState;

// All seven parts, each the right kind.
bool BombComplete(const GameState& state);

// The eight working steps and the player's order. Returns after a failed
// attempt with every part still held; a right order never returns.
void BuildBomb(Game& game);

// The closing screen with its colour run; ends the program.
[[noreturn]] void Ending(Game& game);

}  // namespace vorka
