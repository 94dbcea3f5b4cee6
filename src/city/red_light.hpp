// The red-light street of Vantaa: for the grown-up with money, and what it may cost.
#pragma once

namespace vorka {

struct Game;

// The door: the age and the money are asked first.
void RedLightEntry(Game& game);

}  // namespace vorka
