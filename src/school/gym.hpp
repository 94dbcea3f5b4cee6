// The gym: money on the floor once a run, and the fuse behind the plug.
#pragma once

namespace vorka {

struct Game;

void Gym(Game& game);

}  // namespace vorka
