#include "base/language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/messages.hpp"

namespace vorka {
namespace {

// The environment as a table: a variable that is not in it is unset.
Language FromTable(const std::map<std::string, std::string>& variables) {
    return LanguageFromEnvironment([&](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    });
}

TEST(LanguageFromEnvironment, TheFirstSetVariableDecides) {
    struct Case {
        std::map<std::string, std::string> variables;
        Language expected;
    };
    const Case cases[] = {
        {{}, Language::Finnish},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "en"}}, Language::English},
        {{{"LANG", "fi_FI.UTF-8"}}, Language::Finnish},
        {{{"LANG", "C"}}, Language::Finnish},
        {{{"LANG", "POSIX"}}, Language::Finnish},
        {{{"LANG", "de_DE.UTF-8"}}, Language::Finnish},
        {{{"LANG", "C.UTF-8"}}, Language::Finnish},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fi_FI.UTF-8"}}, Language::English},
        {{{"LC_MESSAGES", "fi_FI.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Finnish},
        {{{"LC_ALL", "en_IE.UTF-8"}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "fi_FI"}}, Language::English},
        {{{"LC_ALL", "fi_FI.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, Language::Finnish},
        {{{"LANGUAGE", "en:fi"}, {"LC_ALL", "fi_FI.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "fi:en"}, {"LANG", "en_GB.UTF-8"}}, Language::Finnish},
        // An empty variable counts as unset: the next one decides.
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "en_GB.UTF-8"}}, Language::Finnish},
        // "en" must start the value; English elsewhere in it is not enough.
        {{{"LANG", "fr_FR.en"}}, Language::Finnish},
        {{{"LANG", "EN_GB"}}, Language::Finnish},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        EXPECT_EQ(FromTable(c.variables), c.expected) << shown;
    }
}

TEST(LanguageCode, ReadsTheTwoCodesOnly) {
    EXPECT_EQ(LanguageFromCode("fi"), Language::Finnish);
    EXPECT_EQ(LanguageFromCode("en"), Language::English);
    for (const char* other : {"", "FI", "En", "english", "sv", "en_GB"}) EXPECT_FALSE(LanguageFromCode(other)) << other;
    for (Language language : {Language::Finnish, Language::English})
        EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
}

// Every text of the catalogue: an English line that would not fit the
// screen, or a text left out of the English, shows as a broken screen.
TEST(MessageCatalogue, EveryTextHasAnEnglishThatFitsALine) {
    for (const Message& m : kAllMessages) {
        const std::string finnish(m.finnish);
        EXPECT_FALSE(m.english.empty()) << finnish;
        EXPECT_LE(m.english.size(), 79u) << finnish;
        // A text that ends in a blank is joined to what follows; so must the English.
        EXPECT_EQ(m.finnish.ends_with(' '), m.english.ends_with(' ')) << finnish;
        EXPECT_EQ(m.finnish.starts_with(' '), m.english.starts_with(' ')) << finnish;
    }
}

TEST(MessageCatalogue, TextsArePickedByLanguage) {
    constexpr Message m = "Lisää kamaa annettu!"_t;
    EXPECT_EQ(m.In(Language::Finnish), "Lis\x84\x84 kamaa annettu!");
    EXPECT_EQ(m.In(Language::English), "Extra stuff handed out!");
    EXPECT_EQ("K"_t.In(Language::English), "Y");
    EXPECT_EQ("E"_t.In(Language::English), "N");
}

}  // namespace
}  // namespace vorka
