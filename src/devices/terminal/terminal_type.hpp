// Whether the terminal named by TERM can show the game at all, asked of its
// terminfo description before anything is sent to it. A type nobody knows,
// or one that cannot put the cursor on a given cell (TERM=dumb, a hard-copy
// terminal), would turn the game into an unreadable stream of text.
#pragma once

#include <optional>

#include "base/phrase.hpp"

namespace vorka::tty {

// The message for the player when the terminal cannot be used, or nothing.
std::optional<Phrase> TerminalTypeProblem();

// The terminal description to start the library with, nullptr for TERM's
// own. xterm still calls itself TERM=xterm, the description of the eight
// colours it once had, though every xterm that says its version in
// XTERM_VERSION has the 256 of xterm-256color: with those it shows the
// game's brown as brown, not as its dark yellow.
const char* TerminalTypeToUse();

// The message for a terminal type the terminfo database does not know, or
// for no TERM at all.
Phrase UnknownTerminalMessage();

}  // namespace vorka::tty
