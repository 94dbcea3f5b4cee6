// Numbers as the game reads and writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorka {

// The value of the number at the front of a text: blanks, tabs and line feeds
// anywhere are ignored; an optional sign, digits with an optional point and
// an optional E or D exponent; "&H" hexadecimal, "&O" octal. Reading stops at
// the first character that does not fit; no number in front gives 0.
double NumberValue(std::string_view text);

// The whole text as a number, for a typed answer: only blanks may stand
// around it. nullopt when anything else is there ("3abc", "kaksi").
std::optional<double> WholeNumber(std::string_view text);

// " 3 ", "-5 ", " 2.5 ", " .5 ": a sign place, the digits (at most 7
// significant for single precision), one trailing blank.
std::string NumberText(double value, bool single = true);

// A picture with number fields ("####.## mk") filled with the values.
std::string FormatPicture(std::string_view picture, const std::vector<double>& values);

// a-z to A-Z, every other byte unchanged (the yes/no answers).
std::string UpperAscii(std::string_view text);

// The text without blanks at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace vorka
