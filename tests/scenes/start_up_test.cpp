/*
 * Plays the start of the game from typed input: the question for a name, the title and intro, and
 * a first save. A case queues lines and keys on the device, hands a scene function to Run, then
 * checks the game state, the screen rows and the save file. The input has to be queued before Run,
 * because the scene takes it while it runs. Run gives -1 when the scene ends and play goes on, 0
 * when the program is to end and 130 when device.Quit() stopped it.
 */
#include <fstream>

#include "hub/lobby.hpp"
#include "core/saved_games.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

class StartUpScene : public Scene {
protected:
    StartUpScene() { game.state = FreshState(); }
};

TEST_F(StartUpScene, TheSpecialNameGivesItsGoodsOnce) {
    device.TypeLine("vorka");
    device.TypeLine("VORKA");
    device.TypeLine("matti");
    // The first "vorka" brings the goods and the question again, the capitals count as the same
    // name but add nothing, and "matti" is taken as the name: 200 mk become 300, not 400.
    EXPECT_EQ(Run([&] { NameEntry(game); }), -1);
    EXPECT_EQ(game.state.money, 300);
    EXPECT_EQ(game.state.lives, 4);
    EXPECT_EQ(game.state.busTickets, 3);
    EXPECT_EQ(game.state.orangeSlips, 1);
    EXPECT_EQ(TrimmedName(game.state), "Matti");
    EXPECT_EQ(Row(1), "Lisää kamaa annettu!");
    EXPECT_EQ(Row(2), "Anna etu- tai kutsumanimesi:matti");  // shown as typed
    EXPECT_EQ(ColourOf("matti"), 15);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(StartUpScene, ALongNameIsCutToTenAndNamesTheSave) {
    device.TypeLine("abcdefghijkl");
    Run([&] { NameEntry(game); });
    EXPECT_EQ(TrimmedName(game.state), "Abcdefghij");
    device.Type("x");
    Run([&] { SaveGame(game); });
    EXPECT_TRUE(std::filesystem::exists("Abcdefghij.VSF"));
}

TEST_F(StartUpScene, BlanksTypedBeforeTheNameStayPartOfIt) {
    device.TypeLine("  matti");
    EXPECT_EQ(Run([&] { NameEntry(game); }), -1);
    EXPECT_EQ(TrimmedName(game.state), "  matti");
    EXPECT_EQ(Row(1), "Anna etu- tai kutsumanimesi:  matti");
    device.Type("  ");
    Run([&] { TitleAndIntro(game); });
    // rfind with position 0 can match only at the start of the row, so this reads "begins with".
    EXPECT_EQ(Row(1).rfind("  matti, tule välittömästi rehtorin kansliaan", 0), 0u) << Row(1);

    // So a blank in front of the special name makes it another name.
    game.state = FreshState();
    device.TypeLine(" vorka");
    EXPECT_EQ(Run([&] { NameEntry(game); }), -1);
    EXPECT_EQ(TrimmedName(game.state), " vorka");
    // bonusGiven stands in game, outside the state that was just renewed; had either name counted
    // as the special one, it would be true.
    EXPECT_FALSE(game.bonusGiven);
    EXPECT_EQ(game.state.money, 200);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(StartUpScene, AnEmptyOrBlankNameEndsTheProgram) {
    device.TypeLine("");
    EXPECT_EQ(Run([&] { NameEntry(game); }), 0);
    device.TypeLine("    ");
    EXPECT_EQ(Run([&] { NameEntry(game); }), 0);
}

TEST_F(StartUpScene, AnExistingSaveReplacesEverythingEvenTheBonus) {
    GameState saved = FreshState();
    SetName(saved, "Pekka");
    SetKeypadCode(saved, "wxyz");
    saved.money = 999;
    saved.lives = 1;
    WriteSave("Pekka.VSF", saved);
    device.TypeLine("vorka");
    device.TypeLine("PEKKA");
    device.Type(" ");
    Run([&] { NameEntry(game); });
    // The load replaces the whole state, so the money is 999 with nothing left of the goods given
    // for "vorka".
    EXPECT_EQ(game.state, saved);
    EXPECT_TRUE(ScreenHas("Peli avattu"));
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(StartUpScene, ANewPlayerSeesNothingAfterTheName) {
    device.TypeLine("Liisa");
    Run([&] { NameEntry(game); });
    EXPECT_FALSE(ScreenHas("Peli avattu"));
    EXPECT_EQ(game.state.money, 200);
}

TEST_F(StartUpScene, TheTitleSummonsThePlayerWithoutABlankBeforeTheComma) {
    SetName(game.state, "Matti");
    device.Type("  ");
    Run([&] { TitleAndIntro(game); });
    EXPECT_EQ(Row(1).rfind("Matti, tule välittömästi rehtorin kansliaan, loppu.", 0), 0u);
}

TEST_F(StartUpScene, TheTitleScreen) {
    device.Quit();  // look at the screen while it waits for its key
    EXPECT_EQ(Run([&] { TitleAndIntro(game); }), 130);
    EXPECT_EQ(Row(1), "The VORKA jengi of");
    EXPECT_EQ(ColourOf("The VORKA jengi of"), 2);
    EXPECT_EQ(Row(22).rfind("Updated version 1.2", 0), 0u);
}

}  // namespace
}  // namespace vorka::testing
