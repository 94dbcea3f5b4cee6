/*
 * Converts whole strings between UTF-8 and code page 437, going through Unicode code points one
 * character at a time.
 */
#include "screen/cp437.hpp"

namespace vorka {

// All or nothing: one malformed sequence or one character without a code page 437 byte discards
// the whole result.
std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 moves i past the character it read; nothing else here advances the loop.
        auto cp = DecodeUtf8(utf8, i);
        if (!cp) return std::nullopt;
        auto b = UnicodeToCp437(*cp);
        if (!b) return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

// The lead byte tells the length and later bytes carry six bits each: U+00E9 becomes C3 A9.
std::string EncodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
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
    for (char c : cp437) out += EncodeUtf8(kCp437ToUnicode[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace vorka
