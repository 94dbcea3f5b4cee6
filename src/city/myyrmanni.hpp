// Myyrmanni, the shopping centre of Vantaa: the pet shop, selling, Red Onion, the betting hall.
#pragma once

namespace vorka {

struct Game;

// The pet shop and the restaurant send the player back inside; selling,
// the betting hall and anything else end the visit out on the street.
void Myyrmanni(Game& game);

}  // namespace vorka
