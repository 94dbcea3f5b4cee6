/*
 * Checks how a game ends at the burial screen, either through the last life or through the
 * countdown that an infection starts. Each test scripts keys and idle time, then runs a call that
 * waits for input, since the countdown strikes during such waits. Run gives 0 when the game ended
 * there and -1 when the call came back. The infected field picks the cause shown, while the
 * countdown runs apart from it.
 */
#include <fstream>

#include "core/death.hpp"
#include "core/saved_games.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

class DeathScene : public Scene {
protected:
    // The countdown has to be registered with the game before CatchInfection can make it strike in
    // a wait.
    DeathScene() { RegisterDeathCountdown(game); }
    // Compares all three rows whole, so text left over from an earlier screen fails the check too.
    bool Burial(std::string_view cause) {
        return Row(1) == "Kuolit koska " + std::string(cause) + ". Sinut haudattiin lähimpään ojaan." &&
               Row(2) == "Hautajaisiisi osallistuivat pummit, jotka ryöstivät sinut." &&
               Row(3) == "Toivottavasti viihdyit ja opit että kaikkea EI kannata kokeilla.";
    }
};

TEST_F(DeathScene, TheLastLifeEndsTheGame) {
    game.state.lives = 3;
    LoseLife(game);
    EXPECT_EQ(game.state.lives, 2);
    game.state.lives = 1;
    device.Type("x");
    EXPECT_EQ(Run([&] { LoseLife(game); }), 0);
    EXPECT_TRUE(Burial("sinulta loppuivat elämät")) << Screen();
    EXPECT_TRUE(device.ScriptDone());
}

// The field is set directly, so no countdown is running: the lost life kills, yet the infection is
// named.
TEST_F(DeathScene, TheInfectionNamesTheCauseWhateverKills) {
    game.state.infected = 1;
    game.state.lives = 1;
    device.Type("x");
    Run([&] { LoseLife(game); });
    EXPECT_TRUE(Burial("olit saanut AIDSin"));
}

TEST_F(DeathScene, TheCountdownKillsAtAKeyWait35SecondsLater) {
    const auto start = device.Now();
    CatchInfection(game);
    device.Idle(60'000);
    device.Type("x");
    EXPECT_EQ(Run([&] { console.WaitKey(); }), 0);
    EXPECT_TRUE(Burial("olit saanut AIDSin"));
    // The burial screen came at 35 s and took the key.
    EXPECT_EQ(device.Now() - start, 60'000'000);
    EXPECT_TRUE(device.ScriptDone());
}

// The 35 seconds pass with "12" typed and the line unfinished. Death comes only once Enter arrives
// at 50 s, and "x" is left for the burial screen.
TEST_F(DeathScene, AtALinePromptItWaitsForEnter) {
    CatchInfection(game);
    device.Type("12");
    device.Idle(50'000);
    device.Type("\r");
    device.Type("x");
    EXPECT_EQ(Run([&] { console.ReadText("Minne haluat mennä", true); }), 0);
    EXPECT_TRUE(Burial("olit saanut AIDSin"));
}

// A restart at 20 s would move the end to 55 s, and the wait at 36 s would then return -1 instead
// of 0.
TEST_F(DeathScene, ASecondInfectionDoesNotPostponeIt) {
    const auto start = device.Now();
    CatchInfection(game);
    device.Idle(20'000);
    device.Type("a");
    console.WaitKey();
    CatchInfection(game);  // 20 s later, still no condom
    device.Idle(14'000);
    device.Type("b");
    EXPECT_EQ(Run([&] { console.WaitKey(); }), -1);  // 34 s: alive
    device.Idle(2'000);
    device.Type("x");
    EXPECT_EQ(Run([&] { console.WaitKey(); }), 0);
    EXPECT_TRUE(Burial("olit saanut AIDSin"));
    EXPECT_EQ(device.Now() - start, 36'000'000);  // died at 35 s, the burial key at 36 s
}

TEST_F(DeathScene, ItStrikesOnTheGraphicsScreenTooAndShowsTheTextScreen) {
    CatchInfection(game);
    console.GraphicsMode();
    device.Idle(36'000);
    device.Type("x");
    EXPECT_EQ(Run([&] { console.ReadKeys(1); }), 0);
    EXPECT_FALSE(console.InGraphics());
    EXPECT_TRUE(Burial("olit saanut AIDSin"));
}

// Loading replaces the state but not the countdown. The infected save leaves it stopped; the
// healthy one leaves it running, and as infected is then clear, the burial names the lost lives.
TEST_F(DeathScene, ALoadNeitherStartsNorStopsIt) {
    GameState infected = FreshState();
    infected.infected = 1;
    WriteSave("Sairas.VSF", infected);
    device.Type("x");
    Run([&] { LoadGame(game, "Sairas"); });
    EXPECT_FALSE(game.deathCountdown.Running());

    CatchInfection(game);
    GameState healthy = FreshState();
    WriteSave("Terve.VSF", healthy);
    device.Type("x");
    Run([&] { LoadGame(game, "Terve"); });
    device.Idle(40'000);
    device.Type("x");
    EXPECT_EQ(Run([&] { console.WaitKey(); }), 0);
    EXPECT_TRUE(Burial("sinulta loppuivat elämät"));
}

}  // namespace
}  // namespace vorka::testing
