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
    std::string_view gameOver;   // the program has ended: "[Peli päättyi.]"
    // A picture with words in it, said before in this game: "[kuva kuten
    // ennen]"; the first time with the key that reads the screen again.
    std::string_view asBefore;
    std::string_view asBeforeHint;
    // The reader's own key, never the game's: the whole screen again (in
    // the door game, where the player stands). Either language's is read.
    std::string_view readAgain;
    // The door game's field: "[ICE: plussa 12 oikealle ja 5 alas; ...]".
    std::string_view door;      // "[ICE: "
    std::string_view plus;      // "plussa"
    std::string_view left, right, up, down;
    std::string_view also;      // between two ways: "ja"
    std::string_view walls;     // before the walls' distances: "seinään"
    std::string_view heading;   // the way the player moves: "menossa"
    std::string_view caught;    // a plus caught: "osuma!"
    std::string_view turnNow;   // the plus is in line after the next steps: "käänny nyt"
};

const ReaderWords& ReaderWordsOf(Language language);

// True for a line that is the reader's key for the screen again ("<lue>",
// "<read>", in either language and case, blanks around it allowed).
bool IsReadAgain(std::string_view line);

// "[kuva]", or with a name (the game's logo) "[kuva: VORKA]".
std::string PictureMark(Language language, std::string_view name = {});

}  // namespace vorka
