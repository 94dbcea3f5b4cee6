// The few screen pieces every location shares.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/console.hpp"

namespace vorka {

class Console;

// A green frame: a bar of 28 blocks, n inner rows of 27 blanks and a block,
// the bar again; ends in colour 7 with the cursor below the bottom bar.
void MenuFrame(Console& console, std::int16_t innerRows);
// The same, 41 blocks wide with inner rows of 40 blanks.
void WideMenuFrame(Console& console, std::int16_t innerRows);

// The money line of every location: "####.## mk" and a line break.
void WriteMoney(Console& console, long money);

// The usual menu: a frame of n inner rows, then the menu section drawn from
// column 1 of the frame's first inner row.
void FramedMenu(Console& console, std::int16_t innerRows, std::string_view menuLabel, bool wide = false);

// A menu's answer: the typed line taken by its numeric value, in the single
// precision the game's numbers have ("3", "3.0" and "03" are all 3).
float ReadChoice(Console& console, std::string_view prompt, bool question = true);
inline float ReadChoice(Console& console, Message prompt, bool question = true) {
    return ReadChoice(console, console.Text(prompt), question);
}

// The top of a location's screen: clear, the description section, the title
// in cyan, the money line.
void RoomHeader(Console& console, std::string_view descriptionLabel, std::string_view title, long money);
inline void RoomHeader(Console& console, std::string_view descriptionLabel, Message title, long money) {
    RoomHeader(console, descriptionLabel, console.Text(title), money);
}

}  // namespace vorka
