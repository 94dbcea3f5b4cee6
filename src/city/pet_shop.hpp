// Faunatar, the pet shop in Myyrmanni: the toy rat, and the animals to set free.
#pragma once

namespace vorka {

struct Game;

// One purchase or one rescue attempt per visit.
void PetShop(Game& game);

}  // namespace vorka
