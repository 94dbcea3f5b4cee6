// The R-Kioski of Vantaa: cigarettes, a card, a bag, a comic, booze and rubbers.
#pragma once

namespace vorka {

struct Game;

// Sells until the player asks for something not on the list.
void Kiosk(Game& game);

}  // namespace vorka
