// Pelikaani, the betting hall of Myyrmanni: a lottery and a slot machine.
#pragma once

namespace vorka {

struct Game;

// Returns to Myyrmanni when the player leaves; lottery ticket 0 ends the program.
void BettingHall(Game& game);

}  // namespace vorka
