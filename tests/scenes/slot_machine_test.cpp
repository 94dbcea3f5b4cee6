// Pelikaani's slot machine: the stake, the reels, the pots and the table.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "city/betting.hpp"
#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

class SlotScene : public Scene {
protected:
    SlotScene() {
        WriteLabelScript({&label::Pelikaani, &label::Pelimenu});
        game.state.money = 100;
    }

    // The draws of one spin: the "last win" number, then the three stops,
    // chosen so that reel k turns `moves[k]` notches (strictly increasing).
    void QueueSpin(int m1, int m2, int m3, float lastWinDraw = 0.5f) {
        game.random.Queue({lastWinDraw, StopDraw(m1), StopDraw(m2 - m1 - 1), StopDraw(m3 - m2 - 1)});
    }
    static float StopDraw(int steps) { return (static_cast<float>(steps) + 0.5f) / 200.0f; }

    // Menu choice 2 and the stake; the player then stays idle long enough
    // for any spin, so a Quit after this lands on the key wait after it.
    void Spin(std::string_view stake) {
        device.TypeLine("2");
        device.TypeLine(stake);
    }
    void QuitAfterSpin() {
        device.Idle(60'000);
        device.Quit();
    }
    // The key after the result and leaving the hall.
    void LeaveAfterSpin() {
        device.Type("x");
        device.TypeLine("3");
    }

    static std::string Field(int value) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%5d", value);
        return buf;
    }
    // Row 13 as it shows between the machine's walls.
    static std::string TableRow(int stake, int win, int lastWin) {
        return "         █ Testaaja  " + Field(stake) + "     " + Field(win) + "      " + std::string(11, ' ') +
               Field(lastWin) + " █";
    }
    static std::string Blocks(int n) {
        std::string blocks;
        for (int i = 0; i < n; ++i) blocks += "█";
        return blocks;
    }
    static bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
};

TEST_F(SlotScene, TheMachineAndTheTable) {
    QueueSpin(1, 2, 4, 0.5f);
    Spin("30");
    QuitAfterSpin();
    EXPECT_EQ(Run([&] { BettingHall(game); }), 130);

    EXPECT_EQ(Row(1), "Anna panos(1-100):30");
    const std::string wall = "         █" + std::string(49, ' ') + "█";
    const std::string top = std::string(27, ' ') + Blocks(13);
    const std::string fullBar = std::string(9, ' ') + Blocks(51);

    EXPECT_EQ(Row(9), top);
    EXPECT_EQ(Row(10), std::string(27, ' ') + "█ 1 █ 2 █ 4 █");
    EXPECT_EQ(Row(11), fullBar);
    EXPECT_EQ(Row(12), "         █ Nimi      Panos     Voitot     Viimeinen voitto █");
    EXPECT_EQ(Row(13), TableRow(30, 0, 29));
    EXPECT_EQ(Row(14), wall);
    EXPECT_TRUE(StartsWith(Row(15), "         █ Viimeisin tapahtuma: Ei voittoa ")) << Row(15);
    for (int r = 16; r <= 20; ++r) EXPECT_EQ(Row(r), wall) << r;
    EXPECT_EQ(Row(21), fullBar);

    EXPECT_EQ(console.CellAt(9, 28).fg, 2);
    EXPECT_EQ(console.CellAt(10, 32).fg, 2);  // the block between the reels
    EXPECT_EQ(console.CellAt(10, 30).fg, 15);
    EXPECT_EQ(console.CellAt(21, 60).fg, 2);
    EXPECT_EQ(ColourOf("Nimi"), 15);
    EXPECT_EQ(ColourOf("Ei voittoa"), 15);
    // The stake is gone until the result is paid.
    EXPECT_EQ(game.state.money, 70);
}

// Reel k turns moves[k] notches from 0 (entering the hall); a turning reel
// runs 1..9 and round again.
TEST_F(SlotScene, ThePots) {
    struct Case {
        int m1, m2, m3;
        const char* reels;
        const char* said;
        int win;
        std::int16_t after;
    };
    const std::vector<Case> cases{
        {4, 13, 22, "4 █ 4 █ 4", "Täyspotti", 30, 130},
        {7, 11, 16, "7 █ 2 █ 7", "2/3 Potti", 20, 120},
        {8, 10, 17, "8 █ 1 █ 8", "2/3 Potti", 20, 120},
        {3, 9, 15, "3 █ 9 █ 6", "1/3 Potti", 10, 110},
        {2, 4, 6, "2 █ 4 █ 6", "1/3 Potti", 10, 110},
        {1, 2, 4, "1 █ 2 █ 4", "Ei voittoa", 0, 70},
        // a reel that stops at once has never moved since entry
        {0, 5, 9, "0 █ 5 █ 9", "Ei voittoa", 0, 70},
        {0, 3, 6, "0 █ 3 █ 6", "1/3 Potti", 10, 110},
    };
    double stepMicros = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reels);
        game.state.money = 100;
        QueueSpin(c.m1, c.m2, c.m3);
        Spin("30");
        QuitAfterSpin();
        EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
        EXPECT_EQ(Row(10), std::string(27, ' ') + "█ " + c.reels + " █");
        EXPECT_TRUE(StartsWith(Row(15), std::string("         █ Viimeisin tapahtuma: ") + c.said + " ")) << Row(15);
        // A winning spin shows its win as the last win; a losing one the number drawn.
        EXPECT_EQ(Row(13), TableRow(30, c.win, c.win > 0 ? c.win : 29));

        game.state.money = 100;
        QueueSpin(c.m1, c.m2, c.m3);
        Spin("30");
        LeaveAfterSpin();
        const auto start = device.Now();
        EXPECT_EQ(Run([&] { BettingHall(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, c.after);
        // One pause for each step shown, the last reel's stop steps in all.
        const double perStep = static_cast<double>(device.Now() - start) / (c.m3 + 1);
        if (stepMicros < 0) stepMicros = perStep;
        EXPECT_DOUBLE_EQ(perStep, stepMicros);
    }
    // Slow enough to watch, quick enough that 600 steps stay bearable.
    EXPECT_GE(stepMicros, 5'000);
    EXPECT_LE(stepMicros, 30'000);
}

TEST_F(SlotScene, StakesOutsideOneToTheMoneyAreAskedAgain) {
    QueueSpin(1, 2, 4);
    device.TypeLine("2");
    for (const char* wrong : {"0", "0.5", "0.99", "101", "100.5", "-50"}) device.TypeLine(wrong);
    device.TypeLine("100");
    QuitAfterSpin();
    EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
    // Every wrong stake cleared the screen and asked again.
    EXPECT_EQ(Row(1), "Anna panos(1-100):100");
    EXPECT_EQ(Row(13), TableRow(100, 0, 29));
    EXPECT_EQ(game.state.money, 0);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(SlotScene, AStakeThatIsNoNumberIsRedoneOnTheSpot) {
    QueueSpin(1, 2, 4);
    device.TypeLine("2");
    device.TypeLine("kaksi");
    device.TypeLine("30");
    QuitAfterSpin();
    EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
    EXPECT_EQ(Row(1), "Anna panos(1-100):kaksi");
    EXPECT_EQ(Row(2), "Redo from start");
    EXPECT_EQ(Row(3), "30");
    EXPECT_EQ(game.state.money, 70);
}

TEST_F(SlotScene, MoneyRoundsToTheEvenNeighbour) {
    struct Case {
        const char* stake;
        int m1, m2, m3;
        std::int16_t after;
    };
    for (const Case& c : std::vector<Case>{
             {"2.5", 1, 2, 4, 98},    // 97.5
             {"3.5", 1, 2, 4, 96},    // 96.5
             {"30.5", 1, 2, 4, 70},   // 69.5
             {"1.5", 7, 11, 16, 100},  // 98 after the stake, then 98 + 1 + 1.5
             {"100", 7, 11, 16, 167},  // 0 + 66.66667 + 100
             {"45", 3, 9, 15, 115},
             {"100", 4, 13, 22, 200}}) {
        SCOPED_TRACE(c.stake);
        game.state.money = 100;
        QueueSpin(c.m1, c.m2, c.m3);
        Spin(c.stake);
        LeaveAfterSpin();
        EXPECT_EQ(Run([&] { BettingHall(game); }), -1);
        EXPECT_EQ(game.state.money, c.after);
    }
}

TEST_F(SlotScene, TheLastWinColumnBeforeASpinIsFourToFiftyThree) {
    for (const auto& [draw, shown] : std::vector<std::pair<float, int>>{{0.0f, 4}, {0.5f, 29}, {0.99999994f, 53}}) {
        SCOPED_TRACE(shown);
        QueueSpin(1, 2, 4, draw);
        Spin("30");
        QuitAfterSpin();
        Run([&] { BettingHall(game); });
        EXPECT_EQ(Row(13), TableRow(30, 0, shown));
    }
}

TEST_F(SlotScene, TheReelsKeepTheirDigitsWhileThePlayerStays) {
    QueueSpin(1, 2, 4);     // 1 2 4, lost: 70
    QueueSpin(3, 11, 18);   // on from 1 2 4 to 4 4 4: 40, then 100
    Spin("30");
    device.Type("x");
    Spin("30");
    LeaveAfterSpin();
    EXPECT_EQ(Run([&] { BettingHall(game); }), -1);
    EXPECT_EQ(game.state.money, 100);

    // A new visit starts from 0 again.
    QueueSpin(1, 2, 4);
    Spin("30");
    QuitAfterSpin();
    EXPECT_EQ(Run([&] { BettingHall(game); }), 130);
    EXPECT_EQ(Row(10), std::string(27, ' ') + "█ 1 █ 2 █ 4 █");
    EXPECT_EQ(game.state.money, 70);
}

}  // namespace
}  // namespace vorka::testing
