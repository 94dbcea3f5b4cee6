// What the program says of its own on a terminal, outside the game's
// screen: --help, a refusal of the command line, a word on the way out. The
// words are rows of the command line's catalogue (base/messages.hpp, "..."_cl),
// filled in with what is the same in every language:
//     const Phrase said = Fill("{1} tarvitsee arvon"_cl, {option});
// and told in the language the player asked for, by --lang or the
// environment. Before a language is known (no --lang, and an environment
// that names none of the game's languages, "C" say) it is told in Finnish
// and in English after it (kFallbackLanguage), in brackets:
//     --record tarvitsee arvon (--record needs a value)
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/language.hpp"
#include "base/messages.hpp"

namespace vorka {

struct Phrase {
    std::array<std::string, kLanguageCount> text;  // UTF-8, by language

    Phrase() = default;
    Phrase(Words words);  // NOLINT: a row of the catalogue is a thing said as it is
    bool operator==(const Phrase&) const = default;
};

// What stands for a "{1}": the same in every language (a path, a number),
// or a phrase of its own, each language's text in that language's words.
struct Filling {
    std::array<std::string_view, kLanguageCount> text;

    Filling(std::string_view same) { text.fill(same); }  // NOLINT: a value is the same in every language
    Filling(const std::string& same) : Filling(std::string_view(same)) {}  // NOLINT
    Filling(const char* same) : Filling(std::string_view(same)) {}  // NOLINT
    Filling(const Phrase& said) {  // NOLINT: a reason told inside another
        for (std::size_t i = 0; i < kLanguageCount; ++i) text[i] = said.text[i];
    }
};

// The words with "{1}", "{2}" ... replaced by the values, in every language.
Phrase Fill(Words words, std::initializer_list<Filling> values);

Phrase operator+(Phrase said, std::string_view same);
Phrase operator+(std::string_view same, Phrase said);
Phrase operator+(Phrase said, const Phrase& more);

// In the language, with the detail (the system's reason, the same in every
// language) after a colon. With none: "<Finnish> (<English>: <detail>)".
std::string Told(const Phrase& said, std::optional<Language> language, std::string_view detail = {});

// In the language; with none, the Finnish and the English one after the
// other, joined by between ("\n" for paragraphs, " / " for a word or two).
std::string ToldInTurn(const Phrase& said, std::optional<Language> language, std::string_view between);

// A failure told in the catalogue's words, such as a terminal the game cannot
// use: main() tells it in the player's language; what() is every language's
// text, for whoever catches it as any other exception.
class PhraseError : public std::runtime_error {
public:
    explicit PhraseError(const Phrase& said) : std::runtime_error(Told(said, std::nullopt)), said_(said) {}
    const Phrase& Said() const { return said_; }

private:
    Phrase said_;
};

}  // namespace vorka
