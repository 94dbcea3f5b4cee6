// The program's own word on the screen when a file lets the game down: a
// save that cannot be written or read, a data file that is missing or
// damaged. These are not lines of the story but the program speaking to
// whoever plays, so the Finnish game says them in Finnish and then in
// English (kFallbackLanguage), and every other game in its own language
// alone.
//
// A notice is put together the way the line reads, from texts of the
// catalogue and from what is the same in every language (a file's name, a
// label):
//     WriteNotice(console, "Tiedosto "_t + name + " on vaurioitunut"_t + ".");
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/messages.hpp"

namespace vorka {

class Console;

struct Notice {
    std::array<std::string, kLanguageCount> text;  // code page 437, by language
};

inline Notice operator+(Notice notice, Message text) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) notice.text[i] += text.text[i];
    return notice;
}
inline Notice operator+(Notice notice, std::string_view same) {
    for (std::string& text : notice.text) text += same;
    return notice;
}
inline Notice operator+(Notice notice, const Notice& more) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) notice.text[i] += more.text[i];
    return notice;
}
inline Notice operator+(Message text, std::string_view same) { return Notice{} + text + same; }
inline Notice operator+(Message text, Message more) { return Notice{} + text + more; }

// Writes the notice and a line break. In Finnish: "<Finnish> (<English>)"
// when both fit on the line from the cursor, otherwise the Finnish, and the
// English in brackets from the start of the next line (each wrapping at
// column 80 like any text). In any other language: its text alone.
void WriteNotice(Console& console, const Notice& notice);
inline void WriteNotice(Console& console, Message text) { WriteNotice(console, Notice{} + text); }

}  // namespace vorka
