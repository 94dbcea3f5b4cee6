// The buyer in Myyrmanni who takes whatever the player carries, at his own
// prices, a whole kind at a time.
#pragma once

namespace vorka {

struct Game;

// Returns to Myyrmanni when the player is done selling.
void SellItems(Game& game);

}  // namespace vorka
