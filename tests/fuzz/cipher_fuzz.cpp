// The cipher on arbitrary text: the length never changes, and deciphering
// gives back every byte that enciphering does not turn into a blank.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text_cipher.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::string text = original;
    vorka::TextCipher(text, 1);
    if (text.size() != original.size()) std::abort();
    std::string back = text;
    vorka::TextCipher(back, 0);
    for (std::size_t i = 0; i < size; ++i)
        if (back[i] != original[i] && text[i] != ' ') std::abort();
    return 0;
}
