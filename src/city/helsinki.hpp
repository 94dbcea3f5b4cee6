// Helsinki: the computer store, the railway station, the burger bar and the
// side street where the psycho trades powder for heroin.
#pragma once

namespace vorka {

struct Game;

// Returns to the bus when the player leaves; does not return after a death.
void Helsinki(Game& game);

}  // namespace vorka
