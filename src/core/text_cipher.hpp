// The game's running-key character shift. It hides the keypad code in the
// record and the lines of the picture and quiz files; everything that
// enciphers for the game (the data tool included) uses this one key.
#pragma once

#include <string>
#include <string_view>

namespace vorka {

// Twelve decimal digits; the i-th character of a text is shifted by digit
// ((i - 1) mod 12) + 1. Changing it makes every enciphered file and every
// saved keypad code unreadable. No digit is 0, so no position of a hidden
// text shows through unchanged.
inline constexpr std::string_view kCipherKey = "418367295164";

// Rewrites text in place: mode 0 subtracts the key (deciphers), any other
// mode adds it (enciphers). Blanks stay blanks but still use up their digit;
// the length never changes.
void TextCipher(std::string& text, int mode);

}  // namespace vorka
