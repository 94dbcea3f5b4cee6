// The office: the locked door, the menu's numbers, the cash box and the safe.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/office.hpp"

namespace vorka::testing {
namespace {

std::string Bar() {
    std::string bar;
    for (int i = 0; i < 28; ++i) bar += "█";
    return bar;
}

class OfficeScene : public Scene {
protected:
    OfficeScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows: the tests see which section came, where, and in
        // which colour, whatever the real texts say.
        WriteLabelScript({&label::Kansliakuvaus, &label::Kansliabombmenu, &label::Grabmoney, &label::Safe, &label::Kassakaappimenu, &label::Grabtext, &label::Caugthm, &label::Caugth});
        game.state.officeKey = 1;
    }
};

TEST_F(OfficeScene, LockedDoorSaysFindTheKeyAndWaitsForOneKey) {
    game.state.officeKey = 0;
    const GameState before = game.state;
    device.Type("x");
    EXPECT_EQ(Run([&] { OfficeDoor(game); }), -1);
    EXPECT_EQ(Row(1), "Etsi oven avain!");
    EXPECT_EQ(ColourOf("Etsi oven avain!"), 15);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_FALSE(ScreenHas("[KANSLIAKUVAUS]"));
    EXPECT_EQ(game.state, before);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(OfficeScene, OpenDoorDrawsTheOfficeScreen) {
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { OfficeDoor(game); }), -1);
    EXPECT_EQ(Row(1), "[KANSLIAKUVAUS]");
    EXPECT_EQ(Row(2), "Kanslia");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    EXPECT_EQ(console.CellAt(3, 2).fg, 3);
    EXPECT_EQ(Row(4), Bar());
    EXPECT_EQ(console.CellAt(4, 1).fg, 2);
    EXPECT_EQ(Row(5), "[KANSLIABOMBMENU]          █");
    EXPECT_EQ(Row(8), "|                          █");
    EXPECT_EQ(Row(9), Bar());
    EXPECT_EQ(Row(10), "Mitä teet? 4");
    EXPECT_TRUE(device.ScriptDone());
}

// The menu's choice is the number value of the line; only the way out (4 and
// up) leaves without a key.
TEST_F(OfficeScene, MenuChoiceIsTheNumberValueAndOnlyTheWayOutSkipsTheKey) {
    struct Case {
        const char* typed;
        bool waitsForKey;
        bool saysPartsMissing;
    };
    const std::vector<Case> cases = {
        {"abc", true, false}, {"", true, false},   {"0", true, false},   {"-2", true, false},
        {"2.5", true, false}, {"3", true, true},   {"3.0", true, true},  {"03", true, true},
        {"3abc", true, true}, {"4", false, false}, {"4.5", false, false}, {"5", false, false},
        {"9", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const GameState before = game.state;
        device.TypeLine(c.typed);
        if (c.waitsForKey) device.Type("x");
        EXPECT_EQ(Run([&] { Office(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(ScreenHas("Sinulla ei ole kaikkea tarvittavaa"), c.saysPartsMissing);
        if (c.saysPartsMissing) {
            EXPECT_EQ(ColourOf("Sinulla ei ole kaikkea tarvittavaa"), 15);
        }
        EXPECT_EQ(game.state, before);
    }
}

TEST_F(OfficeScene, CashBoxPaysOnceAndKeepsTheKey) {
    game.random.Queue({0.5f});
    device.TypeLine("2");
    device.Type("x");
    EXPECT_EQ(Run([&] { Office(game); }), -1);
    EXPECT_TRUE(ScreenHas("[GRABMONEY]"));
    EXPECT_EQ(game.state.money, 550);
    EXPECT_EQ(game.state.cashBoxEmptied, 1);
    EXPECT_EQ(game.state.officeKey, 0);

    // Back with a new key from the cafeteria: the box is empty and takes no draw.
    game.state.officeKey = 1;
    game.random.Queue({0.0f});
    device.TypeLine("2");
    device.Type("x");
    EXPECT_EQ(Run([&] { Office(game); }), -1);
    EXPECT_TRUE(ScreenHas("Kassalipas on tyhjä"));
    EXPECT_EQ(ColourOf("Kassalipas on tyhjä"), 15);
    EXPECT_FALSE(ScreenHas("[GRABMONEY]"));
    EXPECT_EQ(game.state.money, 550);
    EXPECT_EQ(game.state.officeKey, 1);
    EXPECT_EQ(game.random.Queued(), 1u);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(OfficeScene, CashBoxHoldsThreeHundredToThreeHundredNinetyNine) {
    struct Case {
        std::int16_t money;
        float draw;
        std::int16_t after;
    };
    for (const Case& c : std::vector<Case>{
             {200, 0.0f, 500}, {200, 0.5f, 550}, {200, 0.99999994f, 599}, {-40, 0.01f, 261},  // 0.01 x 100 is 1 in single precision
             {32700, 0.0f, 32767}}) {
        SCOPED_TRACE(c.draw);
        game.state.money = c.money;
        game.state.cashBoxEmptied = 0;
        game.random.Queue({c.draw});
        device.TypeLine("2");
        device.Type("x");
        EXPECT_EQ(Run([&] { Office(game); }), -1);
        EXPECT_EQ(game.state.money, c.after);
    }
}

TEST_F(OfficeScene, CashBoxReseedsFromTheTimeOfDay) {
    device.SetTimeOfDay(5000.25);
    for (int i = 0; i < 5; ++i) game.random.Next();  // wherever the sequence stood
    Random reference;
    reference.Seed(static_cast<float>(device.SecondsSinceMidnight()));
    const int expected = 200 + 300 + static_cast<int>(reference.Next() * 100.0f);

    device.TypeLine("2");
    device.Type("x");
    EXPECT_EQ(Run([&] { Office(game); }), -1);
    EXPECT_EQ(game.state.money, expected);
}

TEST_F(OfficeScene, CaughtAtTheSafeFinesTwentyOnlyWhenThePlayerHasThem) {
    struct Case {
        std::int16_t money;
        float draw;
        std::int16_t after;
        const char* section;
    };
    for (const Case& c : std::vector<Case>{{20, 0.0f, 0, "[CAUGTHM]"},
                                           {200, 0.0399f, 180, "[CAUGTHM]"},
                                           {19, 0.0f, 19, "[CAUGTH]"},
                                           {0, 0.03f, 0, "[CAUGTH]"},
                                           {-5, 0.0f, -5, "[CAUGTH]"}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        game.random.Queue({c.draw});
        device.TypeLine("1");
        device.Type("x");  // the caught screen
        device.Type("y");  // the office's own wait
        EXPECT_EQ(Run([&] { Office(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, c.after);
        EXPECT_EQ(Row(1), c.section);
        EXPECT_EQ(ColourOf(c.section), 8);
        EXPECT_FALSE(ScreenHas("Anna yhdistelmä:"));
        EXPECT_EQ(game.state.card, 0);
    }
}

// The combination and the safe's menu are compared as typed text.
TEST_F(OfficeScene, SafeOpensOnlyForTheTextSevenFourZeroTwoAndGivesOnlyForOne) {
    struct Case {
        const char* combination;
        const char* menuAnswer;  // nullptr: the safe stays shut
        bool takes;
    };
    const std::vector<Case> cases = {
        {"7402", "1", true},     {"7402", "1.0", false}, {"7402", "01", false}, {"7402", "2", false},
        {"7402", "", false},     {"7402.0", nullptr, false}, {"07402", nullptr, false},
        {"7401", nullptr, false}, {"74 02", nullptr, false}, {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combination) + " / " + (c.menuAnswer ? c.menuAnswer : "-"));
        game.state.card = -1;  // a wrong card bought elsewhere
        game.state.orangeSlips = 0;
        game.state.idPapers = 0;
        game.random.Queue({0.04f});  // not caught, right at the edge
        device.TypeLine("1");
        device.TypeLine(c.combination);
        if (c.menuAnswer) device.TypeLine(c.menuAnswer);
        if (c.takes) device.Type("x");  // the safe's contents on screen
        device.Type("y");               // the office's own wait
        EXPECT_EQ(Run([&] { Office(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(console.Foreground(), 7);
        EXPECT_EQ(game.state.card, c.takes ? 1 : -1);
        EXPECT_EQ(game.state.orangeSlips, c.takes ? 1 : 0);
        EXPECT_EQ(game.state.idPapers, c.takes ? 1 : 0);
        EXPECT_EQ(ScreenHas("[KASSAKAAPPIMENU]"), c.menuAnswer != nullptr);
        if (!c.menuAnswer) {
            EXPECT_EQ(ColourOf("[SAFE]"), 8);
            EXPECT_TRUE(ScreenHas(std::string("Anna yhdistelmä:") + c.combination));
        } else {
            // The opened safe: its own cleared screen with a frame of two rows.
            EXPECT_EQ(Row(1), Bar());
            EXPECT_EQ(Row(2), "[KASSAKAAPPIMENU]          █");
            EXPECT_EQ(Row(4), Bar());
            EXPECT_EQ(Row(5), std::string("Valitse:") + c.menuAnswer);
            EXPECT_EQ(Row(6), c.takes ? "[GRABTEXT]" : "");
        }
    }
}

// With the texts of the built data file the office still draws its screen in
// one piece: nothing scrolls the title away before the prompt.
class OfficeWithData : public Scene {};

TEST_F(OfficeWithData, OfficeScreenFitsWithTheRealTexts) {
    game.state.officeKey = 1;
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { OfficeDoor(game); }), -1);
    const int title = RowOf(" 200.00 mk") - 1;
    ASSERT_GT(title, 0);
    EXPECT_EQ(Row(title), "Kanslia");
    EXPECT_EQ(Row(title + 2), Bar());
    EXPECT_EQ(Row(title + 7), Bar());
    EXPECT_EQ(Row(title + 8), "Mitä teet? 4");
}

}  // namespace
}  // namespace vorka::testing
