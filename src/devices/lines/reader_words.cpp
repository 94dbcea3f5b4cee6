/*
 * Holds the spoken marks as one constant table per language; any language but English gets the
 * Finnish one.
 */
#include "devices/lines/reader_words.hpp"

namespace vorka {

namespace {

// The named and keyNumber texts are left open: the code that uses them appends the name or number
// and the closing bracket.
constexpr ReaderWords kFinnish{
    .picture = "[kuva]",
    .named = "[kuva: ",
    .beep = "[piippaus]",
    .keyCue = "[näppäin]",
    .keyNumber = "<näppäin ",
};

constexpr ReaderWords kEnglish{
    .picture = "[picture]",
    .named = "[picture: ",
    .beep = "[beep]",
    .keyCue = "[key]",
    .keyNumber = "<key ",
};

}  // namespace

const ReaderWords& ReaderWordsOf(Language language) { return language == Language::English ? kEnglish : kFinnish; }

std::string PictureMark(Language language, std::string_view name) {
    const ReaderWords& words = ReaderWordsOf(language);
    if (name.empty()) return std::string(words.picture);
    return std::string(words.named) + std::string(name) + "]";
}

}  // namespace vorka
