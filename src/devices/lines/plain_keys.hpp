// Keys as a line of text: the names a player types for the keys that have no
// character (arrows, Escape) and how a typed line becomes code page 437.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/language.hpp"

namespace vorka {

// The key a name stands for ("<ylös>", "<up>", "<esc>" ...; blanks around it
// are allowed; the Finnish and the English names in either language), as the
// game knows it: NUL and a scan letter, or one byte.
std::optional<std::string> KeyOfName(std::string_view line);

// How a key reads on a line of its own: its character (UTF-8), its name in
// angle brackets in the game's language (the space bar too, which would not
// show), or nothing for Enter (an empty line is Enter).
std::string NameOfKey(std::string_view key, Language language = kOriginalLanguage);

// A typed UTF-8 line as code page 437: a character without a byte becomes
// "?", a tab a blank, and other control characters are dropped.
std::string TypedToCp437(std::string_view utf8);

}  // namespace vorka
