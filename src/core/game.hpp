// The run of one program: the console, the record, and the few flags that live
// outside the record because a load must not change them.
#pragma once

#include "core/game_state.hpp"
#include "screen/console.hpp"

namespace vorka {

struct Game {
    explicit Game(Console& c) : console(c), random(c.Rng()), deathCountdown(c.Countdown()) {}

    Console& console;
    GameState state;
    Random& random;           // the console's source; tests queue draws on it
    EventTimer& deathCountdown;  // served by the console at its wait boundaries
    bool bonusGiven = false;  // the special name's goods were handed out
    bool gymMoneyFound = false;
    bool soupEaten = false;
};

}  // namespace vorka
