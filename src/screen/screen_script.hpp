// The screen-script file MAIN.DAT: labelled sections of text with colour codes.
#pragma once

#include <string>
#include <string_view>

namespace vorka {

class Console;

inline constexpr std::string_view kScreenScriptFile = "MAIN.DAT";

// The format's marks: a label line, the end of a body, the end of the file.
inline constexpr std::string_view kSectionLabelMark = "@LBL:";
inline constexpr std::string_view kSectionEndMark = "@EOF";
inline constexpr char kFileEndByte = 0x1A;
// The highest colour a colour code may set; higher values are dropped.
inline constexpr int kHighestColourCode = 31;

// The value of a hex digit, -1 for any other character.
int HexDigitValue(char c);

// The colour code starting at line[at] ("@X" and up to two hex digits). It
// always takes four characters of the line; digits says how many of them
// were hex digits (no digit gives 0).
struct ColourCode {
    int value = 0;
    std::size_t digits = 0;
};
ColourCode ReadColourCode(std::string_view line, std::size_t at);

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
