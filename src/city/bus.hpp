// The bus stop in front of the school: the ticket inspector, then the ride to
// Helsinki, Vantaa or Suvela.
#pragma once

namespace vorka {

struct Game;

// Returns to the lobby when the player rides back to school or is caught
// boarding; does not return after a death in a city.
void BusStop(Game& game);

}  // namespace vorka
