// Ravintola Red Onion in Myyrmanni: four dishes, one of them a life.
#pragma once

namespace vorka {

struct Game;

// One dish per visit, charged whatever the wallet says: the bill comes after
// the meal.
void RedOnion(Game& game);

}  // namespace vorka
