// The screen-script file MAIN.DAT: labelled sections of text with colour codes.
#pragma once

#include <string>
#include <string_view>

#include "base/file_places.hpp"

namespace vorka {

class Console;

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

// Draws the body of the first section with this label at the cursor, from
// the MAIN.DAT of the console's data folder. A label the file lacks, or a
// file that can no longer be read, is fatal: the two messages in blinking
// white, a line naming the file and the label, the save the game registered
// on the console, colour 7, and the end of the program with
// kExitDamagedData.
void ShowSection(Console& console, std::string_view label);

}  // namespace vorka
