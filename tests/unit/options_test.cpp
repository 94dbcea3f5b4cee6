// The command line: what each spelling means, and what is refused with which
// words. The frontend table here is a fixed one, so the cases do not depend
// on whether this build has SDL2.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/frontends.hpp"
#include "base/phrase.hpp"

namespace vorka::app {
namespace {

// Checks the command line from the typed words to the text the player reads. Words go through
// Parse with this fixed table and come back as a variant: Options, compared whole with a value
// built by Asked, or a Refusal, which Shown turns into a Wanted. The refusal and help tests then
// look at the finished text, told in one language or in all. The table's rows have no functions
// behind them, so nothing is run here; reading and wording are all that is tested.
constexpr Frontend kTable[] = {
    {.option = "", .help = {}, .run = nullptr, .missing = {}, .tell = nullptr, .end = nullptr},
    {.option = "--window", .help = {{"ikkuna\n(fontilla)", "a window\n(with a font)"}}, .run = nullptr, .missing = {},
     .tell = nullptr, .end = nullptr},
    {.option = "--plain", .help = {{"rivit", "plain lines"}}, .run = nullptr, .missing = {}, .tell = nullptr,
     .end = nullptr},
    {.option = "--braille", .help = {{"pisteet", "dots"}}, .run = nullptr,
     .missing = {{"ei pistekirjoitusta", "no braille here"}}, .tell = nullptr, .end = nullptr},
};
// These are positions in kTable, and Options::frontend is compared with them, so moving or
// inserting a row means changing them too. The --window and --plain rows parse although their run
// is null: what makes a row refused is a filled-in missing phrase, as --braille has.
constexpr std::size_t kWindowRow = 1;
constexpr std::size_t kPlainRow = 2;

// Starts from default Options and lets the case change only what its words should change. As the
// whole struct is compared afterwards, an option that also sets some other field fails its case.
Options Asked(const std::function<void(Options&)>& set) {
    Options options;
    set(options);
    return options;
}

// The words are those after the program's name: the first element is already an option. The table
// is always kTable, so a case differs from another only in its words.
std::variant<Options, Refusal> Parse(const std::vector<std::string>& args) { return ParseOptions(args, kTable); }

// A refusal as the Finnish and the English read it, "fi (en)", and whether
// the help follows. (The other languages' columns are the catalogue's; how
// all are told together is Phrase's, tests/unit/language_test.cpp.)
struct Wanted {
    std::string text;
    // False fits a refusal whose words are known but do not go together; cases where a word or
    // value itself is wrong set it to true.
    bool withHelp = false;
    // Compares the text and the help flag together, so the right words with the wrong flag still
    // fail.
    bool operator==(const Wanted&) const = default;
};
// Picks the two columns by Index of the language and not by fixed positions, so the cases hold if
// the order of languages changes. The "vorka: " in front is added here and is not in the message
// itself.
Wanted Shown(const Refusal& refusal) {
    const std::string& finnish = refusal.message.text[Index(LanguageOf("fi"))];
    const std::string& english = refusal.message.text[Index(LanguageOf("en"))];
    return {"vorka: " + finnish + " (" + english + ")", refusal.withHelp};
}

// Builds the same shape as Shown from expected words, so the two must change together. Said("a",
// "b") gives "vorka: a (b)".
std::string Said(const std::string& finnish, const std::string& english) {
    return "vorka: " + finnish + " (" + english + ")";
}

// Accepted command lines. Among them, --replay-speed=0 stands before --replay, so whether options
// go together can be judged only once the words are read, not at the word where one is met.
TEST(ParseOptions, ReadsEachSpelling) {
    struct Case {
        std::vector<std::string> args;
        Options wanted;
    };
    // A value is split off at the first equals sign: --record=a=b records to "a=b". A shortened
    // name can carry a value in the same way, so --replay-d=d sets replayDir to "d".
    const Case cases[] = {
        {{}, Options{}},
        {{"--record=game.vrec"}, Asked([](Options& o) { o.record = "game.vrec"; })},
        // A start that only one long name has is that name; a whole name is
        // itself, though longer names start with it.
        {{"--pl", "--m"}, Asked([](Options& o) { o.frontend = kPlainRow; o.mute = true; })},
        {{"--replay", "g", "--replay-d=d"}, Asked([](Options& o) { o.replay = "g"; o.replayDir = "d"; })},
        {{"--record", "game.vrec"}, Asked([](Options& o) { o.record = "game.vrec"; })},
        // A value is the next word, whatever it looks like.
        {{"--record", "--mute"}, Asked([](Options& o) { o.record = "--mute"; })},
        {{"--record=a=b"}, Asked([](Options& o) { o.record = "a=b"; })},
        {{"--plain", "--mute", "--transcript", "t.txt"}, Asked([](Options& o) {
             o.frontend = kPlainRow;
             o.mute = true;
             o.transcript = "t.txt";
         })},
        {{"--window", "--record", "g.vrec", "--record-data"}, Asked([](Options& o) {
             o.frontend = kWindowRow;
             o.record = "g.vrec";
             o.recordData = true;
         })},
        {{"--replay", "g", "--replay-speed", "2.5", "--replay-dir=d"}, Asked([](Options& o) {
             o.replay = "g";
             o.replaySpeed = 2.5;
             o.replayDir = "d";
         })},
        {{"--replay=g", "--check"}, Asked([](Options& o) {
             o.replay = "g";
             o.check = true;
         })},
        {{"--replay", "g", "--asciicast", "g.cast", "--replay-speed", "2"}, Asked([](Options& o) {
             o.replay = "g";
             o.asciicast = "g.cast";
             o.replaySpeed = 2;
         })},
        {{"--replay-speed=0", "--replay", "g"}, Asked([](Options& o) {
             o.replay = "g";
             o.replaySpeed = 0;
         })},
        {{"--replay", "g", "--replay-speed", "0.01"}, Asked([](Options& o) {
             o.replay = "g";
             o.replaySpeed = 0.01;
         })},
        {{"--replay", "g", "--replay-speed", "1e3"}, Asked([](Options& o) {
             o.replay = "g";
             o.replaySpeed = 1000;
         })},
        // A start of a name that fits one option is that option.
        {{"--win"}, Asked([](Options& o) { o.frontend = kWindowRow; })},
        {{"--lang", "en"}, Asked([](Options& o) { o.language = LanguageOf("en"); })},
        {{"--lang=fi", "--plain"}, Asked([](Options& o) {
             o.language = LanguageOf("fi");
             o.frontend = kPlainRow;
         })},
        {{"--lang", "en", "--record", "g.vrec"}, Asked([](Options& o) {
             o.language = LanguageOf("en");
             o.record = "g.vrec";
         })},
        {{"--mute", "--"}, Asked([](Options& o) { o.mute = true; })},
        {{"--help"}, Asked([](Options& o) { o.ask = Options::Ask::Help; })},
        {{"-h"}, Asked([](Options& o) { o.ask = Options::Ask::Help; })},
        // Help is given at once, whatever follows.
        {{"--help", "--no-such-option"}, Asked([](Options& o) { o.ask = Options::Ask::Help; })},
        {{"--version"}, Asked([](Options& o) { o.ask = Options::Ask::Version; })},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.args);
        // The words are printed as a list, so that a failure in this long table tells which case
        // it was.
        const std::string shown = ::testing::PrintToString(c.args);
        // An assertion and not an expectation, because std::get<Options> below would throw on a
        // refusal. The message is built only when the check fails, and then the variant does hold
        // the Refusal it reads.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << shown << ": " << Shown(std::get<Refusal>(parsed)).text;
        EXPECT_EQ(std::get<Options>(parsed), c.wanted) << shown;
    }
}


// Refused command lines, with the exact words and whether the help follows. The lambdas below
// build sentences that several cases share; the ones returning a Wanted also fix the help flag,
// while unknown and ambiguous return text alone and leave the flag to the case.
TEST(ParseOptions, RefusesWithTheReason) {
    const auto unknown = [](const std::string& word) {
        return Said("tuntematon valitsin: " + word, "unknown option: " + word);
    };
    // The word is the part typed before any equals sign: --rec=a.vrec is reported as --rec. The
    // names are listed in a fixed order that is not alphabetical, with --replay-speed before
    // --replay-dir.
    const auto ambiguous = [](const std::string& word, const std::string& names) {
        return Said(word + " on monitulkintainen: " + names, word + " is ambiguous: " + names);
    };
    // An empty value counts as none, whether written --transcript= or given as an empty next word,
    // so both expect this same sentence.
    const auto needs = [](const std::string& option) {
        return Wanted{Said(option + " tarvitsee arvon", option + " needs a value"), true};
    };
    // The order of the arguments matters: --window --plain names --window first, and --plain
    // --window names --plain first. The help does not follow, since both words are valid by
    // themselves.
    const auto apart = [](const std::string& a, const std::string& b) {
        return Wanted{Said(a + " ja " + b + " eivät käy yhdessä", a + " and " + b + " cannot be used together"),
                       false};
    };
    // Giving an option again is refused even when nothing would change, as with --mute --mute, and
    // across spellings, as with --record=a --record b. The last value does not win.
    const auto twice = [](const std::string& option) {
        return Wanted{Said(option + " on annettu kahdesti", option + " is given twice"), false};
    };
    // One sentence serves three options, so --check, --replay-speed or --replay-dir without
    // --replay gives the same text whichever was typed.
    const Wanted replayOnly{Said("--check, --replay-speed ja --replay-dir käyvät vain valitsimen --replay FILE kanssa",
                                  "--check, --replay-speed and --replay-dir go with --replay FILE"),
                             false};
    const Wanted noScreen{Said("--check ja --plain eivät käy yhdessä: --check toistaa ilman näyttöä",
                                "--check and --plain cannot be used together: --check replays without a screen"),
                           false};
    // It is the presence of --replay-speed that clashes with --check, not its value: the case
    // gives 1, the pace as played, and is still refused.
    const Wanted fullSpeed{Said("--check ja --replay-speed eivät käy yhdessä: --check toistaa täydellä vauhdilla",
                                 "--check and --replay-speed cannot be used together: --check replays at full speed"),
                            false};
    struct Case {
        std::vector<std::string> args;
        Wanted wanted;
    };
    // Order decides some of these. --bogus --help is refused because the bad word comes first,
    // while --help before a bad word gives the help. --plain --braille tells why braille is
    // missing and not that the two clash, so a missing frontend is reported ahead of the conflict.
    // --records is longer than any name and thus unknown, not a spelling of --record.
    const Case cases[] = {
        // Unknown words, with the help after them.
        {{"--no-such-option"}, {unknown("--no-such-option"), true}},
        {{"-x"}, {unknown("-x"), true}},
        {{"game.vrec"}, {unknown("game.vrec"), true}},
        {{"--mute", "extra"}, {unknown("extra"), true}},
        {{"--", "--help"}, {unknown("--help"), true}},
        {{"-"}, {unknown("-"), true}},
        // A start that several long names share names them all.
        {{"--re"}, {ambiguous("--re", "--record, --record-data, --replay, --replay-speed, --replay-dir"), true}},
        {{"--rec=a.vrec"}, {ambiguous("--rec", "--record, --record-data"), true}},
        {{"--replay-", "x"}, {ambiguous("--replay-", "--replay-speed, --replay-dir"), true}},
        {{"--records"}, {unknown("--records"), true}},
        {{"--bogus", "--help"}, {unknown("--bogus"), true}},
        // Values missing, empty or not wanted.
        {{"--record"}, needs("--record")},
        {{"--replay", "g", "--replay-dir"}, needs("--replay-dir")},
        {{"--transcript="}, needs("--transcript")},
        {{"--transcript", ""}, needs("--transcript")},
        {{"--mute=yes"}, {Said("--mute ei hyväksy arvoa", "--mute takes no value"), true}},
        {{"--plain=1"}, {Said("--plain ei hyväksy arvoa", "--plain takes no value"), true}},
        // What does not go together, and what is said twice.
        {{"--window", "--plain"}, apart("--window", "--plain")},
        {{"--plain", "--window"}, apart("--plain", "--window")},
        {{"--plain", "--plain"}, twice("--plain")},
        {{"--mute", "--mute"}, twice("--mute")},
        {{"--record=a", "--record", "b"}, twice("--record")},
        {{"--replay", "g", "--check", "--check"}, twice("--check")},
        {{"--record", "a", "--replay", "b"}, apart("--record", "--replay")},
        {{"--record-data"},
         {Said("--record-data käy vain valitsimen --record FILE kanssa", "--record-data goes with --record FILE"),
          false}},
        {{"--check"}, replayOnly},
        {{"--replay-speed", "2"}, replayOnly},
        {{"--replay-dir", "d"}, replayOnly},
        {{"--replay", "g", "--check", "--plain"}, noScreen},
        {{"--replay", "g", "--check", "--replay-speed", "1"}, fullSpeed},
        {{"--asciicast", "c"},
         {Said("--asciicast käy vain valitsimen --replay FILE kanssa", "--asciicast goes with --replay FILE"), false}},
        {{"--replay", "g", "--asciicast", "c", "--check"},
         {Said("--asciicast ja --check eivät käy yhdessä: --asciicast toistaa ilman näyttöä",
               "--asciicast and --check cannot be used together: --asciicast replays without a screen"),
          false}},
        {{"--replay", "g", "--plain", "--asciicast", "c"},
         {Said("--asciicast ja --plain eivät käy yhdessä: --asciicast toistaa ilman näyttöä",
               "--asciicast and --plain cannot be used together: --asciicast replays without a screen"),
          false}},
        // A frontend this build does not have says why.
        {{"--lang", "sv"}, {Said("--lang: fi (suomi) tai en (englanti)", "--lang: fi (Finnish) or en (English)"), true}},
        {{"--lang", "EN"}, {Said("--lang: fi (suomi) tai en (englanti)", "--lang: fi (Finnish) or en (English)"), true}},
        {{"--lang"}, needs("--lang")},
        {{"--lang", "en", "--lang", "fi"}, twice("--lang")},
        {{"--replay", "g", "--lang", "en"},
         {Said("--lang ei käy valitsimen --replay kanssa: toisto puhuu tallenteen kieltä",
               "--lang does not go with --replay: a replay speaks the recording's language"),
          false}},
        {{"--braille"}, {Said("ei pistekirjoitusta", "no braille here"), false}},
        {{"--plain", "--braille"}, {Said("ei pistekirjoitusta", "no braille here"), false}},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        // Stops at the first case that is wrongly accepted, since std::get<Refusal> would throw on
        // it.
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << shown;
        // The comparison covers both text and help flag. The text is streamed as well because
        // Wanted has no printer of its own here.
        EXPECT_EQ(Shown(std::get<Refusal>(parsed)), c.wanted) << shown << ": " << Shown(std::get<Refusal>(parsed)).text;
    }
}

// Tries paces on both sides of the allowed range. 0.01 and 1e3 are accepted by ReadsEachSpelling,
// so 0.009 and 1000.5 here pin the two ends. 1e400 is too large for a double, and nan is neither
// below 0.01 nor above 1000, so a plain range comparison would not catch it. The number must fill
// the whole word: "2x", " 2" and "2 " are refused.
TEST(ParseOptions, RefusesAReplaySpeedOutOfRange) {
    // Too small or too large a pace would overflow the replay's clock
    // arithmetic; words and half numbers are no pace at all.
    for (const char* bad : {"1e-20", "1e300", "1e400", "0.009", "1000.5", "-1", "-0.5", "nan", "inf", "abc", "2x",
                            " 2", "2 ", "0,5", "", "0x"}) {
        const auto parsed = Parse({"--replay", "g", "--replay-speed", bad});
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << '"' << bad << '"';
        // The empty word is the odd one out: *bad is then the terminating zero, and the refusal is
        // the one for a missing value, with the help. The others are values of the wrong kind and
        // come without it.
        const Wanted wanted =
            *bad ? Wanted{Said("--replay-speed tarvitsee luvun väliltä 0.01-1000 tai 0 (täysi vauhti); 1 on pelattu vauhti",
                                "--replay-speed needs a number from 0.01 to 1000, or 0 (full speed); 1 is the pace as played"),
                           false}
                 : Wanted{Said("--replay-speed tarvitsee arvon", "--replay-speed needs a value"), true};
        EXPECT_EQ(Shown(std::get<Refusal>(parsed)), wanted) << '"' << bad << '"';
    }
}

// The first parse ends at its second word. If that place were kept, a command line of one word
// would look already read and --plain would be missed.
TEST(ParseOptions, ReadsAgainFromTheStart) {
    // getopt_long keeps its place between calls; each parse starts afresh.
    ASSERT_TRUE(std::holds_alternative<Refusal>(Parse({"--mute", "--no-such-option"})));
    const auto parsed = Parse({"--plain"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).frontend, kPlainRow);
}

// A refusal is one line, and a second that points at --help when the words
// typed were wrong; each in the language asked for, or in all before one is.
TEST(RefusalText, PointsAtTheHelpInTheLanguageAsked) {
    // If the words were accepted after all, std::get throws and the test fails with that
    // exception, so no separate check is needed.
    const auto text = [](const std::vector<std::string>& args) { return RefusalText(std::get<Refusal>(Parse(args))); };
    // The language given before the bad word rules both lines, the pointer to the help included,
    // and there is no newline after the last one.
    EXPECT_EQ(text({"--lang", "en", "--bogus"}), "vorka: unknown option: --bogus\nHelp: vorka --help");
    EXPECT_EQ(text({"--lang", "fi", "--re"}),
              "vorka: --re on monitulkintainen: --record, --record-data, --replay, --replay-speed, --replay-dir\n"
              "Ohje: vorka --help");
    // A clash carries no help flag, so the text is one line with no pointer after it.
    EXPECT_EQ(text({"--lang", "en", "--plain", "--window"}),
              "vorka: --plain and --window cannot be used together");
}

// A refusal keeps the language of a --lang read before it, for its words.
TEST(ParseOptions, ARefusalKnowsTheLanguageAskedBeforeIt) {
    // Returns the Refusal by value, because the variant it is taken from is a temporary that ends
    // with this statement.
    const auto refused = [](const std::vector<std::string>& args) { return std::get<Refusal>(Parse(args)); };
    EXPECT_EQ(refused({"--lang", "en", "--bogus"}).language, LanguageOf("en"));
    // The clash is found after --lang was read, so the language is known even though the command
    // line as a whole is refused.
    EXPECT_EQ(refused({"--lang=fi", "--plain", "--window"}).language, LanguageOf("fi"));
    // Words are read from left to right: --bogus ends the parse before --lang is reached, so no
    // language is known.
    EXPECT_EQ(refused({"--bogus", "--lang", "en"}).language, std::nullopt);
    // A code that is not accepted leaves the language unset, and the refusal is then told in all
    // of them.
    EXPECT_EQ(refused({"--lang", "sv"}).language, std::nullopt);
    // Told in a language, the refusal is in that language alone.
    const Phrase said = refused({"--record"}).message;
    // Told gives the bare message: no "vorka: " in front and no second language in brackets,
    // unlike the text Shown builds.
    EXPECT_EQ(Told(said, LanguageOf("en")), "--record needs a value");
    EXPECT_EQ(Told(said, LanguageOf("fi")), "--record tarvitsee arvon");
    EXPECT_EQ(Told(refused({"--lang", "x"}).message, LanguageOf("en")), "--lang: fi (Finnish) or en (English)");
}

// Without a language the help holds them all. The choice on the usage lines, [--window | --plain |
// --braille], is put together from the rows that have an option; row 0 has an empty one and does
// not appear.
TEST(HelpText, TakesTheFrontendsFromTheirRows) {
    const std::string help = HelpText(kTable, std::nullopt);
    // Position 0 means that the help begins with these lines, so Finnish comes first.
    EXPECT_EQ(help.find("Käyttö: vorka [--window | --plain | --braille] [--lang fi|en] [--mute] [--transcript FILE]\n"
                        "        vorka [--window | --plain | --braille] [--mute] --record FILE [--record-data]\n"),
              0u)
        << help;
    // The leading newline asks for the English usage at the start of a line of its own, wherever
    // that line falls.
    EXPECT_NE(help.find("\nUsage:  vorka [--window | --plain | --braille] [--lang fi|en] [--mute] [--transcript FILE]\n"),
              std::string::npos);
    // A newline inside a row's help starts a new line indented to the same column as the first, 14
    // characters in: two spaces, the option, then padding, four spaces after --window and three
    // after --braille. The Finnish lines come before the English.
    for (const char* row : {"\n  --window    ikkuna\n              (fontilla)\n              a window\n              (with a font)\n",
                            "\n  --plain     rivit\n              plain lines\n",
                            "\n  --braille   pisteet\n              dots\n"})
        EXPECT_NE(help.find(row), std::string::npos) << row << help;
    EXPECT_LT(help.find("  --braille"), help.find("  --transcript FILE")) << help;
    // Without a frontend to pick, no choice on the usage lines.
    EXPECT_EQ(HelpText(std::span(kTable, 1), std::nullopt).find("Käyttö: vorka [--lang fi|en] [--mute] [--transcript FILE]\n"),
              0u);
}

// In a language known, the help is in that language alone.
TEST(HelpText, SpeaksTheLanguageAskedForAlone) {
    // The same table as above, now with a language given, so the rows shrink to their English
    // lines.
    const std::string english = HelpText(kTable, LanguageOf("en"));
    EXPECT_EQ(english.find("Usage:  vorka [--window | --plain | --braille] [--lang fi|en]"), 0u) << english;
    // The --plain row follows directly on the last line of --window, which leaves no room for a
    // Finnish line between them.
    EXPECT_NE(english.find("\n  --window    a window\n              (with a font)\n  --plain     plain lines\n"),
              std::string::npos)
        << english;
    EXPECT_NE(english.find("\n  -h, --help  this text\n  --version   the version\n"), std::string::npos) << english;
    EXPECT_NE(english.find("\nExample: printf"), std::string::npos) << english;
    // The words come from different parts of the help, so a part that still speaks Finnish is
    // noticed wherever it stands.
    for (const char* finnish : {"Käyttö", "ikkuna", "tämä ohje", "Paluuarvo", "Tiedostot", "Esimerkki", "pelin kieli"})
        EXPECT_EQ(english.find(finnish), std::string::npos) << finnish;
    const std::string finnish = HelpText(kTable, LanguageOf("fi"));
    EXPECT_NE(finnish.find("\n  -h, --help  tämä ohje\n"), std::string::npos) << finnish;
    // The same check the other way round, with English words that the Finnish help must not
    // contain.
    for (const char* words : {"Usage", "a window", "this text", "Exit status", "Files:", "Example"})
        EXPECT_EQ(finnish.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace vorka::app
