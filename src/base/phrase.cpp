/*
 * Keeps each message in every language at once and picks one only when it is told. Fill and the +
 * operators change a copy with one text per language, so phrases can be joined before the language
 * is known; Told and ToldInTurn then read from it.
 */
#include "base/phrase.hpp"

namespace vorka {

Phrase::Phrase(Words words) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) text[i] = words.text[i];
}

// The fillings are only views, but their bytes are copied into the result, which may outlive them.
Phrase Fill(Words words, std::initializer_list<Filling> values) {
    Phrase said(words);
    for (std::size_t language = 0; language < kLanguageCount; ++language) {
        std::string& text = said.text[language];
        std::size_t n = 1;
        for (const Filling& filling : values) {
            const std::string_view value = filling.text[language];
            const std::string mark = "{" + std::to_string(n++) + "}";
            // Searching on from behind the inserted value keeps a first value of "{1}" from being
            // replaced by itself without end.
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
                text.replace(at, mark.size(), value);
        }
    }
    return said;
}

Phrase operator+(Phrase said, std::string_view same) {
    for (std::string& text : said.text) text += same;
    return said;
}

Phrase operator+(std::string_view same, Phrase said) {
    for (std::string& text : said.text) text.insert(0, same);
    return said;
}

Phrase operator+(Phrase said, const Phrase& more) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) said.text[i] += more.text[i];
    return said;
}

std::string Told(const Phrase& said, std::optional<Language> language, std::string_view detail) {
    // An empty detail leaves out the colon too.
    const std::string tail = detail.empty() ? "" : ": " + std::string(detail);
    if (language) return said.text[Index(*language)] + tail;
    return said.text[Index(kOriginalLanguage)] + " (" + said.text[Index(kFallbackLanguage)] + tail + ")";
}

std::string ToldInTurn(const Phrase& said, std::optional<Language> language, std::string_view between) {
    if (language) return said.text[Index(*language)];
    return said.text[Index(kOriginalLanguage)] + std::string(between) + said.text[Index(kFallbackLanguage)];
}

}  // namespace vorka
