/*
 * Converts text between UTF-8 and CP437 by way of Unicode code points. Going to CP437 can fail,
 * and then gives no text at all; going back has no failure result. Capitalise works on CP437
 * bytes, so UTF-8 text must be converted before it.
 */
#include "base/cp437.hpp"

namespace vorka {

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 moves i past what it read; nothing else here advances the loop.
        auto cp = DecodeUtf8(utf8, i);
        if (!cp) return std::nullopt;
        auto b = UnicodeToCp437(*cp);
        if (!b) return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

std::string EncodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E4 (ä) becomes 0xC3 0xA4: its upper bits, 3, go in the lead byte and its low six,
        // 0x24, in the next.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
    for (char c : cp437) out += EncodeUtf8(kCp437ToUnicode[static_cast<unsigned char>(c)]);
    return out;
}

// A name or an answer as the game compares it: the first letter up, the rest
// down, the Finnish letters too.
std::string Capitalise(std::string_view text) {
    std::string out(text);
    // Only the very first byte is raised, so a space starts no new capital: "anna MARIA" becomes
    // "Anna maria". Digits, punctuation and other CP437 letters stay as they are.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        unsigned char c = b;
        if (i == 0) {
            if (b == 0x84) c = 0x8E;       // ä -> Ä
            else if (b == 0x94) c = 0x99;  // ö -> Ö
            else if (b == 0x86) c = 0x8F;  // å -> Å
            else if (b >= 'a' && b <= 'z') c = static_cast<unsigned char>(b - 'a' + 'A');
        } else {
            if (b == 0x8E) c = 0x84;
            else if (b == 0x99) c = 0x94;
            else if (b == 0x8F) c = 0x86;
            else if (b >= 'A' && b <= 'Z') c = static_cast<unsigned char>(b - 'A' + 'a');
        }
        out[i] = static_cast<char>(c);
    }
    return out;
}

}  // namespace vorka
