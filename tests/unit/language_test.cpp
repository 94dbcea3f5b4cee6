#include "base/language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/messages.hpp"
#include "base/phrase.hpp"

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
        {{}, LanguageOf("fi")},
        {{{"LANG", "en_GB.UTF-8"}}, LanguageOf("en")},
        {{{"LANG", "en"}}, LanguageOf("en")},
        {{{"LANG", "fi_FI.UTF-8"}}, LanguageOf("fi")},
        {{{"LANG", "C"}}, LanguageOf("fi")},
        {{{"LANG", "POSIX"}}, LanguageOf("fi")},
        {{{"LANG", "de_DE.UTF-8"}}, LanguageOf("fi")},
        {{{"LANG", "C.UTF-8"}}, LanguageOf("fi")},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fi_FI.UTF-8"}}, LanguageOf("en")},
        {{{"LC_MESSAGES", "fi_FI.UTF-8"}, {"LANG", "en_US.UTF-8"}}, LanguageOf("fi")},
        {{{"LC_ALL", "en_IE.UTF-8"}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "fi_FI"}}, LanguageOf("en")},
        {{{"LC_ALL", "fi_FI.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, LanguageOf("fi")},
        {{{"LANGUAGE", "en:fi"}, {"LC_ALL", "fi_FI.UTF-8"}}, LanguageOf("en")},
        {{{"LANGUAGE", "fi:en"}, {"LANG", "en_GB.UTF-8"}}, LanguageOf("fi")},
        // An empty variable counts as unset: the next one decides.
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, LanguageOf("en")},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "en_GB.UTF-8"}}, LanguageOf("fi")},
        // "en" must start the value; English elsewhere in it is not enough.
        {{{"LANG", "fr_FR.en"}}, LanguageOf("fi")},
        {{{"LANG", "EN_GB"}}, LanguageOf("fi")},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        EXPECT_EQ(FromTable(c.variables), c.expected) << shown;
    }
}

TEST(LanguageCode, ReadsTheListsCodesOnly) {
    EXPECT_EQ(LanguageFromCode("fi"), LanguageOf("fi"));
    EXPECT_EQ(LanguageFromCode("en"), LanguageOf("en"));
    for (const char* other : {"", "FI", "En", "english", "sv", "en_GB"}) EXPECT_FALSE(LanguageFromCode(other)) << other;
    for (Language language : AllLanguages()) EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
}

// Every text of the catalogue: an English line that would not fit the
// screen, or a text left out of the English, shows as a broken screen.
TEST(MessageCatalogue, EveryTextHasAnEnglishThatFitsALine) {
    // Where English writes a blank that Finnish does without: "Old: ICE" where
    // the Finnish reads "Entinen:ICE", "You got 60" where "Sait " meets the
    // number's own leading blank, and the inventory's list, whose English
    // words are parted by a blank after each comma (" floppies,").
    const std::set<std::string> joinedOtherwise = {
        "Sait ", "Entinen:", "Nykyinen:", "Puukko,", "Diskettej\x84,", "Kortti,", "Kortti, v\x84\x84r\x84,",
        "Henkkarit,", "Heroiinia,", "Avain,", "Tupakka,", "Kortsu(ja),", "Bussilippu(ja),", "Lelurotta,",
        "Loputtomasti oransseja lappuja,"};
    for (const Message& m : kAllMessages) {
        const std::string_view finnish = m.In(kOriginalLanguage);
        for (Language language : AllLanguages()) {
            const std::string_view text = m.In(language);
            const std::string shown = std::string(finnish) + " in " + std::string(LanguageCode(language));
            EXPECT_FALSE(text.empty()) << shown;
            EXPECT_LE(text.size(), 79u) << shown;
            if (joinedOtherwise.contains(std::string(finnish))) continue;
            // A text that ends in a blank is joined to what follows; so must every language's.
            EXPECT_EQ(finnish.ends_with(' '), text.ends_with(' ')) << shown;
            EXPECT_EQ(finnish.starts_with(' '), text.starts_with(' ')) << shown;
        }
    }
}

TEST(MessageCatalogue, TextsArePickedByLanguage) {
    constexpr Message m = "Lisää kamaa annettu!"_t;
    EXPECT_EQ(m.In(LanguageOf("fi")), "Lis\x84\x84 kamaa annettu!");
    EXPECT_EQ(m.In(LanguageOf("en")), "Extra stuff handed out!");
    EXPECT_EQ("K"_t.In(LanguageOf("en")), "Y");
    EXPECT_EQ("E"_t.In(LanguageOf("en")), "N");
}

}  // namespace
}  // namespace vorka

namespace vorka {
namespace {

std::optional<Language> NamedByTable(const std::map<std::string, std::string>& variables) {
    return LanguageNamedByEnvironment([&](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    });
}

// The command line's words wait for a language the environment really
// names; "C" or a language the game lacks names none.
TEST(LanguageNamedByEnvironment, NamesOnlyALanguageOfTheList) {
    EXPECT_EQ(NamedByTable({}), std::nullopt);
    EXPECT_EQ(NamedByTable({{"LANG", "C.UTF-8"}}), std::nullopt);
    EXPECT_EQ(NamedByTable({{"LANG", "de_DE.UTF-8"}}), std::nullopt);
    EXPECT_EQ(NamedByTable({{"LANG", "fi_FI.UTF-8"}}), LanguageOf("fi"));
    EXPECT_EQ(NamedByTable({{"LANGUAGE", "en:fi"}, {"LANG", "C"}}), LanguageOf("en"));
    // The first set variable decides, even when it names none.
    EXPECT_EQ(NamedByTable({{"LC_ALL", "C"}, {"LANG", "en_GB.UTF-8"}}), std::nullopt);
}

TEST(Phrase, FillsEveryLanguageAndIsToldInOneOrInAll) {
    const Phrase said = Fill("{1} ja {2} eivät käy yhdessä"_cl, {"--a", "--b"});
    EXPECT_EQ(said.text[Index(LanguageOf("fi"))], "--a ja --b eivät käy yhdessä");
    EXPECT_EQ(said.text[Index(LanguageOf("en"))], "--a and --b cannot be used together");
    EXPECT_EQ(Told(said, std::nullopt), "--a ja --b eivät käy yhdessä (--a and --b cannot be used together)");
    EXPECT_EQ(Told(said, LanguageOf("en")), "--a and --b cannot be used together");
    // The system's reason goes inside the brackets, after the last language.
    const Phrase file = Fill("tekstilokia {1} ei voi kirjoittaa"_cl, {"t.txt"});
    EXPECT_EQ(Told(file, std::nullopt, "No space"), "tekstilokia t.txt ei voi kirjoittaa (cannot write the transcript t.txt: No space)");
    EXPECT_EQ(Told(file, LanguageOf("fi"), "No space"), "tekstilokia t.txt ei voi kirjoittaa: No space");
    EXPECT_EQ(ToldInTurn("Esimerkki"_cl, std::nullopt, " / "), "Esimerkki / Example");
    EXPECT_EQ(ToldInTurn("Esimerkki"_cl, LanguageOf("en"), " / "), "Example");
    // A value that holds a mark is not filled again.
    EXPECT_EQ(Fill("{1} tarvitsee arvon"_cl, {"{2}"}).text[0], "{2} tarvitsee arvon");
}

}  // namespace
}  // namespace vorka
