// The game's own screen texts in both languages: one catalogue
// (base/message_catalogue.hpp), keyed by the Finnish text.
//
// A text is written in the code in Finnish, as it always was, with _t
// instead of _cp:
//     console.WriteLine("Lisää kamaa annettu!"_t);
// _t looks the Finnish up in the catalogue while compiling and gives a
// Message with both texts as code page 437 bytes. A text that is not in
// the catalogue, or a character with no code page 437 form in either
// language, is a compile error; nothing is looked up while the game runs.
// Console picks the player's language (Console::Text).
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <string_view>

#include "base/cp437.hpp"
#include "base/language.hpp"

namespace vorka {

struct CatalogueEntry {
    std::string_view finnish;  // UTF-8, exactly as the Finnish screen shows it
    std::string_view english;  // UTF-8
};

}  // namespace vorka

#include "base/message_catalogue.hpp"

namespace vorka {

struct Message {
    std::string_view finnish;  // code page 437
    std::string_view english;  // code page 437
    constexpr std::string_view In(Language language) const {
        return language == Language::English ? english : finnish;
    }
};

namespace detail {

consteval std::size_t CatalogueIndex(std::string_view finnish) {
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (kCatalogue[i].finnish == finnish) return i;
    throw "this text is not in the message catalogue (base/message_catalogue.hpp)";
}

consteval bool CatalogueKeysAreUnique() {
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        for (std::size_t j = i + 1; j < std::size(kCatalogue); ++j)
            if (kCatalogue[i].finnish == kCatalogue[j].finnish) return false;
    return true;
}
static_assert(CatalogueKeysAreUnique(), "a Finnish text is in the message catalogue twice");

template <std::size_t I>
inline constexpr auto kFinnishText = CompileTimeCp437<kCatalogue[I].finnish.size() + 1>(kCatalogue[I].finnish);
template <std::size_t I>
inline constexpr auto kEnglishText = CompileTimeCp437<kCatalogue[I].english.size() + 1>(kCatalogue[I].english);

}  // namespace detail

template <detail::Utf8Literal L>
consteval Message operator""_t() {
    constexpr std::size_t i = detail::CatalogueIndex(std::string_view(L.utf8, sizeof(L.utf8) - 1));
    return Message{detail::kFinnishText<i>.view(), detail::kEnglishText<i>.view()};
}

// The whole catalogue in one language, for checks that read every text.
template <std::size_t... I>
constexpr auto CatalogueTexts(std::index_sequence<I...>) {
    return std::array<Message, sizeof...(I)>{Message{detail::kFinnishText<I>.view(), detail::kEnglishText<I>.view()}...};
}
inline constexpr auto kAllMessages = CatalogueTexts(std::make_index_sequence<std::size(kCatalogue)>{});

}  // namespace vorka
