// The SecPad 110-A4 on the computer-class door: twelve keys like a telephone
// pad, three lamps, and a four-symbol code drawn when the program starts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorka {

struct Game;
struct GameState;

// The symbols in pad order: a symbol's position here (counted from 1) is its
// index in the layout table.
inline constexpr std::string_view kKeyAlphabet = "123456789#0*";
inline constexpr int kKeypadKeys = 12;

// The pad's layout in three parallel arrays, indexed 1 to 12 (slot 0 unused):
// each key's label and its cell on the graphics screen's 80-column grid.
struct KeypadLayout {
    std::array<std::string, kKeypadKeys + 1> label;
    std::array<int, kKeypadKeys + 1> row{};
    std::array<int, kKeypadKeys + 1> column{};
};

// Fills the layout once at start-up; KeypadLock draws from it.
void LoadKeypadLayout();
const KeypadLayout& Keypad();

// A fresh four-symbol code, repeats allowed, seeded by the time of day.
std::string MakeKeypadCode(Game& game);

// The stored code deciphered.
std::string KeypadCodeOf(const GameState& state);

// The lock screen: 1 when the exact code was entered, 0 otherwise. Starts and
// ends on the text screen.
int KeypadLock(Game& game);

}  // namespace vorka
