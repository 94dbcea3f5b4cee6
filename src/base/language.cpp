/*
 * Turns language codes, data folder names and environment settings into a Language and back, with
 * Finnish wherever English is not asked for.
 */
#include "base/language.hpp"

#include <cstdlib>

namespace vorka {

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "fi"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
    if (code == "fi") return Language::Finnish;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::string_view LanguageFolder(Language language) { return language == Language::English ? "en" : ""; }

Language LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (!value || !*value) continue;
        // The first value found decides alone: with LC_ALL "C" and LANG "en_GB.UTF-8" the answer
        // is Finnish, and LANG is not read.
        return std::string_view(value).starts_with("en") ? Language::English : Language::Finnish;
    }
    return Language::Finnish;
}

Language LanguageOfThisProcess() {
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace vorka
