#include "devices/lines/reader_words.hpp"

#include <iterator>

namespace vorka {

namespace {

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

// In the order of the languages' list.
constexpr ReaderWords kWordsOf[] = {kFinnish, kEnglish};
static_assert(std::size(kWordsOf) == kLanguageCount, "the reader's words of every language");

}  // namespace

const ReaderWords& ReaderWordsOf(Language language) { return kWordsOf[Index(language)]; }

std::string PictureMark(Language language, std::string_view name) {
    const ReaderWords& words = ReaderWordsOf(language);
    if (name.empty()) return std::string(words.picture);
    return std::string(words.named) + std::string(name) + "]";
}

}  // namespace vorka
