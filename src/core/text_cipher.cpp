#include "core/text_cipher.hpp"

namespace vorka {

static_assert(kCipherKey.size() == 12);
static_assert(kCipherKey.find_first_not_of("0123456789") == std::string_view::npos);

void TextCipher(std::string& text, int mode) {
    const std::size_t length = text.size();
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int shift = kCipherKey[k] - '0';
        k = (k + 1) % kCipherKey.size();
        const auto code = static_cast<unsigned char>(text[i]);
        if (code == ' ') continue;
        // None of our own texts ever leaves 0-255 here. Should a byte do so
        // anyway, it goes round modulo 256: that is the one choice under
        // which the other direction still gives back the very byte it
        // started from, and a wrapped result lands on 0-8 or 247-255, so it
        // can never become a blank that deciphering would skip.
        const int shifted = mode != 0 ? code + shift : code - shift;
        text[i] = static_cast<char>(static_cast<unsigned char>((shifted + 256) % 256));
    }
}

}  // namespace vorka
