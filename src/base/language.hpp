// The two languages the game speaks. Finnish is the game; English is the
// same game with its screens in English and its data read from the en/
// folder beside the Finnish files. Saves, the best score and recordings are
// the same in both.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace vorka {

enum class Language { Finnish, English };

// "fi" or "en", as --lang, the recording and the web page write it.
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageFromCode(std::string_view code);

// The folder of a language's data files below a data folder: "" for the
// Finnish (the files sit in the data folder itself), "en" for the English.
std::string_view LanguageFolder(Language language);

// The language the environment asks for, when the command line does not
// say: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and
// not empty decides, the way the C library picks a message language. It
// gives English when it starts with "en" ("en", "en_GB.UTF-8", "en:fi" for
// LANGUAGE's list), and Finnish for anything else, "C" and "POSIX" too.
// lookup is getenv or a table of a test.
Language LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);

// The same over this process's environment.
Language LanguageOfThisProcess();

}  // namespace vorka
