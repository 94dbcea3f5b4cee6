// The principal's office: the safe, the cash box and the coffee maker.
#pragma once

namespace vorka {

struct Game;

// Lobby choice 3: the locked door, and behind it the office.
void OfficeDoor(Game& game);

// The office itself, for a player who has the key.
void Office(Game& game);

}  // namespace vorka
