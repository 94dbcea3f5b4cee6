#include "core/game_menu.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

class InventoryScene : public Scene {
protected:
    // The inventory waits twice; the second list is on screen at the end.
    void Show() {
        device.Type("ab");
        Run([&] { ShowInventory(game); });
    }
};

TEST_F(InventoryScene, AFreshGame) {
    Show();
    // RowText keeps the trailing blanks that Row drops, so the padding after the name can be
    // checked.
    EXPECT_EQ(console.RowText(1).substr(0, 10), "Testaaja  ");
    EXPECT_EQ(Row(2), " 200.00 mk");
    EXPECT_EQ(Row(3), " 3 elämää jäljellä");
    // Each name is padded to 17 columns, so " ei ole" starts at column 18 on every row.
    const char* parts[] = {"Ruuvimeisseli    ", "N235 ruutia      ", "Johtoja          ", "Permanenttitussi ",
                           "Veitsi           ", "Sulake           ", "VORKA -Logo      "};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Row(4 + i), std::string(parts[i]) + " ei ole");
    EXPECT_EQ(Row(11), "Sinulla on myös:Bussilippu(ja)");
    // The list fills 30 columns (16 of heading and 14 of item), so index 30 is the cell where the
    // comma after the last item would stand. It has to be blank.
    EXPECT_EQ(console.RowText(11)[30], ' ');
    EXPECT_EQ(console.Row(), 12);
    EXPECT_TRUE(device.ScriptDone());
}

// English counts one life apart; the Finnish line is the same for any number.
TEST_F(InventoryScene, TheLivesLineInEachLanguage) {
    struct Case {
        Language language;
        std::int16_t lives;
        const char* row;
    };
    for (const Case& c : {Case{LanguageOf("fi"), 1, " 1 elämää jäljellä"},
                          Case{LanguageOf("en"), 1, " 1 life left"}, Case{LanguageOf("en"), 2, " 2 lives left"}}) {
        console.SetLanguage(c.language);
        game.state.lives = c.lives;
        Show();
        EXPECT_EQ(Row(3), c.row) << c.lives;
    }
}

// A value of -1 counts as not held for the screwdriver and the card: one reads "ei ole", the other
// is missing from the list.
TEST_F(InventoryScene, PartsHeldAndWrongOnes) {
    game.state.screwdriver = -1;
    game.state.gunpowder = 1;
    game.state.fuse5A = 1;
    game.state.logo = 1;
    game.state.sheathKnife = 1;
    game.state.card = -1;
    game.state.busTickets = 0;
    Show();
    EXPECT_EQ(Row(4), "Ruuvimeisseli     ei ole");
    EXPECT_EQ(Row(5), "N235 ruutia       on");
    EXPECT_EQ(Row(9), "Sulake            on");
    EXPECT_EQ(Row(10), "VORKA -Logo       on");
    EXPECT_EQ(Row(11), "Sinulla on myös:Puukko,Kortti");
}

TEST_F(InventoryScene, NothingElseBlanksTheColon) {
    // A fresh game already holds bus tickets, so they must be zeroed before the list can be empty.
    game.state.busTickets = 0;
    game.state.tobacco = -1;  // the wrong brand is not shown
    Show();
    EXPECT_EQ(Row(11), "Sinulla on myös");
}

TEST_F(InventoryScene, EveryItemInItsOrder) {
    GameState& s = game.state;
    s.sheathKnife = s.idPapers = s.heroin = s.officeKey = s.tobacco = s.toyRat = s.orangeSlips = 1;
    s.disks = -1;
    s.card = 1;
    s.condoms = 2;
    Show();
    // A word that would run past the right edge starts the next row whole.
    EXPECT_EQ(Row(11), "Sinulla on myös:Puukko,Diskettejä,Kortti,Henkkarit,Heroiinia,Avain,Tupakka,");
    EXPECT_EQ(Row(12), "Kortsu(ja),Bussilippu(ja),Lelurotta,Loputtomasti oransseja lappuja");
}

// English parts its words with a blank and names the key card apart from the
// cards that open nothing; a row never starts with the blank, also where the
// row before ends exactly at the edge (the second case).
TEST_F(InventoryScene, TheListInEnglish) {
    struct Case {
        std::int16_t card;
        const char* row11;
        const char* row12;
    };
    for (const Case& c : {Case{1, "You've also got: sheath knife, floppies, key card, ID papers, heroin,",
                               "office key, fags, condom(s), bus ticket(s), toy rat, endless orange slips"},
                          Case{-1, "You've also got: sheath knife, floppies, card(s), ID papers, heroin, office key,",
                               "fags, condom(s), bus ticket(s), toy rat, endless orange slips"}}) {
        GameState& s = game.state;
        s.sheathKnife = s.idPapers = s.heroin = s.officeKey = s.tobacco = s.toyRat = s.orangeSlips = 1;
        s.disks = -1;
        s.card = c.card;
        s.condoms = 2;
        console.SetLanguage(LanguageOf("en"));
        Show();
        EXPECT_EQ(Row(11), c.row11) << c.card;
        EXPECT_EQ(Row(12), c.row12) << c.card;
    }
}

TEST_F(InventoryScene, AListEndingAtTheRightEdgeLosesItsCommaThere) {
    GameState& s = game.state;
    s.tobacco = s.toyRat = s.orangeSlips = 1;  // 16 + 8 + 15 + 10 + 31 = 80 columns
    Show();
    // The blank at the end is column 80, where the last comma would stand.
    EXPECT_EQ(console.RowText(11), "Sinulla on myös:Tupakka,Bussilippu(ja),Lelurotta,Loputtomasti oransseja lappuja "_cp.view());
    EXPECT_EQ(Row(12), "");
    EXPECT_EQ(console.Row(), 12);
}

TEST_F(Scene, TheGameMenuScreenAndItsChoices) {
    // Neither 0 nor 6 is a choice, so the menu keeps asking until 5 closes it.
    device.TypeLine("0");
    device.TypeLine("6");
    device.TypeLine("5");
    EXPECT_EQ(Run([&] { GameMenu(game); }), -1);
    EXPECT_EQ(Row(1), "Valikko");
    EXPECT_EQ(ColourOf("Valikko"), 3);
    EXPECT_EQ(Row(3), "1 = Avaa                   █");
    EXPECT_EQ(Row(7), "5 = Palaa                  █");
    EXPECT_EQ(Row(8), Row(2));  // the bottom bar is the top bar
    EXPECT_EQ(Row(9), "Valintasi:5");
    device.TypeLine("3");
    EXPECT_EQ(Run([&] { GameMenu(game); }), 0);
    // 2.5 must not count as 3, which would return 0.
    device.TypeLine("2.5");
    EXPECT_EQ(Run([&] { GameMenu(game); }), -1);
}

}  // namespace
}  // namespace vorka::testing
