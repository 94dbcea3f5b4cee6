/*
 * Deciphers the keypad code on a copy, so the state stays enciphered.
 */
#include "core/puzzle_codes.hpp"

#include "core/text_cipher.hpp"

namespace vorka {

std::string KeypadCodeOf(const GameState& state) {
    std::string code(KeypadCode(state));
    TextCipher(code, 0);
    return code;
}

}  // namespace vorka
