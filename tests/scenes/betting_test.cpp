// Pelikaani: the hall's menu and the lottery.
#include <fstream>
#include <string>
#include <vector>

#include "city/betting.hpp"
#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

// Runs the betting hall on scripted input: typed lines go to the device, random draws to the
// game's queue, and a test checks the screen, the money and what is left of both. Run gives -1
// when the hall returns to its caller, 130 when the script quits at a key wait, and 0 when the
// program ends by itself.
class BettingScene : public Scene {
protected:
    BettingScene() {
        WriteLabelScript({&label::Pelikaani, &label::Pelimenu});
        game.state.money = 100;
    }

    // The lottery's draws: the count (100 to 199), then that many winning
    // numbers of which only the last counts; every earlier one is `decoy`.
    void QueueLottery(int winning, int count = 100, int decoy = 0) {
        // The half aims at the middle of a step, so float rounding cannot tip the draw into a
        // neighbouring count: 100 gives 0.005 and 199 gives 0.995. With the count itself, a call
        // queues count + 1 values.
        game.random.Queue({(static_cast<float>(count - 100) + 0.5f) / 100.0f});
        for (int i = 1; i < count; ++i) game.random.Queue({DrawFor(decoy > 0 ? decoy : winning)});
        game.random.Queue({DrawFor(winning)});
    }
    // The middle of the number's tenth of the range 0 to 1: 1 gives 0.05, 7 gives 0.65 and 10
    // gives 0.95.
    static float DrawFor(int number) { return (static_cast<float>(number - 1) + 0.5f) / 10.0f; }

    // One visit: choose the lottery, answer the ticket question with each ticket in turn, press a
    // key after the result, and leave with 3. The draws must be queued beforehand.
    int PlayLottery(std::vector<std::string> tickets) {
        device.TypeLine("1");
        for (const std::string& ticket : tickets) device.TypeLine(ticket);
        device.Type("x");
        device.TypeLine("3");
        return Run([&] { BettingHall(game); });
    }
};

TEST_F(BettingScene, TheMenuScreen) {
    device.TypeLine("3");
    EXPECT_EQ(Run([&] { BettingHall(game); }), -1);
    EXPECT_EQ(Row(1), "[PELIKAANI]");
    EXPECT_EQ(Row(2), "Pelikaani");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 100.00 mk");
    std::string menuRow = "[PELIMENU]";
    // Padded while the text is still plain ASCII, one byte to a column, so the bar is expected in
    // column 28.
    menuRow.resize(27, ' ');
    EXPECT_EQ(Row(5), menuRow + "█");
    EXPECT_EQ(Row(9), "Mitä pelaat? 3");
    EXPECT_TRUE(device.ScriptDone());
}

// With no money the slot machine only says so; the lottery sells its ticket
// on credit; anything else shows the menu again. Each script fits one path
// only, so a wrong turn runs it dry or ends the game.
TEST_F(BettingScene, TheChoiceRoundsToTheEvenNeighbour) {
    enum class Goes { Lottery, SlotMachine, Menu };
    struct Case {
        const char* typed;
        Goes goes;
    };
    // Halves go to the even number: 0.5 to 0, but 1.5 and 2.5 both to 2. Leaving is stricter: 2.9
    // and 3.4 are nearest to 3, yet they show the menu again. Had they left the hall, the closing
    // "3" would stay unread and ScriptDone would fail.
    for (const Case& c : std::vector<Case>{{"1", Goes::Lottery},
                                           {"0.6", Goes::Lottery},
                                           {"1.4", Goes::Lottery},
                                           {"2", Goes::SlotMachine},
                                           {"1.5", Goes::SlotMachine},
                                           {"2.5", Goes::SlotMachine},
                                           {"0", Goes::Menu},
                                           {"0.5", Goes::Menu},
                                           {"2.9", Goes::Menu},
                                           {"3.4", Goes::Menu},
                                           {"4", Goes::Menu},
                                           {"-1", Goes::Menu},
                                           {"1e30", Goes::Menu},
                                           {"kolme", Goes::Menu}}) {
        SCOPED_TRACE(c.typed);
        // Set afresh for each case, since a lottery win leaves 20 behind and the slot machine's
        // short path needs an empty wallet.
        game.state.money = 0;
        device.TypeLine(c.typed);
        if (c.goes == Goes::Lottery) {
            QueueLottery(5);
            device.TypeLine("5");
            device.Type("x");
        } else if (c.goes == Goes::SlotMachine) {
            device.Type("x");
        }
        device.TypeLine("3");
        EXPECT_EQ(Run([&] { BettingHall(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        // The ticket takes the money to -10 and the prize of 30 brings it to 20.
        EXPECT_EQ(game.state.money, c.goes == Goes::Lottery ? 20 : 0);
        EXPECT_EQ(game.random.Queued(), 0u);
    }
}

TEST_F(BettingScene, WithoutMoneyTheSlotMachineSaysSo) {
    for (std::int16_t money : {0, -5}) {
        SCOPED_TRACE(money);
        game.state.money = money;
        device.TypeLine("2");
        // Quitting at the key wait keeps the message on the screen for the row check, before the
        // menu can be drawn again.
        device.Quit();
        EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
        EXPECT_EQ(Row(1), "Sinulla ei ole rahaa!");
        EXPECT_EQ(game.state.money, money);
    }
}

TEST_F(BettingScene, TheRightTicketPaysThirty) {
    struct Case {
        std::int16_t money;
        int winning;
        const char* ticket;
        const char* said;
        std::int16_t after;
    };
    // A ticket costs 10 and a win pays 30: 100 becomes 120 or 90. In the last case -32760 less 10
    // would be -32770, below what 16 bits hold, so the money stops at -32768.
    for (const Case& c : std::vector<Case>{{100, 7, "7", "Voitit", 120},
                                           {100, 7, "6", "Et voittanut", 90},
                                           {100, 10, "10", "Voitit", 120},
                                           {100, 1, "1", "Voitit", 120},
                                           // paid for, but no draw is ever a fraction
                                           {100, 10, "10.5", "Et voittanut", 90},
                                           {100, 2, "2.5", "Et voittanut", 90},
                                           // no wallet check
                                           {5, 3, "3", "Voitit", 25},
                                           {5, 3, "4", "Et voittanut", -5},
                                           {-32760, 3, "4", "Et voittanut", -32768}}) {
        SCOPED_TRACE(c.ticket);
        game.state.money = c.money;
        QueueLottery(c.winning);
        device.TypeLine("1");
        device.TypeLine(c.ticket);
        device.Quit();  // at the key wait after the result
        EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
        EXPECT_EQ(Row(1), std::string("Valitse lippu(0, 1-10):") + c.ticket);
        EXPECT_EQ(Row(2), c.said);
        EXPECT_EQ(game.state.money, c.after);
        EXPECT_EQ(game.random.Queued(), 0u);
    }
}

TEST_F(BettingScene, TheLastOfAHundredOddDrawsIsTheWinningNumber) {
    struct Case {
        int count;
        int decoy;
        int winning;
    };
    // The shortest and longest runs and one between. The ticket is the last number and the decoy
    // differs from it, so a lottery that heeded an earlier draw would leave 90, not 120.
    for (const Case& c : std::vector<Case>{{100, 2, 4}, {199, 2, 4}, {150, 9, 1}}) {
        SCOPED_TRACE(c.count);
        game.state.money = 100;
        QueueLottery(c.winning, c.count, c.decoy);
        // Shows that the drawing stops on time: one draw too many would make the decoy the winning
        // number and leave the queue empty.
        game.random.Queue({DrawFor(c.decoy)});  // one more, never used
        EXPECT_EQ(PlayLottery({std::to_string(c.winning)}), -1);
        EXPECT_EQ(game.state.money, 120);
        EXPECT_EQ(game.random.Queued(), 1u);
        // Drain the spare draw for the next case.
        game.random.Next();
    }
}

// Out of range: a new number is drawn and the ticket asked again, free.
TEST_F(BettingScene, TicketsOutOfRangeAreAskedAgainAfterANewDraw) {
    for (const char* wrong : {"11", "-1", "-0.5", "11.5", "1e9"}) {
        SCOPED_TRACE(wrong);
        game.state.money = 100;
        QueueLottery(3);
        // The second set makes 8 the winner. If the first draw still held, 8 would lose against 3
        // and a whole set would stay queued.
        QueueLottery(8);
        EXPECT_EQ(PlayLottery({wrong, "8"}), -1);
        EXPECT_TRUE(device.ScriptDone());
        // One ticket paid and one prize won: 100 - 10 + 30. A charge for the refused ticket would
        // leave 110.
        EXPECT_EQ(game.state.money, 120);
        EXPECT_EQ(game.random.Queued(), 0u);
    }
}

TEST_F(BettingScene, TicketZeroEndsTheProgram) {
    // An empty line, blanks and a word count as zero here, just like "0" and "0.0".
    for (const char* typed : {"0", "", "kolme", "  ", "0.0"}) {
        SCOPED_TRACE(typed);
        game.state.money = 100;
        QueueLottery(5);
        device.TypeLine("1");
        device.TypeLine(typed);
        // Status 0, not -1: the whole program ends rather than the hall returning. No key wait
        // follows, and the ticket is not charged.
        EXPECT_EQ(Run([&] { BettingHall(game); }), 0);
        EXPECT_EQ(game.state.money, 100);
        EXPECT_TRUE(device.ScriptDone());
    }
}

}  // namespace
}  // namespace vorka::testing
