// The screen-script file MAIN.DAT: labelled sections of text with colour codes.
#pragma once

#include <string>
#include <string_view>

namespace vorka {

class Console;

inline constexpr std::string_view kScreenScriptFile = "MAIN.DAT";

// Draws the body of the first section with this label at the cursor. A label
// the file lacks is fatal: the two messages in blinking white, the save the
// game registered on the console, colour 7, and the end of the program.
// A file that cannot be opened ends the program with a non-zero status.
void ShowSection(Console& console, std::string_view label);

// The read-only data files of an installed game, relative to the folder
// above the one holding the binary (games/vorka -> share/games/vorka).
inline constexpr std::string_view kInstalledDataFolder = "share/games/vorka";

// Where a read-only data file is found: the current folder, else the
// installed data folder; the name itself when neither has it.
std::string DataFilePath(std::string_view name);

}  // namespace vorka
