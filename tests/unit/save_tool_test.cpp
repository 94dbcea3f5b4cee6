// vorka-data save: the files it makes are the game's own saves, byte for
// byte, and what it shows is what a save holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data_tool_fixture.hpp"
#include "tool.hpp"

namespace vorka {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the save commands through the fixture's Run and judges them by exit status, by what lands
// in out_ and messages_, and by the files in dir_. Make runs save make and gives back the path it
// printed; that path goes to Read for the raw bytes or to Shown, which turns the output of save
// show into a map. Both helpers read out_ right after their run, so it must hold that run's output
// alone, and some tests empty the streams by hand between runs.
class SaveTool : public DataToolFixture {
protected:
    // The lines of `save show` as a map.
    std::map<std::string, std::string> Shown(const std::string& path) {
        EXPECT_EQ(Run({"save", "show", path}), kToolDone) << messages_.str();
        std::map<std::string, std::string> fields;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) {
            // Splits at the first equals sign, so a value may contain more of them. On a line
            // without one the check fails but the test goes on: equals + 1 wraps to 0, and the
            // whole line becomes both key and value.
            const auto equals = line.find('=');
            EXPECT_NE(equals, std::string::npos) << line;
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return fields;
    }
    // Takes the words by value because it puts the command and the folder in front of them. Only
    // for runs that should succeed; the refused ones call Run themselves.
    std::string Make(std::vector<std::string> args) {
        args.insert(args.begin(), {"save", "make", "--dir", dir_.string()});
        EXPECT_EQ(Run(args), kToolDone) << messages_.str();
        std::string path = out_.str();
        // The tool ends the path with a newline, which has to go before the path can be compared
        // or opened.
        if (!path.empty() && path.back() == '\n') path.pop_back();
        return path;
    }
};

// Reads two bytes, low one first. The casts to unsigned char keep a byte of 0x80 or more from
// spreading its sign over the other. -300 is stored as D4 FE, which joins to 65236 and becomes
// -300 as a 16-bit number.
int Int16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

TEST_F(SaveTool, MakeWritesTheRecordAsTheGameLaysItOut) {
    const std::string path = Make({"Kortti", "card=1", "money=-300", "killerOnDisk=7", "code=1#0*"});
    EXPECT_EQ(path, Path("Kortti.VSF"));
    const std::string bytes = Read(path);
    // Must hold before the offsets below are read, since Int16At does not check them against the
    // size.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(Int16At(bytes, 8), 1);       // card
    EXPECT_EQ(Int16At(bytes, 54), -300);   // money, little-endian two's complement
    EXPECT_EQ(Int16At(bytes, 62), 7);      // the last field
    EXPECT_EQ(Int16At(bytes, 18), 3);      // lives, a new game's
    EXPECT_EQ(Int16At(bytes, 2), 1);       // the bus ticket, a new game's
    // The name field is 10 bytes from offset 42, filled up with spaces: six letters and four
    // spaces.
    EXPECT_EQ(bytes.substr(42, 10), "Kortti    ");
    // Each symbol shifted up by its digit of the key 4 1 8 3 ...
    EXPECT_EQ(bytes.substr(30, 4), std::string({'1' + 4, '#' + 1, '0' + 8, '*' + 3}));
}

TEST_F(SaveTool, ShowGivesBackEveryFieldMakeWasGiven) {
    // The order matters: a counter's place in this list decides its value.
    const std::vector<std::string> counters = {
        "infected", "busTickets", "officeKey", "disks", "card", "screwdriver", "gunpowder", "fuse10A",
        "marker", "lives", "heroin", "idPapers", "wires", "cashBoxEmptied", "computerCrashed", "condoms",
        "orangeSlips", "logo", "fuse5A", "sheathKnife", "money", "toyRat", "tobacco", "knife", "killerOnDisk"};
    // Every field its own value, negative ones too; lives as a game has them.
    const auto value = [&counters](std::size_t i) {
        // Place i gives i * 1000 - 12000, from -12000 for infected to 12000 for killerOnDisk, so
        // two swapped fields cannot go unnoticed. By this rule lives, at place 9, would be -3000,
        // which save make refuses.
        return counters[i] == "lives" ? std::string("7") : std::to_string(static_cast<int>(i) * 1000 - 12000);
    };
    std::vector<std::string> args = {"Äijä", "code=9876"};
    for (std::size_t i = 0; i < counters.size(); ++i) args.push_back(counters[i] + "=" + value(i));
    const std::string path = Make(args);
    EXPECT_EQ(path, Path("Äijä.VSF"));

    const auto shown = Shown(path);
    // The two more are name and code, so a field shown beyond the known ones fails here.
    EXPECT_EQ(shown.size(), counters.size() + 2);
    // The name comes back without the spaces that fill its field.
    EXPECT_EQ(shown.at("name"), "Äijä");
    EXPECT_EQ(shown.at("code"), "9876");
    for (std::size_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ(shown.at(counters[i]), value(i)) << counters[i];
    // The order is the record's.
    EXPECT_EQ(out_.str().substr(0, out_.str().find("busTickets")), "name=Äijä\ncode=9876\ninfected=-12000\n");
}

TEST_F(SaveTool, WithoutFieldsTheSaveHoldsANewGame) {
    const auto shown = Shown(Make({"Uusi"}));
    EXPECT_EQ(shown.at("money"), "200");
    EXPECT_EQ(shown.at("lives"), "3");
    EXPECT_EQ(shown.at("busTickets"), "1");
    EXPECT_EQ(shown.at("card"), "0");
    // A code the keypad can take, as a new game draws one.
    ASSERT_EQ(shown.at("code").size(), 4u);
    EXPECT_EQ(shown.at("code").find_first_not_of("123456789#0*"), std::string::npos) << shown.at("code");
}

TEST_F(SaveTool, TheFileIsNamedAsTheGameNamesItAndReplacedWhole) {
    // Longer than a record on purpose: if the new save were written over the old bytes without
    // cutting the file, 100 bytes would remain.
    Put("Ovi.VSF", std::string(100, 'x'));
    EXPECT_EQ(Make({"Ovi"}), Path("Ovi.VSF"));
    EXPECT_EQ(Read(Path("Ovi.VSF")).size(), 64u);
    // A name cannot leave the folder.
    EXPECT_EQ(Make({"../a/b"}), Path("_._a_b.VSF"));
    // One file for each name, so Ovi.VSF was replaced and nothing was left beside it. In the other
    // name the first dot and both slashes became underscores.
    EXPECT_EQ(FilesInDir(), 2u);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;  // after "save make --dir <folder>"
    // A part of the message, looked for anywhere in messages_, so a case can name just the words
    // that matter to it.
    const char* message;
};

// The limits are tried one step outside: a name of 11 letters where 10 fit, and 32768 and -32769
// around the 16-bit range.
const RefusedCase kRefused[] = {
    {"no name", {}, "name is missing"},
    {"blank name", {"   "}, "a name is 1 to 10"},
    {"name too long", {"Abcdefghijk"}, "a name is 1 to 10"},
    {"name outside the code page", {"Euro€"}, "a name is 1 to 10"},
    {"control character", {"A\x1b"}, "no control characters"},
    {"unknown field", {"Matti", "lifes=2"}, "no field lifes; the fields are code infected"},
    {"name as a field", {"Matti", "playerName=X"}, "no field playerName"},
    {"no equals sign", {"Matti", "lives"}, "field=value expected"},
    {"repeated field", {"Matti", "lives=2", "lives=3"}, "lives given twice"},
    {"too big", {"Matti", "money=32768"}, "money is a whole number from -32768 to 32767: 32768"},
    {"too small", {"Matti", "money=-32769"}, "money is a whole number"},
    {"not a number", {"Matti", "money=12x"}, "money is a whole number"},
    {"empty value", {"Matti", "money="}, "money is a whole number"},
    {"short code", {"Matti", "code=123"}, "a code is 4 of the keys 123456789#0*"},
    {"code with a letter", {"Matti", "code=12A4"}, "a code is 4"},
    // What the game would call damaged, said with the field's name.
    {"no lives", {"Matti", "lives=0"}, "lives is 1 or more (a save with no lives left is one the game calls damaged): 0"},
    {"lives below none", {"Matti", "lives=-5"}, "lives is 1 or more"},
    // Options are options, never a player's name.
    {"an unknown option", {"--force", "Matti"}, "unknown option --force"},
    {"a short unknown option", {"-x"}, "unknown option -x"},
    {"options end, no name", {"--"}, "name is missing"},
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of RefusedCase.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// SaveTool already brings the test base class, so only the parameter interface is added to it.
class SaveMakeRefuses : public SaveTool, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveMakeRefuses, SaysWhyAndWritesNothing) {
    std::vector<std::string> args = {"save", "make", "--dir", dir_.string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // Wrong words give kToolUsage; a file that cannot be read as a save gives kToolFailed, as
    // ShowRefusesWhatIsNoSave checks.
    EXPECT_EQ(Run(args), kToolUsage);
    EXPECT_THAT(messages_.str(), HasSubstr(GetParam().message));
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(FilesInDir(), 0u);
}

// Test names cannot hold spaces, so "no name" becomes no_name. Two cases must not end up with the
// same name. The cast is needed because isalnum is undefined for negative char values.
std::string RefusedName(const ::testing::TestParamInfo<RefusedCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveMakeRefuses, ::testing::ValuesIn(kRefused), RefusedName);

TEST_F(SaveTool, MakeAnswersHelpAndTakesANameAfterTheOptionsEnd) {
    for (const char* help : {"--help", "-h"}) {
        out_.str("");
        // No player name is given, yet the run succeeds: help is answered before a missing name is
        // complained of.
        EXPECT_EQ(Run({"save", "make", "--dir", dir_.string(), help}), kToolDone) << help;
        EXPECT_THAT(out_.str(), HasSubstr("usage: vorka-data save make [--dir <folder>]")) << help;
        EXPECT_EQ(FilesInDir(), 0u) << help;
    }
    out_.str("");
    // Without the "--" this name would be refused as an unknown option, as "-x" is.
    EXPECT_EQ(Make({"--", "-Matti"}), Path("-Matti.VSF"));
}

TEST_F(SaveTool, ShowSaysHowManyBytesPastTheRecordSavingKeeps) {
    struct Case {
        std::size_t past;
        const char* says;
    };
    // Saving keeps at most 65536 bytes past the record, and the middle two cases stand on either
    // side of that limit.
    const Case cases[] = {
        {6, "6 bytes past the record (saving keeps them)"},
        {65536, "65536 bytes past the record (saving keeps them)"},
        {65537, "65537 bytes past the record (saving keeps the first 65536 of them)"},
        {1000000, "1000000 bytes past the record (saving keeps the first 65536 of them)"},
    };
    const std::string record = Read(Make({"Pitka"}));
    for (const Case& c : cases) {
        messages_.str("");
        out_.str("");
        // Put writes over the previous file and gives its path. The map is not needed, but Shown
        // also checks that extra bytes do not make the command fail.
        Shown(Put("Pitka.VSF", record + std::string(c.past, 'x')));
        EXPECT_THAT(messages_.str(), HasSubstr(c.says));
    }
}

TEST_F(SaveTool, ShowRefusesWhatIsNoSave) {
    EXPECT_EQ(Run({"save", "show", Put("Lyhyt.VSF", std::string(40, '\0'))}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("has 40 bytes; a save has 64"));
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Run({"save", "show", Path("Ei.VSF")}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("cannot read"));
    // show takes exactly one path: none and two are both usage errors, told apart from a file that
    // fails.
    EXPECT_EQ(Run({"save", "show"}), kToolUsage);
    EXPECT_EQ(Run({"save", "show", "a", "b"}), kToolUsage);
    EXPECT_EQ(Run({"save", "look", "a"}), kToolUsage);
}

TEST_F(SaveTool, ShowReadsAnOlderLongerFileAndSaysWhatFollows) {
    const std::string path = Make({"Vanha", "money=4444"});
    // The stream is a temporary, closed at the end of this statement, so the six bytes are in the
    // file before show reads it.
    std::ofstream(path, std::ios::binary | std::ios::app) << "vanhaa";
    EXPECT_EQ(Shown(path).at("money"), "4444");
    EXPECT_THAT(messages_.str(), HasSubstr("6 bytes past the record"));
}

TEST_F(SaveTool, ShowNeverPassesAControlByteToTheTerminal) {
    std::string record = Read(Make({"Matti"}));
    // The name starts at offset 42, so this replaces its second letter.
    record[43] = '\x1b';  // an escape in the name, as a damaged file could have
    // Byte 30 is the code's first symbol, shifted up by 4 in the file. 0x1F is stored, and taking
    // 4 away gives 0x1B.
    record[30] = '\x1b' + 4;  // and one the cipher turns into an escape
    const auto shown = Shown(Put("Rikki.VSF", record));
    EXPECT_THAT(out_.str(), Not(HasSubstr("\x1b")));
    EXPECT_EQ(shown.at("name"), "M←tti");  // the glyph of byte 27
    // The arrow takes three bytes in UTF-8, hence the length of 3 for one symbol.
    EXPECT_EQ(shown.at("code").substr(0, 3), "←");
}

}  // namespace
}  // namespace vorka
