// Vantaa: the shopping centre Myyrmanni, the R-Kioski and the red-light
// street.
#pragma once

namespace vorka {

struct Game;

// Returns to the bus when the player leaves the city; does not return after
// a death.
void Vantaa(Game& game);

}  // namespace vorka
