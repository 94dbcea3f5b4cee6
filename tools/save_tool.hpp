// Saved games from the command line, read and written by the game's own code:
//
//   vorka-data save show <file>
//   vorka-data save make [--dir <folder>] <name> [field=value ...] [code=<code>]
//
// show prints a save's fields one per line as field=value, in the order of
// the record: the name (trailing blanks cut), the keypad code deciphered,
// then every counter by its name. make writes the save a player of that name
// would have: a new game's start values, then each field=value over them,
// the code enciphered as the game keeps it (a fresh random one when none is
// given). The file is named as the game names it and written into the folder
// (the current one unless told); its path is printed. The tests use this to
// set up a player instead of copying the record's layout and the key.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace vorka {

int SaveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);

}  // namespace vorka
