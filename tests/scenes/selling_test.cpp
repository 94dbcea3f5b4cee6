// Selling in Myyrmanni: the price list, lit and dimmed, and what each kind
// fetches.
#include <fstream>
#include <string>
#include <vector>

#include "city/selling.hpp"
#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

using Field = std::int16_t GameState::*;

// The price list from row 5, as the player reads it.
const char* const kLines[] = {
    "1 Disketit         1 mk/kpl",  "2 Meisselit       10 mk/kpl",     "3 Ruuti           90 mk/kg",
    "4 Huumeet         90 mk/paketti", "5 Kortsut          5 mk/kpl",  "6 Sulakkeet        5 mk/kpl",
    "8 Puukot          20 mk/kpl",  "8 Lelut           20 mk/kpl",     "9 Tupakka         15 mk/aski",
    "10 Veitset          5 mk/kpl",
};
// Runs parallel to kLines: index i here is the field behind the line drawn on row 5 + i.
// Reordering one array without the other makes the lit test check the wrong rows.
const Field kFields[] = {&GameState::disks,  &GameState::screwdriver, &GameState::gunpowder, &GameState::heroin,
                         &GameState::condoms, &GameState::fuse5A,     &GameState::sheathKnife, &GameState::toyRat,
                         &GameState::tobacco, &GameState::knife};

// Each test queues its keys on the device first and then calls Sell(), because the whole visit
// runs inside that one call.
class SellingScene : public Scene {
protected:
    SellingScene() {
        // With the label script in place the intro draws as its own bracketed name, which is why
        // row 1 can be compared with [SELLINTRO] whatever the real text says.
        WriteLabelScript({&label::Sellintro});
        // Nothing to sell unless a case gives it.
        game.state = GameState{};
        // The expected sums build on this 100: a sale of 15 mk must leave 115.
        game.state.money = 100;
    }

    // Gives 130 when the queued Quit ends the program, -1 when the player leaves the screen
    // normally, and -2 with a test failure when the script runs out.
    int Sell() { return Run([&] { SellItems(game); }); }
};

TEST_F(SellingScene, TheScreen) {
    // Quitting at the first prompt leaves the freshly drawn screen standing for the checks below.
    device.Quit();
    EXPECT_EQ(Sell(), 130);
    EXPECT_EQ(Row(1), "[SELLINTRO]");
    EXPECT_EQ(Row(2), "Myy tavaroitasi");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 100.00 mk");
    std::string bar;
    // The block takes several bytes in UTF-8, so the bar is built by appending the string 41
    // times; a fill with a single char could not do it.
    for (int i = 0; i < 41; ++i) bar += "█";
    EXPECT_EQ(Row(4), bar);
    for (int i = 0; i < 10; ++i) {
        std::string line = kLines[i];
        // Pads by bytes, which equals columns only because the lines are plain ASCII. The frame's
        // block then falls in column 41, under the end of the bar.
        line.resize(40, ' ');
        EXPECT_EQ(Row(5 + i), line + "█");
    }
    EXPECT_EQ(Row(15).substr(0, 9), "11 Poistu");
    // The way out keeps colour 7, apart from the 15 of goods held and the 8 of goods missing.
    EXPECT_EQ(console.CellAt(15, 1).fg, 7);
    EXPECT_EQ(Row(16), bar);
    EXPECT_EQ(Row(17), "Mitä myyt?");
}

TEST_F(SellingScene, WhatIsHeldIsLit) {
    struct Case {
        int line;  // 0-based in the list
        std::int16_t value;
        bool lit;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, false}, {0, 3, true}, {0, -1, true},     // disks: any count, the unusable one too
             {1, 1, true},  {1, -1, true},                   // either screwdriver
             {2, 1, true},  {2, -1, true},                   // either powder
             {3, 1, true},  {3, -1, true},                   // heroin
             {4, 2, true},  {4, -1, false},                  // condoms: only a real count
             {5, 1, true},  {5, -1, false},                  // the 5 A fuse
             {6, 1, true},  {6, -1, false},                  // a sheath knife used up on the fuse
             {7, 1, true},  {7, -1, false},                  // the toy rat
             {8, 1, true},  {8, -1, true},                   // either brand of tobacco
             {9, 1, true},  {9, -1, false},                  // the knife
         }) {
        SCOPED_TRACE(::testing::Message() << kLines[c.line] << " at " << c.value);
        // A fresh state for each case leaves one field set at most; otherwise goods from the case
        // before would still be lit.
        game.state = GameState{};
        game.state.*kFields[c.line] = c.value;
        device.Quit();
        EXPECT_EQ(Sell(), 130);
        // The condition groups as (i == c.line && c.lit) ? 15 : 8. For condoms at -1 all ten lines
        // must therefore be 8, and for condoms at 2 only the fifth is 15.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(console.CellAt(5 + i, 1).fg, i == c.line && c.lit ? 15 : 8) << kLines[i];
        EXPECT_EQ(console.CellAt(15, 1).fg, 7);
    }
}

// Disks and condoms are paid by the piece, so 2 condoms at 5 mk turn 100 into 110; the other goods
// fetch one flat price, the same for 1 and -1 where both sell. The typed number follows the
// position in the list: the sheath knife sells on 7 although its line prints 8.
TEST_F(SellingScene, EachKindSellsWhole) {
    struct Case {
        const char* choice;
        Field field;
        std::int16_t value;
        std::int16_t moneyAfter;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {"1", &GameState::disks, 10, 110, "Myyt Diskettisi ja saat 10 mk"},
             {"1", &GameState::disks, -1, 101, "Myyt Diskettisi ja saat 1 mk"},
             {"1", &GameState::disks, 1, 101, "Myyt Diskettisi ja saat 1 mk"},
             {"2", &GameState::screwdriver, -1, 110, "Myyt meisselin ja saat 10 mk"},
             {"2", &GameState::screwdriver, 1, 110, "Myyt meisselin ja saat 10 mk"},
             {"3", &GameState::gunpowder, 1, 190, "Myyt ruudin ja saat 90 mk"},
             {"4", &GameState::heroin, 1, 190, "Myyt huumeet ja saat 90 mk"},
             {"5", &GameState::condoms, 2, 110, "Myyt kortsut ja saat 10 mk"},
             {"5", &GameState::condoms, 1, 105, "Myyt kortsut ja saat 5 mk"},
             {"6", &GameState::fuse5A, 1, 105, "Myyt sulakkeen ja saat 5 mk"},
             {"7", &GameState::sheathKnife, 1, 120, "Myyt puukon ja saat 20 mk"},
             {"8", &GameState::toyRat, 1, 120, "Myyt rotan ja saat 20 mk"},
             {"9", &GameState::tobacco, -1, 115, "Myyt tupakan ja saat 15 mk"},
             {"10", &GameState::knife, 1, 105, "Myyt veitsen ja saat 5 mk"},
             {"9.0", &GameState::tobacco, 1, 115, "Myyt tupakan ja saat 15 mk"},
         }) {
        SCOPED_TRACE(c.line);
        // Only the money needs resetting, since each sale must bring its field back to 0.
        game.state.money = 100;
        game.state.*c.field = c.value;
        device.TypeLine(c.choice);
        device.Quit();  // at the key wait after the sale
        EXPECT_EQ(Sell(), 130);
        EXPECT_EQ(Row(18), c.line);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.*c.field, 0);
    }
}

TEST_F(SellingScene, WhatIsNotHeldFetchesNothing) {
    struct Case {
        const char* what;
        const char* choice;
        Field field;
        std::int16_t value;
    };
    for (const Case& c : std::vector<Case>{
             {"a used-up sheath knife", "7", &GameState::sheathKnife, -1},
             {"no rat: 8 is not the knife", "8", &GameState::sheathKnife, 1},
             {"no knife: 7 is not the rat", "7", &GameState::toyRat, 1},
             {"the 10 A fuse", "6", &GameState::fuse10A, 1},
             {"no condoms below zero", "5", &GameState::condoms, -1},
             {"no disks", "1", &GameState::disks, 0},
             {"no such line", "0", &GameState::disks, 5},
             {"past the list", "12", &GameState::disks, 5},
             {"text", "disketit", &GameState::disks, 5},
             {"between the lines", "1.5", &GameState::disks, 5},
         }) {
        SCOPED_TRACE(c.what);
        // Nothing is sold in these cases, so the goods stay in the state and must be cleared
        // before the next one.
        game.state = GameState{};
        game.state.money = 100;
        game.state.*c.field = c.value;
        device.TypeLine(c.choice);
        device.Quit();  // still at this screen's key wait
        EXPECT_EQ(Sell(), 130);
        // The answer still standing after the prompt shows that the list was not drawn again, and
        // the empty row 18 that neither a sale nor a request to retype was printed.
        EXPECT_EQ(Row(17), std::string("Mitä myyt? ") + c.choice);
        EXPECT_EQ(Row(18), "");
        EXPECT_EQ(game.state.money, 100);
        EXPECT_EQ(game.state.*c.field, c.value);
    }
}

TEST_F(SellingScene, AfterASaleTheLineIsDimmed) {
    // Two goods are held so that the knife, left unsold, proves that only the sold line goes dark.
    game.state.tobacco = 1;
    game.state.knife = 1;
    device.TypeLine("9");
    // Answers the key wait after the sale. The list is then drawn anew with the new money, and the
    // Quit lands on its empty prompt.
    device.Type(" ");
    device.Quit();
    EXPECT_EQ(Sell(), 130);
    EXPECT_EQ(Row(3), " 115.00 mk");
    EXPECT_EQ(ColourOf("9 Tupakka"), 8);
    EXPECT_EQ(ColourOf("10 Veitset"), 15);
    EXPECT_EQ(Row(17), "Mitä myyt?");
}

TEST_F(SellingScene, ElevenLeavesWithoutAKey) {
    // No key follows the answer, so a wait on leaving would run the script dry and give -2.
    device.TypeLine("11");
    EXPECT_EQ(Sell(), -1);
    EXPECT_TRUE(device.ScriptDone());
}

// The message names the full price while the wallet stops at 32767, the most an int16_t holds.
// 30000 + 32768 would be 62768, and 32767 condoms at 5 mk make 163835. The count -32768 has no
// positive counterpart in 16 bits, so both its sign change and the sum need a wider type.
TEST_F(SellingScene, BigCountsPayInFullUpToTheWalletsLimit) {
    struct Case {
        Field field;
        std::int16_t value;
        const char* choice;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {&GameState::disks, -32768, "1", "Myyt Diskettisi ja saat 32768 mk"},
             {&GameState::condoms, 32767, "5", "Myyt kortsut ja saat 163835 mk"},
         }) {
        SCOPED_TRACE(c.line);
        // Starting this high makes both sales overshoot the limit.
        game.state.money = 30000;
        game.state.*c.field = c.value;
        device.TypeLine(c.choice);
        device.Quit();
        EXPECT_EQ(Sell(), 130);
        EXPECT_EQ(Row(18), c.line);
        EXPECT_EQ(game.state.money, 32767);
    }
}

}  // namespace
}  // namespace vorka::testing
