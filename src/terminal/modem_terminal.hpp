// SuperTerminal: the modem dial-up from the school computer to the
// SüpërBöärd mailbox, its file list and downloads onto drive A:, and its door.
#pragma once

namespace vorka {

struct Game;

// Returns with the text window back on the whole screen, cleared, in light
// grey on black.
void ModemTerminal(Game& game);

}  // namespace vorka
