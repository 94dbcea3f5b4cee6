/*
 * Holds the words the screen reader output is built from, one set for each language, and the small
 * functions that use them. ReaderWordsOf picks a set by the language's index; PictureMark builds a
 * picture's mark from it. IsReadAgain goes through all the sets, so the command works in either
 * language whatever the game's own.
 */
#include "devices/lines/reader_words.hpp"

#include <iterator>

namespace vorka {

namespace {

// Some entries are only openings, and the code that uses them adds the rest: NameOfKey puts the
// number and ">" after keyNumber.
constexpr ReaderWords kFinnish{
    .picture = "[kuva]",
    .named = "[kuva: ",
    .beep = "[piippaus]",
    .keyCue = "[näppäin]",
    .keyNumber = "<näppäin ",
    .gameOver = "[Peli päättyi.]",
    .asBefore = "[kuva kuten ennen]",
    .asBeforeHint = "[kuva kuten ennen; <lue> lukee ruudun uudelleen]",
    .readAgain = "<lue>",
    .door = "[ICE: ",
    .plus = "plussa",
    .left = "vasemmalle",
    .right = "oikealle",
    .up = "ylös",
    .down = "alas",
    .also = "ja",
    .walls = "seinään",
    .heading = "menossa",
    .caught = "osuma!",
    .turnNow = "käänny nyt",
};

constexpr ReaderWords kEnglish{
    .picture = "[picture]",
    .named = "[picture: ",
    .beep = "[beep]",
    .keyCue = "[key]",
    .keyNumber = "<key ",
    .gameOver = "[The game is over.]",
    .asBefore = "[picture as before]",
    .asBeforeHint = "[picture as before; <read> reads the screen again]",
    .readAgain = "<read>",
    .door = "[ICE: ",
    .plus = "plus",
    .left = "left",
    .right = "right",
    .up = "up",
    .down = "down",
    .also = "and",
    .walls = "to the walls",
    .heading = "heading",
    .caught = "caught!",
    .turnNow = "turn now",
};

// In the order of the languages' list.
constexpr ReaderWords kWordsOf[] = {kFinnish, kEnglish};
// Only the count is checked here; sets in the wrong order would compile and speak the wrong
// language.
static_assert(std::size(kWordsOf) == kLanguageCount, "the reader's words of every language");

}  // namespace

const ReaderWords& ReaderWordsOf(Language language) { return kWordsOf[Index(language)]; }

bool IsReadAgain(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // Only the typed side is lowered, and only A to Z, so readAgain must stay lower case: "<READ>"
    // matches "<read>". Comparing the sizes first keeps line[i] in range.
    auto same = [&](std::string_view name) {
        if (line.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = line[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != name[i]) return false;
        }
        return true;
    };
    for (const ReaderWords& words : kWordsOf)
        if (same(words.readAgain)) return true;
    return false;
}

// With the English words, an empty name gives "[picture]" and the name "map" gives "[picture:
// map]".
std::string PictureMark(Language language, std::string_view name) {
    const ReaderWords& words = ReaderWordsOf(language);
    if (name.empty()) return std::string(words.picture);
    return std::string(words.named) + std::string(name) + "]";
}

}  // namespace vorka
