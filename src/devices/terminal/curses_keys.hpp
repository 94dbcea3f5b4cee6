// The keyboard as the terminal library reads it, turned into the keys the
// game knows from the PC: arrows and the other function keys as NUL and
// their scan code, Enter, Backspace and typed characters as their code
// page 437 bytes, Ctrl-C as the end of the game.
#pragma once

#include <cwchar>
#include <optional>

#include "screen/device.hpp"

namespace vorka::tty {

// What get_wch read (status and character, KEY_CODE_YES for a function key)
// means to the game; nothing for keys the game has no use for. A resize is
// the device's own business and never asked about here.
std::optional<Input> InputOfCursesKey(int status, wint_t wch);

}  // namespace vorka::tty
