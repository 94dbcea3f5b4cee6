// What a reader hears that is no text of the screen: the marks of a
// picture, of the beep and of a wait for one key, and the names of the keys
// that have no character, in the language the game speaks. Each mark has
// one shape in both languages ("[word]", "[word: name]", "<name>"), so that
// a reader, or a script, tells them from the screen's words the same way.
#pragma once

#include <string>
#include <string_view>

#include "base/language.hpp"

namespace vorka {

struct ReaderWords {
    std::string_view picture;  // a picture: "[kuva]"
    std::string_view named;    // ... one that is a word, before its name: "[kuva: "
    std::string_view beep;     // the speaker's beep: "[piippaus]"
    // A wait for one key (Enter, a letter, an arrow), which a line prompt
    // never says: "[näppäin]".
    std::string_view keyCue;
    std::string_view keyNumber;  // a key without a name, before its scan code: "<näppäin "
};

const ReaderWords& ReaderWordsOf(Language language);

// "[kuva]", or with a name (the game's logo) "[kuva: VORKA]".
std::string PictureMark(Language language, std::string_view name = {});

}  // namespace vorka
