// The gym: money once a run, and the fuse behind the plug.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "core/saved_games.hpp"
#include "scene.hpp"
#include "school/gym.hpp"

namespace vorka::testing {
namespace {

// One-line labels fix the rows here too: intro on 1, name on 2, money on 3, top bar on 4 and the
// menu from 5. The knife menu has three rows and the plain one two, which puts the prompt on row 9
// or 8 and moves everything below it. Whether the money was found is kept in game.gymMoneyFound,
// outside game.state.
class GymScene : public Scene {
protected:
    GymScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Gymintro, &label::Gymknifemenu, &label::Gymmenu, &label::Gotmoney,
                                            &label::Nomoneyongym, &label::Strafeknifeonplug});
    }

    // One search, and the gym left from the screen that follows it.
    void Search() {
        device.TypeLine("1");
        // The way out is chosen when the keys are queued, so sheathKnife must be set before Search
        // is called. No key is queued between the two lines, because a search ends in a pause and
        // not in a key wait.
        device.TypeLine(game.state.sheathKnife == 1 ? "3" : "2");
    }
};

TEST_F(GymScene, TheSheathKnifeDecidesTheMenuAndTheWayOut) {
    struct Case {
        std::int16_t sheathKnife;
        const char* menu;
        int frameRows;
        const char* leave;
        const char* other;  // no choice of this menu: the screen again
    };
    // Only 1 gives the knife menu; -1, the value left after the knife is lost, gives the plain one
    // just as 0 does.
    for (const Case& c : std::vector<Case>{{1, "[GYMKNIFEMENU]", 3, "3", "4"},
                                           {0, "[GYMMENU]", 2, "2", "3"},
                                           {-1, "[GYMMENU]", 2, "2", "3"}}) {
        SCOPED_TRACE(c.sheathKnife);
        game.state.sheathKnife = c.sheathKnife;
        const GameState before = game.state;
        device.TypeLine(c.other);
        device.TypeLine("0");
        device.TypeLine(c.leave);
        EXPECT_EQ(Run([&] { Gym(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state, before);
        EXPECT_EQ(Row(1), "[GYMINTRO]");
        EXPECT_EQ(Row(2), "Jumppasali");
        EXPECT_EQ(console.CellAt(2, 1).fg, 3);
        EXPECT_EQ(Row(3), " 200.00 mk");
        std::string menuRow = c.menu;
        // The frame's right edge is at column 28, so the label is padded to 27 columns in front of
        // it.
        menuRow.resize(27, ' ');
        EXPECT_EQ(Row(5), menuRow + "█");
        // Top bar on row 4, then the menu rows, the bottom bar and the prompt: 4 + 3 + 2 = 9 with
        // the knife, 4 + 2 + 2 = 8 without.
        EXPECT_EQ(Row(4 + c.frameRows + 2), std::string("Mitä teet? ") + c.leave);
    }
}

TEST_F(GymScene, MoneyBelowOneInTwentyAndOnlyWhileNoneWasFound) {
    struct Case {
        float draw;
        bool foundBefore;
        bool finds;
    };
    // The limit is strict: 0.0499 finds money and 0.05 does not. In the last case 0.0 would win,
    // but the flag from an earlier find blocks it.
    for (const Case& c : std::vector<Case>{{0.0f, false, true},
                                           {0.0499f, false, true},
                                           {0.05f, false, false},
                                           {0.7f, false, false},
                                           {0.0f, true, false}}) {
        SCOPED_TRACE(c.draw);
        game.state.money = 200;
        game.gymMoneyFound = c.foundBefore;
        // A find takes a second draw for the sum, a miss does not. 0.5 gives 10 + 91 * 0.5 = 55.5,
        // cut to 55, hence the 255 below.
        if (c.finds)
            game.random.Queue({c.draw, 0.5f});
        else
            game.random.Queue({c.draw});
        device.TypeLine("1");
        device.Quit();  // during the second's pause after the search
        EXPECT_EQ(Run([&] { Gym(game); }), 130);
        EXPECT_EQ(game.random.Queued(), 0u);  // the draw is taken even after the money is gone
        EXPECT_EQ(game.state.money, c.finds ? 255 : 200);
        EXPECT_EQ(game.gymMoneyFound, c.finds || c.foundBefore);
        EXPECT_EQ(Row(9), c.finds ? "[GOTMONEY]" : "[NOMONEYONGYM]");
    }
}

TEST_F(GymScene, FoundSumIsTenToAHundred) {
    struct Case {
        float draw;
        int found;
    };
    // The sum is 10 + 91 * draw with the fraction cut off: 0.99 gives 100.09 and so 100. The last
    // case is the largest float below 1, which must still give 100 and not 101.
    for (const Case& c : std::vector<Case>{{0.0f, 10}, {0.5f, 55}, {0.99f, 100}, {0.99999994f, 100}}) {
        SCOPED_TRACE(c.draw);
        game.state.money = 200;
        // Without this reset, the find of the first case would stop all later ones.
        game.gymMoneyFound = false;
        // 0.01 is low enough to find money. The second value must outlast the reseeding that comes
        // before the sum is drawn.
        game.random.Queue({0.01f, c.draw});
        Search();
        EXPECT_EQ(Run([&] { Gym(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, 200 + c.found);
    }
}

TEST_F(GymScene, SumIsDrawnAfterReseedingFromTheTimeOfDay) {
    device.SetTimeOfDay(777.5);
    // Moves the generator on from its starting point, so the sum can match the reference only if
    // the gym seeds again before drawing it.
    for (int i = 0; i < 3; ++i) game.random.Next();  // wherever the sequence stood
    game.random.Queue({0.0f});                        // the find itself
    Random reference;
    // The reference takes the same seed from the device's clock, and its first number must then be
    // the one used for the sum.
    reference.Seed(static_cast<float>(device.SecondsSinceMidnight()));
    const int expected = 200 + static_cast<int>(10.0f + 91.0f * reference.Next());
    Search();
    EXPECT_EQ(Run([&] { Gym(game); }), -1);
    EXPECT_EQ(game.state.money, expected);
}

TEST_F(GymScene, MoneyIsFoundOncePerRunEvenAfterALoad) {
    // The save is made before the find, so it holds 200 and knows nothing of the 10 found next.
    device.Type("x");  // the save's own confirmation waits for a key
    EXPECT_EQ(Run([&] { SaveGame(game); }), -1);

    game.random.Queue({0.0f, 0.0f});
    Search();
    EXPECT_EQ(Run([&] { Gym(game); }), -1);
    EXPECT_EQ(game.state.money, 210);

    device.Type("x");
    EXPECT_EQ(Run([&] { LoadGame(game, "Testaaja"); }), -1);
    ASSERT_EQ(game.state.money, 200);

    // Loading brings back the 200 but leaves gymMoneyFound set. Two draws are queued so that a
    // second find, if it happened, would show up as 210.
    game.random.Queue({0.0f, 0.0f});
    device.TypeLine("1");
    device.Quit();
    EXPECT_EQ(Run([&] { Gym(game); }), 130);
    EXPECT_EQ(Row(9), "[NOMONEYONGYM]");
    EXPECT_EQ(game.state.money, 200);
}

TEST_F(GymScene, FuseChoices) {
    struct Case {
        std::int16_t fuse5ABefore;
        const char* takeIt;
        const char* which;  // nullptr: not asked
        std::int16_t fuse10A, fuse5A, sheathKnife;
    };
    // Only an answer equal to 1 as a number, so "1.0" too, takes the 10 A fuse. That costs the
    // knife and also clears a 5 A fuse already held. Any other answer, even "10" or an empty line,
    // takes the 5 A one and keeps the knife. Declining changes nothing, and "kyllä" declines.
    const std::vector<Case> cases = {
        {0, "k", "1", 1, 0, -1},     {1, "K", "1", 1, 0, -1},       {0, "k", "1.0", 1, 0, -1},
        {0, "k", "2", 0, 1, 1},      {0, "k", "5", 0, 1, 1},        {0, "k", "", 0, 1, 1},
        {0, "k", "10", 0, 1, 1},     {0, "e", nullptr, 0, 0, 1},    {1, "", nullptr, 0, 1, 1},
        {0, "kyllä", nullptr, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.takeIt) + " / " + (c.which ? c.which : "-"));
        // The 10 A fuse sets the knife to -1, so it is given back for each case. Without it, 2
        // would leave the gym.
        game.state.sheathKnife = 1;
        game.state.fuse10A = 0;
        game.state.fuse5A = c.fuse5ABefore;
        // The counter runs on over all cases, so each one compares against its own start.
        const int beeps = device.Beeps();
        device.TypeLine("2");
        device.TypeLine(Keys(c.takeIt));
        if (c.which) device.TypeLine(c.which);
        device.Idle(1000);  // through the beep
        device.Quit();      // and stop at the key wait after the fuse
        EXPECT_EQ(Run([&] { Gym(game); }), 130);
        EXPECT_EQ(game.state.fuse10A, c.fuse10A);
        EXPECT_EQ(game.state.fuse5A, c.fuse5A);
        EXPECT_EQ(game.state.sheathKnife, c.sheathKnife);
        // The knife menu's frame has three rows: the prompt is on row 9.
        EXPECT_EQ(Row(10), "[STRAFEKNIFEONPLUG]");
        EXPECT_EQ(Row(11), Answered("Haluatko ottaa sulakkeen<k/e>? ", c.takeIt));
        if (c.which) {
            EXPECT_EQ(Row(12), Answered("Kumpi, 10A vai 5A<1 tai 2>? ", c.which));
            EXPECT_EQ(Row(13), "POMMINOSA:Sulake");
            EXPECT_EQ(ColourOf("POMMINOSA:Sulake"), 15);
        } else {
            EXPECT_EQ(Row(12), "");
        }
        EXPECT_EQ(device.Beeps() - beeps, c.which ? 1 : 0);
    }
}

TEST_F(GymScene, TheTenAmpFuseEndsTheKnifeMenu) {
    game.state.sheathKnife = 1;
    device.TypeLine("2");
    device.TypeLine("k");
    // The 5 A fuse leaves the knife menu in place, so the next 2 goes to the plug again and the
    // choice can be changed.
    device.TypeLine("2");  // the 5 A one first: the knife stays
    device.Type("x");
    device.TypeLine("2");
    device.TypeLine("k");
    device.TypeLine("1");
    device.Type("x");
    device.TypeLine("2");  // now the plain menu, where 2 leaves
    EXPECT_EQ(Run([&] { Gym(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(5), "[GYMMENU]                  █");
    EXPECT_EQ(game.state.fuse10A, 1);
    // Taking the 10 A fuse gave up the 5 A one, so the two are not held together.
    EXPECT_EQ(game.state.fuse5A, 0);
    EXPECT_EQ(game.state.sheathKnife, -1);
}

class GymWithData : public Scene {};

TEST_F(GymWithData, BothMenusFitWithTheRealTexts) {
    // Both menus are tried because their frames differ in height.
    for (std::int16_t knife : {1, 0}) {
        SCOPED_TRACE(knife);
        game.state.sheathKnife = knife;
        device.TypeLine(knife ? "3" : "2");
        EXPECT_EQ(Run([&] { Gym(game); }), -1);
        const int title = RowOf(" 200.00 mk") - 1;
        ASSERT_GT(title, 0);
        EXPECT_EQ(Row(title), "Jumppasali");
        // The title and the money line come before the frame, so the prompt is 2 + 3 + 2 = 7 rows
        // below the title with the knife and 2 + 2 + 2 = 6 without.
        EXPECT_EQ(Row(title + 2 + (knife ? 3 : 2) + 2), std::string("Mitä teet? ") + (knife ? "3" : "2"));
    }
}

}  // namespace
}  // namespace vorka::testing
