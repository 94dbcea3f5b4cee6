// Caught in the act, at the safe or at the bus door: the same man, the same
// screens, the same 20 mk fine for those who have it.
#pragma once

namespace vorka {

struct Game;

// The fine (only with at least 20 mk) and its screen, or the screen of one
// too poor to be fined; then a key.
void Caught(Game& game);

}  // namespace vorka
