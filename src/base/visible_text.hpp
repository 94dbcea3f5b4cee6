// Text from outside the game (a folder's path, a file or option name, a
// display's name, a library's error) on its way to a terminal, or to the
// game's own screen.
//
// A folder can be named with any bytes but '/' and NUL, an escape sequence
// among them; printed as it is, the name would retitle or recolour the
// player's terminal, or worse. So every such text is written through
// VisibleText: printable UTF-8 stays as it is, and each byte of a control
// character (C0, DEL, the C1 range) or of a broken UTF-8 sequence is shown
// as \xHH. A backslash stays itself, so a text already made visible comes
// through a second time unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vorka {

// text with every control character and every byte that is not UTF-8 shown
// as \xHH.
std::string VisibleText(std::string_view text);

// The same for a message of several lines: each line break between lines
// stays a line break, everything else as VisibleText.
std::string VisibleLines(std::string_view text);

// A UTF-8 path or name for the game's own screen, in code page 437; a
// character the code page lacks becomes "?".
std::string ScreenText(std::string_view utf8);

}  // namespace vorka
