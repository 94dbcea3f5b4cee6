// The run of one program: the console, the record, and the few flags that live
// outside the record because a load must not change them.
#pragma once

#include <array>
#include <string>

#include "core/game_state.hpp"
#include "screen/console.hpp"

namespace vorka {

inline constexpr int kKeypadKeys = 12;

// The computer-class door's pad in three parallel arrays, indexed 1 to 12
// (slot 0 unused): each key's label and its cell on the graphics screen's
// 80-column grid. Filled by start-up; the keypad lock draws from it.
struct KeypadLayout {
    std::array<std::string, kKeypadKeys + 1> label;
    std::array<int, kKeypadKeys + 1> row{};
    std::array<int, kKeypadKeys + 1> column{};
    bool loaded = false;
};

struct Game {
    explicit Game(Console& c) : console(c), random(c.Rng()), deathCountdown(c.Countdown()) {}

    Console& console;
    GameState state;
    Random& random;           // the console's source; tests queue draws on it
    EventTimer& deathCountdown;  // served by the console at its wait boundaries
    bool bonusGiven = false;  // the special name's goods were handed out
    bool gymMoneyFound = false;
    bool soupEaten = false;
    KeypadLayout keypad;
};

}  // namespace vorka
