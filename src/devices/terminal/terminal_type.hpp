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

// The message for a terminal type the terminfo database does not know, or
// for no TERM at all.
Phrase UnknownTerminalMessage();

}  // namespace vorka::tty
