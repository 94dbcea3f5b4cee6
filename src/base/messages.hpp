// The game's own screen texts in every language: one catalogue
// (base/message_catalogue.hpp), a row per text, a column per language,
// keyed by the Finnish text.
//
// A text is written in the code in Finnish, as it always was, with _t
// instead of _cp:
//     console.WriteLine("Lisää kamaa annettu!"_t);
// _t looks the Finnish up in the catalogue while compiling and gives a
// Message with the text in every language as code page 437 bytes. A text
// that is not in the catalogue, a row without a text in some language, or a
// character with no code page 437 form in any of them is a compile error;
// nothing is looked up while the game runs.
// Console picks the player's language (Console::Text).
//
// The command line's own words are rows of the same file, kept in UTF-8
// (they go to a terminal, not to the game's screen): "..."_cl gives their
// Words, which base/phrase.hpp fills in and says.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <string_view>

#include "base/cp437.hpp"
#include "base/language.hpp"

namespace vorka {

// A row: the text in each language of kLanguages, in its order, as UTF-8;
// the first, the Finnish, exactly as the Finnish screen shows it.
struct CatalogueEntry {
    std::string_view text[kLanguageCount];
};

}  // namespace vorka

#include "base/message_catalogue.hpp"
#include "base/command_line_catalogue.hpp"

namespace vorka {

struct Message {
    std::array<std::string_view, kLanguageCount> text;  // code page 437, by language
    constexpr std::string_view In(Language language) const { return text[Index(language)]; }
};

namespace detail {

consteval std::size_t CatalogueIndex(std::string_view finnish) {
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (kCatalogue[i].text[0] == finnish) return i;
    throw "this text is not in the message catalogue (base/message_catalogue.hpp)";
}

template <std::size_t N>
consteval bool KeysAreUnique(const CatalogueEntry (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (rows[i].text[0] == rows[j].text[0]) return false;
    return true;
}
static_assert(KeysAreUnique(kCatalogue), "a Finnish text is in the message catalogue twice");
static_assert(KeysAreUnique(kCommandLineCatalogue), "a Finnish text is in the command line's catalogue twice");

// A row with fewer texts than there are languages leaves the last empty.
template <std::size_t N>
consteval bool EveryRowHasEveryLanguage(const CatalogueEntry (&rows)[N]) {
    for (const CatalogueEntry& row : rows)
        for (std::string_view text : row.text)
            if (text.empty()) return false;
    return true;
}
static_assert(EveryRowHasEveryLanguage(kCatalogue), "a row of the message catalogue lacks the text of a language");
static_assert(EveryRowHasEveryLanguage(kCommandLineCatalogue),
              "a row of the command line's catalogue lacks the text of a language");
static_assert(EveryRowHasEveryLanguage(kLanguageNames), "a language's name is missing in some language");
static_assert(std::size(kLanguageNames) == kLanguageCount, "every language needs its name in every language");

template <std::size_t I, std::size_t L>
inline constexpr auto kText = CompileTimeCp437<kCatalogue[I].text[L].size() + 1>(kCatalogue[I].text[L]);

template <std::size_t I, std::size_t... L>
consteval Message RowMessage(std::index_sequence<L...>) {
    return Message{{kText<I, L>.view()...}};
}

template <std::size_t I>
inline constexpr Message kRowMessage = RowMessage<I>(std::make_index_sequence<kLanguageCount>{});

}  // namespace detail

template <detail::Utf8Literal L>
consteval Message operator""_t() {
    constexpr std::size_t i = detail::CatalogueIndex(std::string_view(L.utf8, sizeof(L.utf8) - 1));
    return detail::kRowMessage<i>;
}

// The command line's own words in every language, UTF-8.
struct Words {
    std::array<std::string_view, kLanguageCount> text;
    constexpr std::string_view In(Language language) const { return text[Index(language)]; }
};

namespace detail {

consteval std::size_t CommandLineIndex(std::string_view finnish) {
    for (std::size_t i = 0; i < std::size(kCommandLineCatalogue); ++i)
        if (kCommandLineCatalogue[i].text[0] == finnish) return i;
    throw "this text is not in the command line's catalogue (base/command_line_catalogue.hpp)";
}

constexpr Words WordsOf(const CatalogueEntry& row) {
    Words words{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) words.text[i] = row.text[i];
    return words;
}

}  // namespace detail

template <detail::Utf8Literal L>
consteval Words operator""_cl() {
    return detail::WordsOf(kCommandLineCatalogue[detail::CommandLineIndex(std::string_view(L.utf8, sizeof(L.utf8) - 1))]);
}

// A language's name in the language given.
constexpr std::string_view NameOfLanguage(Language named, Language in) {
    return kLanguageNames[Index(named)].text[Index(in)];
}

// The whole catalogue, for checks that read every text.
template <std::size_t... I>
constexpr auto CatalogueTexts(std::index_sequence<I...>) {
    return std::array<Message, sizeof...(I)>{detail::kRowMessage<I>...};
}
inline constexpr auto kAllMessages = CatalogueTexts(std::make_index_sequence<std::size(kCatalogue)>{});

}  // namespace vorka
