// The languages the game speaks, in one list. The first is the game's own,
// Finnish: the language it was written in, whose texts are the catalogue's
// keys and whose data files sit in the data folder itself. Every other
// language is the same game with its screens in that language and its data
// read from a folder of its own beside the Finnish files. Saves, the best
// score and recordings are the same in every language.
//
// Adding a language is a row here, a column of texts in the message
// catalogue (base/message_catalogue.hpp), its data in data/<folder>/ and the
// web page's words (web/page-words.js); the build reads this list for the
// data files and the page (cmake/VorkaLanguages.cmake), so keep each row on
// one line, in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace vorka {

struct LanguageRow {
    std::string_view code;    // as --lang, the recording and the web page write it
    std::string_view name;    // in the language itself
    std::string_view folder;  // of its data files below a data folder; "" for the first
};

inline constexpr LanguageRow kLanguages[] = {
    {"fi", "suomi", ""},
    {"en", "English", "en"},
};

inline constexpr std::size_t kLanguageCount = std::size(kLanguages);

// A language: its row in kLanguages.
enum class Language : std::uint8_t {};

// Finnish, the first row: the game as it was written.
inline constexpr Language kOriginalLanguage{0};

// English, the second row: the language the Finnish game's notices repeat
// themselves in for whoever reads no Finnish, and the one the command line
// adds to the Finnish before a language is known. A language added to the
// list changes neither.
inline constexpr Language kFallbackLanguage{1};
static_assert(kLanguageCount >= 2, "the list has the game's own language and its fallback");

constexpr std::size_t Index(Language language) { return static_cast<std::size_t>(language); }
constexpr const LanguageRow& RowOf(Language language) { return kLanguages[Index(language)]; }

// Every language, in the list's order, for a loop.
constexpr auto AllLanguages() {
    struct Range {
        struct Iterator {
            std::size_t at;
            constexpr Language operator*() const { return Language{static_cast<std::uint8_t>(at)}; }
            constexpr Iterator& operator++() {
                ++at;
                return *this;
            }
            constexpr bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        constexpr Iterator begin() const { return {0}; }
        constexpr Iterator end() const { return {kLanguageCount}; }
    };
    return Range{};
}

// "fi", "en".
constexpr std::string_view LanguageCode(Language language) { return RowOf(language).code; }

constexpr std::optional<Language> LanguageFromCode(std::string_view code) {
    for (Language language : AllLanguages())
        if (LanguageCode(language) == code) return language;
    return std::nullopt;
}

// Every code, as a list is said: "fi or en" ("fi, en or sv" for three),
// with and for "or".
std::string LanguageCodes(std::string_view andWord = "or");

// The language of a code of the list, while compiling: LanguageOf("en").
consteval Language LanguageOf(std::string_view code) {
    if (const auto language = LanguageFromCode(code)) return *language;
    throw "no language of this code in the list";
}

// The folder of a language's data files below a data folder: "" for the
// Finnish (the files sit in the data folder itself), "en" for the English.
constexpr std::string_view LanguageFolder(Language language) { return RowOf(language).folder; }

// The language the environment asks for, when the command line does not
// say: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and
// not empty decides, the way the C library picks a message language. It
// gives the language whose code starts the value ("en", "en_GB.UTF-8",
// "en:fi" for LANGUAGE's list), and Finnish for anything else, "C" and
// "POSIX" too. lookup is getenv or a table of a test.
Language LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);

// The same over this process's environment.
Language LanguageOfThisProcess();

// The language the environment names, by the same rule, when it names one
// of the list; none for anything else ("C", "POSIX", a language the game
// does not speak, nothing set). The command line's own words are in every
// language until one is known.
std::optional<Language> LanguageNamedByEnvironment(const std::function<const char*(const char*)>& lookup);
std::optional<Language> LanguageNamedByThisProcess();

}  // namespace vorka
