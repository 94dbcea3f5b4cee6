// The technical-work class: the sheath knife, the screwdrivers, the marker.
#pragma once

namespace vorka {

struct Game;

// One action per visit, then back to the lobby.
void TechnicalClass(Game& game);

}  // namespace vorka
