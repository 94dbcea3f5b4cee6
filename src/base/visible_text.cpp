/*
 * Walks the text one UTF-8 sequence at a time: SequenceAt finds whether one is well formed,
 * IsControl whether it may be shown, and AppendHex spells out the bytes of those that fail.
 * VisibleLines hands VisibleText the pieces between line feeds, while ScreenText decodes by itself
 * and uses no hex.
 */
#include "base/visible_text.hpp"

#include <cstddef>
#include <cstdint>

#include "base/cp437.hpp"

namespace vorka {

namespace {

// The length of the well-formed UTF-8 sequence at text[at] (overlong forms,
// surrogates and code points past U+10FFFF are not), 0 when there is none,
// and the code point in cp.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& cp) {
    const auto b0 = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken, and the loop below never reads
    // past it.
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<std::uint8_t>(text[at + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte does not settle it: E0 9F BF gives 0x7FF, under the three-byte minimum, and F4
    // 90 80 80 gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

void AppendHex(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t cp = 0;
        const std::size_t length = SequenceAt(text, at, cp);
        if (length == 0) {
            // Only one byte is given up, so a good character right behind a broken lead survives:
            // C3 41 becomes \xC3A.
            AppendHex(out, static_cast<std::uint8_t>(text[at]));
            ++at;
            continue;
        }
        if (IsControl(cp)) {
            for (std::size_t k = 0; k < length; ++k) AppendHex(out, static_cast<std::uint8_t>(text[at + k]));
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string VisibleLines(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        // A final line feed leaves an empty last piece, so it is kept too; a carriage return
        // becomes \x0D.
        const std::size_t end = text.find('\n', from);
        out += VisibleText(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

std::string ScreenText(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // The loop has no step of its own; DecodeUtf8 has to move i on.
        const auto code = DecodeUtf8(utf8, i);
        const auto byte = code ? UnicodeToCp437(*code) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace vorka
