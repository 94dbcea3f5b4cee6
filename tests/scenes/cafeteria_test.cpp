// The cafeteria: the chat, and the toy rat that buys the key and the knife.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/cafeteria.hpp"

namespace vorka::testing {
namespace {

// Replaces the script with bracketed section names, so a test can tell from the screen which
// section was printed, and at which row, without depending on the real wording.
class CafeteriaScene : public Scene {
protected:
    CafeteriaScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Ruokalakuvaus, &label::Ruokalarottamenu, &label::Ruokalamenu,
                                            &label::Ruokalachat, &label::Putratonfloor});
    }
};

// Only a toyRat of exactly 1 brings the longer menu; -1 gets the same two-row menu as 0. Choice 3
// leaves under either menu and keeps the rat.
TEST_F(CafeteriaScene, TheRatDecidesTheMenu) {
    struct Case {
        std::int16_t toyRat;
        const char* menu;
        int frameRows;
    };
    for (const Case& c : std::vector<Case>{{1, "[RUOKALAROTTAMENU]", 3},
                                           {0, "[RUOKALAMENU]", 2},
                                           {-1, "[RUOKALAMENU]", 2}}) {
        SCOPED_TRACE(c.toyRat);
        game.state.toyRat = c.toyRat;
        device.TypeLine("3");
        EXPECT_EQ(Run([&] { Cafeteria(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(1), "[RUOKALAKUVAUS]");
        EXPECT_EQ(Row(2), "Ruokala");
        EXPECT_EQ(console.CellAt(2, 1).fg, 3);
        EXPECT_EQ(Row(3), " 200.00 mk");
        std::string menuRow = c.menu;
        // The label is padded to 27 columns so that the frame's right edge lands in column 28.
        menuRow.resize(27, ' ');
        EXPECT_EQ(Row(5), menuRow + "█");
        // The frame's top is row 4, so three menu rows put its bottom on row 8 and the prompt on
        // row 9; two rows put them on 7 and 8.
        EXPECT_EQ(console.CellAt(4 + c.frameRows + 1, 1).fg, 2);
        EXPECT_EQ(Row(4 + c.frameRows + 2), "Mitä teet? 3");
        EXPECT_EQ(game.state.toyRat, c.toyRat);
    }
}

// The first run stops at the key wait under the chat. The second chats twice, one key ending each
// wait, and then leaves with 9, the state unchanged throughout.
TEST_F(CafeteriaScene, ChatWaitsForAKeyAndCanBeRepeated) {
    device.TypeLine("1");
    device.Quit();
    EXPECT_EQ(Run([&] { Cafeteria(game); }), 130);
    EXPECT_EQ(Row(9), "[RUOKALACHAT]");

    const GameState before = game.state;
    device.TypeLine("1");
    device.Type("x");
    device.TypeLine("1");
    device.Type("y");
    device.TypeLine("9");
    EXPECT_EQ(Run([&] { Cafeteria(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state, before);
}

TEST_F(CafeteriaScene, WithoutARatTwoLeavesLikeAnyOtherChoice) {
    for (const char* typed : {"2", "3", "0", "abc"}) {
        SCOPED_TRACE(typed);
        device.TypeLine(typed);
        EXPECT_EQ(Run([&] { Cafeteria(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_FALSE(ScreenHas("[PUTRATONFLOOR]"));
        EXPECT_EQ(game.state.officeKey, 0);
    }
}

TEST_F(CafeteriaScene, TheRatIsUsedUpWhateverTheAnswer) {
    struct Case {
        const char* answer;
        bool takes;
    };
    for (const Case& c : std::vector<Case>{{"k", true}, {"K", true}, {"e", false}, {"", false}, {"kyllä", false}}) {
        SCOPED_TRACE(c.answer);
        // The same game serves every case, so what an earlier answer gave or took has to be reset
        // here.
        game.state.toyRat = 1;
        game.state.officeKey = 0;
        game.state.knife = 0;
        // The beep count runs on across the cases, so only the difference belongs to this one.
        const int beeps = device.Beeps();
        device.TypeLine("2");
        device.TypeLine(Keys(c.answer));
        // Only an accepted offer waits for a key. "kyllä" is refused although it starts with k:
        // the whole answer must be k or K.
        if (c.takes) device.Type("x");
        EXPECT_EQ(Run([&] { Cafeteria(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        // The rat is gone even after a refusal, which earns neither key nor knife.
        EXPECT_EQ(game.state.toyRat, 0);
        EXPECT_EQ(game.state.officeKey, c.takes ? 1 : 0);
        EXPECT_EQ(game.state.knife, c.takes ? 1 : 0);
        EXPECT_EQ(device.Beeps() - beeps, c.takes ? 1 : 0);
        EXPECT_EQ(Row(1), "[PUTRATONFLOOR]");
        EXPECT_EQ(Row(2), Answered("Otatko ne<K/E>? ", c.answer));
        EXPECT_EQ(Row(3), c.takes ? "Otat avaimen ja veitsen" : "");
        EXPECT_EQ(Row(4), c.takes ? "POMMINOSA: Veitsi" : "");
    }
}

// Writes no label script, so the menus are drawn with the real texts.
class CafeteriaWithData : public Scene {};

TEST_F(CafeteriaWithData, BothMenusFitWithTheRealTexts) {
    for (std::int16_t rat : {1, 0}) {
        SCOPED_TRACE(rat);
        game.state.toyRat = rat;
        device.TypeLine("3");
        EXPECT_EQ(Run([&] { Cafeteria(game); }), -1);
        // The real description may take any number of rows, so the title is located from the money
        // line right below it.
        const int title = RowOf(" 200.00 mk") - 1;
        ASSERT_GT(title, 0);
        EXPECT_EQ(Row(title), "Ruokala");
        // Counted from the title, the prompt is 7 rows down with the rat and 6 without.
        EXPECT_EQ(Row(title + 2 + (rat ? 3 : 2) + 2), "Mitä teet? 3");
    }
}

}  // namespace
}  // namespace vorka::testing
