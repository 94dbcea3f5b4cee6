/*
 * Picks the game's language from environment variables and spells out the list of language codes
 * for messages. LanguageNamedByEnvironment holds the whole rule and gives none when no listed
 * language is named; the other functions feed it this process's environment or turn none into the
 * original language.
 */
#include "base/language.hpp"

#include <cstdlib>

namespace vorka {

std::string LanguageCodes(std::string_view andWord) {
    std::string codes;
    for (Language language : AllLanguages()) {
        // The first code gets nothing before it, the last one the joining word, those between a
        // comma. With two languages, "en" has index 1 and 1 + 1 equals the count, so the result is
        // "fi or en".
        if (Index(language) > 0) codes += Index(language) + 1 == kLanguageCount ? " " + std::string(andWord) + " " : ", ";
        codes += LanguageCode(language);
    }
    return codes;
}

std::optional<Language> LanguageNamedByEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        // An unset and an empty variable both pass the decision on to the next name. The null test
        // must come first, as the second one reads through the pointer.
        if (!value || !*value) continue;
        // Only the start of the value counts: "en_GB.UTF-8" gives English, while "sv:en" gives
        // none, since later entries of a LANGUAGE list are not looked at.
        for (Language language : AllLanguages())
            if (std::string_view(value).starts_with(LanguageCode(language))) return language;
        // The first variable with a value settles it even when it names no listed language:
        // LC_ALL=C with LANG=en_GB.UTF-8 gives none, and LANG is never asked.
        return std::nullopt;
    }
    return std::nullopt;
}

Language LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    return LanguageNamedByEnvironment(lookup).value_or(kOriginalLanguage);
}

Language LanguageOfThisProcess() { return LanguageNamedByThisProcess().value_or(kOriginalLanguage); }

std::optional<Language> LanguageNamedByThisProcess() {
    // The pointer from getenv is read before the next lookup and never kept, so a later change of
    // the environment cannot leave it dangling here.
    return LanguageNamedByEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace vorka
