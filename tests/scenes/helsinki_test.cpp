// Helsinki: the computer store, the station, the burger bar, the side street.
#include <fstream>
#include <string>
#include <vector>

#include "city/helsinki.hpp"
#include "core/death.hpp"
#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

// Plays scripted visits to the city and checks what they leave on the screen and in the game
// state. A test first queues keys, typed lines and random draws, since nothing is read until Visit
// runs the scene; only then does it look at rows, colours, money and goods. The input must match
// the scene's prompts in number and order, as one key too many or too few would shift all that
// follow. Where Quit stands in the queue decides which screen stays up to be checked. Loops over
// cases reuse one game and device, so a case sets the state it depends on.
class HelsinkiScene : public Scene {
protected:
    HelsinkiScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Helsinkimage, &label::Helsinkintro, &label::Helsinkimenu, &label::Pcsskuvaus, &label::Pcssmenu, &label::Rautakuvaus, &label::Rautamenu, &label::Hepopiikki, &label::Hamburgerkuvaus, &label::Hamburger, &label::Sidestreetintro, &label::Psykokuvaus, &label::Psykomenu});
        RegisterDeathCountdown(game);
        // The balance for tests that set none of their own: it gives the " 200.00 mk" rows, and
        // the gunpowder trade must leave it at 200.
        game.state.money = 200;
    }

    // Off the bus: the picture, then a place of the city menu.
    void Go(std::string_view place) {
        device.Type("x");
        device.TypeLine(place);
    }
    // Back on the bus from the city menu.
    void Leave() { device.TypeLine("6"); }
    // Plays the queued input through the whole scene. The tests expect 130 when the script quits,
    // -1 when the player leaves the city with 6, and 0 when the burial screen's key ends the game.
    int Visit() { return Run([&] { Helsinki(game); }); }

    // Compares the whole first row, so it holds only when the burial text starts at the top of the
    // screen, not when it is written below earlier text.
    bool Burial() const {
        return Row(1) == "Kuolit koska sinulta loppuivat elämät. Sinut haudattiin lähimpään ojaan.";
    }
};

TEST_F(HelsinkiScene, TheCityMenu) {
    device.Type("x");
    // Out of range, fractional and wordy answers must each lead straight back to the prompt. No
    // key is queued after them, so a scene that paused on one would swallow the start of the next
    // answer.
    for (const char* other : {"0", "7", "5.5", "kauppa"}) device.TypeLine(other);
    device.TypeLine("5");  // the inventory: two keys
    device.Type("ab");
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(1), "[HELSINKINTRO]");
    EXPECT_EQ(Row(2), "Helsinki");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    std::string menuRow = "[HELSINKIMENU]";
    // Pads the 14-character label with 13 blanks, which puts the frame's edge in column 28. The
    // edge is added after the resize because it takes several bytes in UTF-8 and resize counts
    // bytes.
    menuRow.resize(27, ' ');
    EXPECT_EQ(Row(5), menuRow + "█");
    EXPECT_EQ(Row(12), "Mihin menet?");
}

TEST_F(HelsinkiScene, TheArrivalPictureWaitsForAKey) {
    // Quits where Go would press a key, so the picture is still on the screen.
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(1), "[HELSINKIMAGE]");
}

TEST_F(HelsinkiScene, Disks) {
    struct Case {
        std::int16_t money, disks;
        const char* said;
        std::int16_t moneyAfter, disksAfter;
    };
    // The price is 30 mk, and exactly 30 is enough. The ten disks are added to the count rather
    // than replacing it: -1 becomes 9 and 10 becomes 20.
    for (const Case& c : std::vector<Case>{{29, 0, "Ei tipu luottoa!", 29, 0},
                                           {30, 0, "Saat 10 diskettiä", 0, 10},
                                           {30, -1, "Saat 10 diskettiä", 0, 9},
                                           {200, 10, "Saat 10 diskettiä", 170, 20},
                                           {-5, 0, "Ei tipu luottoa!", -5, 0}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        game.state.disks = c.disks;
        Go("1");
        device.TypeLine("1");
        // Stands in for the key the store waits for after its answer, so the message can still be
        // read from row 10.
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), "[PCSSKUVAUS]");
        EXPECT_EQ(Row(2), "PC-Superstore (c)");
        EXPECT_EQ(Row(9), "Mitä haluut? 1");
        EXPECT_EQ(Row(10), c.said);
        EXPECT_EQ(ColourOf(c.said), 15);
        // The message is bright, but the colour must be back to 7 by the time the store waits for
        // the key.
        EXPECT_EQ(console.Foreground(), 7);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.disks, c.disksAfter);
    }
}

TEST_F(HelsinkiScene, TheStoreSellsUntilThePlayerLeaves) {
    // 260 less 30 for the disks and 200 for the game leaves 30, so the second try at the game is
    // refused and the balance stays there. Sales and refusals both wait for a key; the unknown
    // choice 4 does not.
    game.state.money = 260;
    Go("1");
    device.TypeLine("1");
    device.Type("x");
    device.TypeLine("2");  // the CD-ROM game: 200 mk and nothing to show for it
    device.Type("x");
    device.TypeLine("4");  // no such choice: the store again
    device.TypeLine("2");  // 30 mk left
    device.Type("x");
    device.TypeLine("3");
    Leave();
    EXPECT_EQ(Visit(), -1);
    // Shows that the scene took all the queued input, so no prompt or key wait was skipped on the
    // way out.
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state.money, 30);
    EXPECT_EQ(game.state.disks, 10);
}

TEST_F(HelsinkiScene, TheCdRomGame) {
    for (const auto& [money, said] : std::vector<std::pair<std::int16_t, std::string>>{
             {199, "Hanki rahaa, pummi!"}, {200, "Saat CD-ROM pelin: Osku Oravan Seikkailut"}}) {
        SCOPED_TRACE(money);
        game.state = FreshState();
        game.state.money = money;
        const GameState before = game.state;
        Go("1");
        device.TypeLine("2");
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(10), said);
        // Comparing the whole state, not just the money, proves that the purchase changes nothing
        // else and that a refusal changes nothing at all.
        GameState expected = before;
        if (money >= 200) expected.money = static_cast<std::int16_t>(money - 200);
        EXPECT_EQ(game.state, expected);
    }
}

// What is left is nine tenths, rounded to the nearest whole with halves going towards zero. 15
// leaves 13.5 and so 13, where rounding to even would give 14; -15 gives -13 in the same way, and
// 1 leaves 0.9, which rounds back to 1.
TEST_F(HelsinkiScene, TheRobberyTakesATenthHalvesTowardsZero) {
    struct Case {
        float draw;
        std::int16_t money, after;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 200, 180},
                                           {0.0399f, 15, 13},
                                           {0.0f, 5, 4},
                                           {0.0f, 1, 1},
                                           {0.0f, 0, 0},
                                           {0.0f, 25, 22},
                                           {0.0f, 32767, 29490},
                                           {0.0f, -15, -13},
                                           {0.0f, -1, -1},
                                           {0.0f, -200, -180},
                                           {0.04f, 200, 200},
                                           {0.5f, 15, 15}}) {
        SCOPED_TRACE(::testing::Message() << c.draw << " " << c.money);
        game.state.money = c.money;
        game.random.Queue({c.draw});
        // The limit itself is not a robbery: a draw of 0.0399 robs, 0.04 does not.
        const bool robbed = c.draw < 0.04f;
        Go("2");
        // Only the robbery line waits for a key. Without a robbery this key would land in the
        // station's prompt.
        if (robbed) device.Type("x");
        device.Quit();  // at the station's prompt
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(game.state.money, c.after);
        EXPECT_EQ(game.random.Queued(), 0u);
        // The station is drawn under the robbery line, the screen not cleared.
        EXPECT_EQ(Row(1), robbed ? "Sinut ryöstettiin! Menetit 10% rahoistasi!" : "[RAUTAKUVAUS]");
        EXPECT_EQ(Row(robbed ? 2 : 1), "[RAUTAKUVAUS]");
        EXPECT_EQ(Row(robbed ? 3 : 2), "Rautatieasema");
    }
}

// Only a lone k or K buys; "kyllä" counts as a refusal. Once the 100 mk are paid, the second
// question decides between using the heroin and keeping it, and an answer other than k, even an
// empty one, keeps it.
TEST_F(HelsinkiScene, ThePusher) {
    struct Case {
        std::int16_t money;
        std::vector<std::string> answers;
        // Two waits after a packet is handed over and kept, one after a refusal.
        int keyWaits;
        std::vector<const char*> said;  // the lines after the pusher's offer
        std::int16_t moneyAfter, heroinAfter;
    };
    for (const Case& c : std::vector<Case>{
             {100, {"k", "e"}, 2, {"Tässä sulle paketti huumetta"}, 0, 1},
             {100, {"K", ""}, 2, {"Tässä sulle paketti huumetta"}, 0, 1},
             {100, {"k", "myöhemmin"}, 2, {"Tässä sulle paketti huumetta"}, 0, 1},
             {99, {"k"}, 1, {"HÄIVY!"}, 99, 0},
             {100, {"e"}, 1, {"Ei sitte"}, 100, 0},
             {100, {"kyllä"}, 1, {"Ei sitte"}, 100, 0},
             {100, {""}, 1, {"Ei sitte"}, 100, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.money << " " << c.answers[0]);
        game.state.money = c.money;
        // Cleared for each case, or packets bought in earlier ones would add to the count.
        game.state.heroin = 0;
        game.random.Queue({0.5f});  // not robbed
        Go("2");
        device.TypeLine("1");
        // Some answers hold letters outside ASCII, so they pass through Keys before they are
        // typed.
        for (const std::string& a : c.answers) device.TypeLine(Keys(a));
        for (int i = 0; i < c.keyWaits; ++i) device.Type("x");
        Leave();
        EXPECT_EQ(Visit(), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.heroin, c.heroinAfter);
    }
}

TEST_F(HelsinkiScene, ThePushersScreen) {
    game.state.money = 100;
    game.random.Queue({0.5f});
    Go("2");
    device.TypeLine("1");
    device.TypeLine("k");
    device.TypeLine("e");
    device.Type("x");
    device.Quit();  // at the second key wait
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(9), "Minne menet? 1");
    EXPECT_EQ(Row(10), "Meillä ois hieman hepoa jos kiinnostaa. Hinta 100mk");
    EXPECT_EQ(ColourOf("Meillä ois"), 15);
    EXPECT_EQ(Row(11), "Haluatko<k/e>? k");
    EXPECT_EQ(Row(12), "Käytätkö nyt vai myöhemmin<k/e>? e");
    EXPECT_EQ(Row(13), "Tässä sulle paketti huumetta");
    EXPECT_EQ(console.Foreground(), 7);
}

TEST_F(HelsinkiScene, HeroinOnTheSpotKillsWhateverTheLives) {
    game.state.money = 100;
    game.state.lives = 3;
    game.random.Queue({0.5f});
    Go("2");
    device.TypeLine("1");
    device.TypeLine("k");
    device.TypeLine("k");
    device.Type("x");  // after the section
    device.Quit();     // on the burial screen
    EXPECT_EQ(Visit(), 130);
    EXPECT_TRUE(Burial()) << Screen();
    EXPECT_EQ(game.state.money, 0);
    // This death does not go through the life counter: all 3 lives remain, yet the burial follows.
    EXPECT_EQ(game.state.lives, 3);

    // And the section came first, under the question.
    game.state.money = 100;
    game.random.Queue({0.5f});
    Go("2");
    device.TypeLine("1");
    device.TypeLine("k");
    device.TypeLine("k");
    // Takes the place of the key pressed after the section above, so the run stops before the
    // burial screen replaces it.
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(12), "Käytätkö nyt vai myöhemmin<k/e>? k");
    EXPECT_EQ(Row(13), "[HEPOPIIKKI]");
}

TEST_F(HelsinkiScene, TheStationsSecondChoiceLeavesTheColourBright) {
    game.random.Queue({0.5f});
    Go("2");
    device.TypeLine("2");
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(10), "Joo, tuota, mikä se on?");
    EXPECT_EQ(ColourOf("Joo, tuota"), 15);
    // Unlike the pusher's lines, which have put the colour back to 7 by their key wait, this one
    // leaves it at 15.
    EXPECT_EQ(console.Foreground(), 15);
}

// A burger costs 10 mk and one life. Exactly 10 is enough; with 9, or with an answer other than a
// single k or K, both money and lives stay as they were.
TEST_F(HelsinkiScene, TheHamburger) {
    struct Case {
        std::int16_t money, lives;
        const char* answer;
        const char* row8;
        std::int16_t moneyAfter, livesAfter;
    };
    for (const Case& c : std::vector<Case>{{10, 3, "k", "[HAMBURGER]", 0, 2},
                                           {200, 2, "K", "[HAMBURGER]", 190, 1},
                                           {9, 3, "k", "Vain maksukykyisille", 9, 3},
                                           {200, 3, "e", "ULOS!", 200, 3},
                                           {200, 3, "kk", "ULOS!", 200, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.money << " " << c.answer);
        game.state.money = c.money;
        game.state.lives = c.lives;
        Go("3");
        device.TypeLine(c.answer);
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), "[HAMBURGERKUVAUS]");
        EXPECT_EQ(Row(2), "Hamburger Heaven");
        // The offer on the wide frame's first inner row, the question on its second.
        EXPECT_EQ(Row(5).substr(0, 25), "Hampurilainen maksaa 10mk");
        // Both lengths are in bytes, so the two-byte ä does not upset the cut. The extra one takes
        // in the first typed character; for "kk" the second k is not compared.
        EXPECT_EQ(Row(6).substr(0, std::string("Haluutsä hampurilaisen<k/e>? ").size() + 1),
                  std::string("Haluutsä hampurilaisen<k/e>? ") + c.answer[0]);
        EXPECT_EQ(Row(8), c.row8);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.lives, c.livesAfter);
    }
}

TEST_F(HelsinkiScene, TheLastLifeGoesWithTheBurger) {
    game.state.money = 10;
    game.state.lives = 1;
    Go("3");
    device.TypeLine("k");
    device.Type("x");  // the burial screen's key
    EXPECT_EQ(Visit(), 0);
    EXPECT_TRUE(Burial()) << Screen();
    // The burger is paid for even when it kills.
    EXPECT_EQ(game.state.money, 0);
    EXPECT_EQ(game.state.lives, 0);
}

TEST_F(HelsinkiScene, ThePsychoIsThereForDrawsBelowAHalf) {
    for (const auto& [draw, there] :
         std::vector<std::pair<float, bool>>{{0.0f, true}, {0.4999f, true}, {0.5f, false}, {0.99f, false}}) {
        SCOPED_TRACE(draw);
        // One draw settles it: 0.4999 brings the psycho, 0.5 an empty street.
        game.random.Queue({draw});
        Go("4");
        // Lands on the psycho's prompt or on the empty street's key wait, whichever the draw led
        // to.
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), "[SIDESTREETINTRO]");
        if (there) {
            EXPECT_EQ(Row(2), "[PSYKOKUVAUS]");
            EXPECT_EQ(Row(3), "Psykoterroristi");
            EXPECT_EQ(console.CellAt(3, 1).fg, 3);
            EXPECT_EQ(Row(4), " 200.00 mk");
            EXPECT_EQ(Row(10), "Mitä haluut?");
        } else {
            EXPECT_EQ(Row(2), "tulet takaisin kadulta löytämättä tällä kertaa ketään");
            EXPECT_EQ(Row(3), "Yritä uudelleen jos haluat(täällä on joku)...");
            EXPECT_EQ(ColourOf("tulet takaisin"), 15);
        }
    }
}

TEST_F(HelsinkiScene, GunpowderForHeroin) {
    struct Case {
        std::int16_t heroin, gunpowder;
        const char* said;
        std::int16_t heroinAfter, gunpowderAfter;
    };
    // One heroin buys the gunpowder, which is set to 1 rather than counted up: from -1 it becomes
    // 1, where adding would give 0. Without heroin even the -1 stays.
    for (const Case& c : std::vector<Case>{{0, 0, "Hanki hepoa(heroiinia) niin saat!", 0, 0},
                                           {0, -1, "Hanki hepoa(heroiinia) niin saat!", 0, -1},
                                           {1, 0, "Tässä on sulle kilo N235 ruutia!", 0, 1},
                                           {1, -1, "Tässä on sulle kilo N235 ruutia!", 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.heroin << " " << c.gunpowder);
        game.state.heroin = c.heroin;
        game.state.gunpowder = c.gunpowder;
        game.random.Queue({0.1f});
        Go("4");
        device.TypeLine("1");
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(11), c.said);
        EXPECT_EQ(ColourOf(c.said), 15);
        EXPECT_EQ(game.state.heroin, c.heroinAfter);
        EXPECT_EQ(game.state.gunpowder, c.gunpowderAfter);
        EXPECT_EQ(game.state.money, 200);
    }
}

TEST_F(HelsinkiScene, TheBuildOrderForTwentyMarkka) {
    game.state.money = 20;
    game.random.Queue({0.1f});
    Go("4");
    device.TypeLine("2");
    device.TypeLine("k");
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(game.state.money, 0);
    EXPECT_EQ(Row(11), "Se maksaa 20mk");
    EXPECT_EQ(Row(12), "Haluutko maksaa<k/e>? k");
    const std::vector<std::string> order{
        "Rakennusjärjestys",
        "1 Avaat ruuvimeisselillä kahvinkeittimen",
        "2 Katkaiset johdot sisältä veitsellä",
        "3 Liität johtosi kahvinkeittimeen",
        "4 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse",
        "5 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin",
        "6 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle",
        "7 Suljet kahvinkeittimen",
        "Siinä",
    };
    // The heading, seven steps and closing word fill rows 13 to 21, directly under the answered
    // question.
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(Row(13 + static_cast<int>(i)), order[i]);
}

TEST_F(HelsinkiScene, TheBuildOrderRefused) {
    struct Case {
        std::int16_t money;
        const char* answer;
        const char* said;
    };
    // 19 mk is one short of the price, so even a k fails; with enough money, an e or an empty line
    // declines. In all three cases the balance is untouched and one key leads back to the city
    // menu.
    for (const Case& c : std::vector<Case>{{19, "k", "Sorry, inte pengarna, inte information"},
                                           {20, "e", "Ei sitten"},
                                           {200, "", "Ei sitten"}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        game.random.Queue({0.1f});
        Go("4");
        device.TypeLine("2");
        device.TypeLine(c.answer);
        device.Type("x");
        Leave();
        EXPECT_EQ(Visit(), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, c.money);
    }
    // The last refusal's line, seen before the key.
    game.random.Queue({0.1f});
    Go("4");
    device.TypeLine("2");
    device.TypeLine("k");
    // Setting this after the input is queued still works, because the scene does not run until
    // Visit.
    game.state.money = 19;
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(13), "Sorry, inte pengarna, inte information");
}

TEST_F(HelsinkiScene, EachPlaceReturnsToTheCityMenu) {
    // Station choice 3, the psycho's choice 3 and the empty street all lead
    // back to the menu; the city is left with 6.
    game.random.Queue({0.5f, 0.1f, 0.7f});
    Go("2");
    device.TypeLine("3");
    // A bare line, not Go: the arrival picture and its key come only once per visit, so going back
    // to the menu needs no key here.
    device.TypeLine("4");
    device.TypeLine("3");
    device.TypeLine("4");
    device.Type("x");
    Leave();
    // Copied before the run, so the check below shows that walking through these places without
    // buying changes no part of the state.
    const GameState before = game.state;
    EXPECT_EQ(Visit(), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(console.Foreground(), 7);
}

}  // namespace
}  // namespace vorka::testing
