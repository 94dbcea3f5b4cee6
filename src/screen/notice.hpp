// The program's own word on the screen when a file lets the game down: a
// save that cannot be written or read, a data file that is missing or
// damaged. These are not lines of the story but the program speaking to
// whoever plays, so the Finnish game says them in Finnish and then in
// English, and the English game in English alone.
//
// A notice is put together the way the line reads, from texts of the
// catalogue and from what is the same in both languages (a file's name, a
// label):
//     WriteNotice(console, "Tiedosto "_t + name + " on vaurioitunut"_t + ".");
#pragma once

#include <string>
#include <string_view>

#include "base/messages.hpp"

namespace vorka {

class Console;

struct Notice {
    std::string finnish;  // code page 437
    std::string english;  // code page 437
};

inline Notice operator+(Notice notice, Message text) {
    notice.finnish += text.finnish;
    notice.english += text.english;
    return notice;
}
inline Notice operator+(Notice notice, std::string_view same) {
    notice.finnish += same;
    notice.english += same;
    return notice;
}
inline Notice operator+(Notice notice, const Notice& more) {
    notice.finnish += more.finnish;
    notice.english += more.english;
    return notice;
}
inline Notice operator+(Message text, std::string_view same) { return Notice{} + text + same; }
inline Notice operator+(Message text, Message more) { return Notice{} + text + more; }

// Writes the notice and a line break. In Finnish: "<Finnish> (<English>)"
// when both fit on the line from the cursor, otherwise the Finnish, and the
// English in brackets from the start of the next line (each wrapping at
// column 80 like any text). In English: the English alone.
void WriteNotice(Console& console, const Notice& notice);
inline void WriteNotice(Console& console, Message text) { WriteNotice(console, Notice{} + text); }

}  // namespace vorka
