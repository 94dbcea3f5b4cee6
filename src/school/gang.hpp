// The VORKA gang: the boss trades what he knows, and sells the wrong powder.
#pragma once

namespace vorka {

struct Game;

// The gang screen, again after every trade, until the player leaves.
void Gang(Game& game);

}  // namespace vorka
