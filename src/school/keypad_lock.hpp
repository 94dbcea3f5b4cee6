// The SecPad 110-A4 on the computer-class door: twelve keys like a telephone
// pad, three lamps, and a four-symbol code drawn when the program starts.
#pragma once

#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/puzzle_codes.hpp"

namespace vorka {

// The symbols in pad order: a symbol's position here (counted from 1) is its
// index in the layout table.
inline constexpr std::string_view kKeyAlphabet = "123456789#0*";
static_assert(kKeyAlphabet.size() == kKeypadKeys);

// Fills the game's layout (game.keypad) once at start-up; KeypadLock draws
// from it.
void LoadKeypadLayout(Game& game);
// The game's layout, filled first if start-up has not filled it.
const KeypadLayout& Keypad(Game& game);

// A fresh four-symbol code, repeats allowed, seeded by the time of day.
std::string MakeKeypadCode(Game& game);

// The lock screen: 1 when the exact code was entered, 0 otherwise. Starts and
// ends on the text screen.
int KeypadLock(Game& game);

}  // namespace vorka
