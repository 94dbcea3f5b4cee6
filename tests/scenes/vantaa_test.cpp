// Vantaa: the city menu, Myyrmanni, the kiosk, the pet shop, the Red Onion
// and the red-light street.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "city/vantaa.hpp"
#include "core/death.hpp"
#include "core/labels.hpp"
#include "core/saved_games.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

// The block is three bytes in UTF-8, so it is appended as a string; std::string(n, c) repeats only
// a single char.
std::string Blocks(int n) {
    std::string bar;
    for (int i = 0; i < n; ++i) bar += "█";
    return bar;
}

// A menu row inside a frame of this width (27 or 40 columns and the edge).
std::string Inner(std::string utf8, int width) {
    // Counts characters, not bytes: a continuation byte has the top bits 10 and is skipped, so "ä"
    // adds one column.
    int columns = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    // Pads to the right-hand edge: "3 Poistu" is 8 columns, so at width 40 it gets 32 blanks and
    // the edge stands in column 41. The text must not be wider than width, since the difference is
    // turned into an unsigned count.
    return utf8 + std::string(static_cast<std::size_t>(width - columns), ' ') + "█";
}

// The next float after threshold on the way to 1, so a case can tell "greater than" from "at
// least" with no gap between the two draws.
float Above(float threshold) { return std::nextafter(threshold, 1.0f); }

const char* const kBurial = "Kuolit koska sinulta loppuivat elämät. Sinut haudattiin lähimpään ojaan.";

// Runs the whole city from the arrival picture on. A test queues its input with Go, adds keys,
// pauses or Quit behind it and then calls Visit; a further Visit needs a new Go, because the
// picture comes up again each time.
class VantaaScene : public Scene {
protected:
    VantaaScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows; every label, so selling and Pelikaani open too.
        WriteLabelScript(kAllLabels);
        // Tests below let game.deathCountdown run out in the middle of a visit and expect the
        // death screen, so the countdown has to be registered before any of them starts.
        RegisterDeathCountdown(game);
    }

    // Off the bus: the key at the arrival picture, then the answers.
    void Go(const std::vector<const char*>& lines) {
        device.Type(" ");
        for (const char* line : lines) device.TypeLine(line);
    }
    // 130 means that Quit stopped the scene where it waited, -1 that the player took the bus back
    // and 0 that the player died.
    int Visit() { return Run([&] { Vantaa(game); }); }
};

TEST_F(VantaaScene, ArrivalPictureFirst) {
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(1), "[VANTAAIMAGE]");
}

TEST_F(VantaaScene, TheFiveScreens) {
    // way holds the answers that lead from the city menu to the place. frameRows counts the rows
    // between the two edges: with 5, the upper edge is on row 4, the menu from 5 to 9, the lower
    // edge on 10 and the prompt on 11.
    struct Case {
        std::vector<const char*> way;
        const char* description;
        const char* title;
        int frameRows;
        int width;
        const char* menu;
        const char* prompt;
    };
    // Without papers the red-light street turns the player away before its menu is drawn.
    game.state.idPapers = 1;
    for (const Case& c : std::vector<Case>{
             {{}, "[VANTAAINTRO]", "Vantaa", 5, 27, "[VANTAAMENU]", "Mitä tehdään?"},
             {{"1"}, "[MYYRMANNI]", "Myyrmanni", 5, 27, "[MYYRMANNI1]", "Mihin menet?"},
             {{"2"}, "[KIOSKIINTRO]", "R-Kioski", 7, 40, "[RKIOSKI]", "Mitä haluut raggari?"},
             {{"3"}, "[REDLIGHT]", "Punaisten lyhtyjen katu", 3, 40, "[REDLIGHT1]", "Kumman otat?"},
             {{"1", "3"}, "[REDONION]", "Ravintola Red Onion", 5, 40, "[REDONIONMENU]", "Mitä otat?"},
         }) {
        SCOPED_TRACE(c.title);
        Go(c.way);
        device.Quit();  // at the place's prompt
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), c.description);
        EXPECT_EQ(Row(2), c.title);
        EXPECT_EQ(console.CellAt(2, 1).fg, 3);
        EXPECT_EQ(Row(3), " 200.00 mk");
        EXPECT_EQ(Row(4), Blocks(c.width + 1));
        EXPECT_EQ(Row(5), Inner(c.menu, c.width));
        EXPECT_EQ(Row(5 + c.frameRows), Blocks(c.width + 1));
        EXPECT_EQ(Row(6 + c.frameRows), c.prompt);
    }
}

TEST_F(VantaaScene, WhereEachPlaceLeads) {
    // Each case is a route and the description that must be on row 1 at its end. The keys are
    // queued behind all the lines, so a route can wait for single keys only as its last step; the
    // Red Onion needs one even when leaving.
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        const char* keys;  // single keys after the lines
        const char* landsOn;
    };
    game.state.idPapers = 1;
    for (const Case& c : std::vector<Case>{
             {"the pet shop, back inside", {"1", "1", "3"}, "", "[MYYRMANNI]"},
             {"the Red Onion, back inside", {"1", "3", "5"}, " ", "[MYYRMANNI]"},
             {"selling, out on the street", {"1", "2", "11"}, "", "[VANTAAINTRO]"},
             {"Pelikaani, out on the street", {"1", "4", "3"}, "", "[VANTAAINTRO]"},
             {"Myyrmanni's way out", {"1", "5"}, "", "[VANTAAINTRO]"},
             {"no place in Myyrmanni", {"1", "0"}, "", "[VANTAAINTRO]"},
             {"text in Myyrmanni", {"1", "kauppa"}, "", "[VANTAAINTRO]"},
             {"the kiosk's way out", {"2", "7"}, "", "[VANTAAINTRO]"},
             {"nothing at the kiosk", {"2", ""}, "", "[VANTAAINTRO]"},
             {"leaving the red-light street at once", {"3", "3"}, "", "[VANTAAINTRO]"},
             {"the inventory and its two keys", {"4"}, "ab", "[VANTAAINTRO]"},
             {"no place in the city", {"0", "6", "4.5", "myyrmanni"}, "", "[VANTAAINTRO]"},
         }) {
        SCOPED_TRACE(c.what);
        Go(c.lines);
        device.Type(c.keys);
        device.Quit();  // at the next prompt
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), c.landsOn);
        EXPECT_TRUE(device.ScriptDone());
        // None of these routes costs anything, not even stepping into the red-light street and
        // choosing 3. The money carries over from case to case, so it is never topped up in
        // between.
        EXPECT_EQ(game.state.money, 200);
    }
}

TEST_F(VantaaScene, FiveTakesTheBusBack) {
    Go({"5"});
    EXPECT_EQ(Visit(), -1);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(VantaaScene, TheRedLightStreetLetsInAdultsWithMoreThanTheFee) {
    // The papers must be exactly 1: 0, -1 and 2 are refused alike. The money must be above the fee
    // of 40, so 40 is too little and 41 gets in.
    struct Case {
        std::int16_t idPapers;
        std::int16_t money;
        const char* shows;  // row 1 right after the choice
    };
    for (const Case& c : std::vector<Case>{
             {0, 200, "Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)"},
             {-1, 200, "Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)"},
             {2, 200, "Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)"},
             // Refused without a pause: the city menu is back at once.
             {1, 40, "[VANTAAINTRO]"},
             {1, -10, "[VANTAAINTRO]"},
             {1, 41, "[REDLIGHT]"},
         }) {
        SCOPED_TRACE(::testing::Message() << c.idPapers << " papers, " << c.money << " mk");
        game.state.idPapers = c.idPapers;
        game.state.money = c.money;
        Go({"3"});
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), c.shows);
        EXPECT_EQ(game.state.money, c.money);
    }
}

TEST_F(VantaaScene, TheAgeRefusalStaysASecond) {
    // The two pauses bracket the second: after 900 ms the refusal is still up, after 1100 ms the
    // city menu has replaced it.
    struct Case {
        int idleMillis;
        const char* shows;
    };
    for (const Case& c : std::vector<Case>{{900, "Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)"},
                                           {1100, "[VANTAAINTRO]"}}) {
        SCOPED_TRACE(c.idleMillis);
        Go({"3"});
        device.Idle(c.idleMillis);
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(1), c.shows);
    }
}

TEST_F(VantaaScene, EveryAnswerButThreeIsAPaidVisit) {
    // Only 3 leaves. The other answers, even an empty line, text or "3.5", are a visit: 40 mk off
    // the 41 and one condom used, so 2 become 1 and 1 becomes 0. With a condom there is no
    // infection.
    struct Case {
        const char* answer;
        std::int16_t condoms;
        std::int16_t moneyAfter;
        std::int16_t condomsAfter;
        const char* shows;  // under the prompt
    };
    game.state.idPapers = 1;
    for (const Case& c : std::vector<Case>{{"1", 2, 1, 1, "[SEXKORTZU]"},
                                           {"2", 1, 1, 0, "[SEXKORTZU]"},
                                           {"0", 1, 1, 0, "[SEXKORTZU]"},
                                           {"", 1, 1, 0, "[SEXKORTZU]"},
                                           {"kumpi", 1, 1, 0, "[SEXKORTZU]"},
                                           {"3.5", 1, 1, 0, "[SEXKORTZU]"},
                                           {"3", 1, 41, 1, ""}}) {
        SCOPED_TRACE(c.answer);
        game.state.money = 41;
        game.state.condoms = c.condoms;
        Go({"3", c.answer});
        device.Quit();  // at the key wait after the visit, or the city's prompt
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.condoms, c.condomsAfter);
        EXPECT_EQ(game.state.infected, 0);
        EXPECT_FALSE(game.deathCountdown.Running());
        // An empty shows marks the case that left, where the city menu has been drawn over the
        // street. A visit writes on row 10: the 3-row frame ends on row 8 and the prompt is on 9.
        if (*c.shows) {
            EXPECT_EQ(Row(10), c.shows);
        } else {
            EXPECT_EQ(Row(1), "[VANTAAINTRO]");
        }
    }
}

TEST_F(VantaaScene, CondomsTwoTwoThenTheCountdown) {
    game.state.idPapers = 1;
    game.state.condoms = 0;
    // Two packs at the kiosk: still two condoms, not four.
    Go({"2", "6", "6", "7"});
    // Two protected visits, then one without.
    for (const char* answer : {"1", "2", "1"}) {
        // Each round is the city's choice, the answer in the street and the key that ends the
        // visit. The first two use up the two condoms, the third finds none.
        device.TypeLine("3");
        device.TypeLine(answer);
        device.Type(" ");
    }
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    // 60 mk are left: both packs were paid for, though the second added nothing.
    EXPECT_EQ(game.state.money, 200 - 10 - 10 - 3 * 40);
    EXPECT_EQ(game.state.condoms, 0);
    EXPECT_EQ(game.state.infected, 1);
    EXPECT_TRUE(game.deathCountdown.Running());
}

TEST_F(VantaaScene, TheUnprotectedVisitKillsThirtyFiveSecondsLater) {
    game.state.idPapers = 1;
    Go({"3", "1"});
    // 34 s pass without harm; the next 2 make 36, which is past the 35 the count allows.
    device.Idle(34'000);
    device.Type(" ");  // still alive: back to the city menu
    device.Idle(2'000);
    device.TypeLine("1");  // the count ran out while typing: death after Enter
    device.Type(" ");
    EXPECT_EQ(Visit(), 0);
    EXPECT_EQ(Row(1), "Kuolit koska olit saanut AIDSin. Sinut haudattiin lähimpään ojaan.");
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(VantaaScene, TheKioskSellsAtItsPrices) {
    struct Case {
        const char* choice;
        std::int16_t money;
        // A pointer to member, so one loop can set and check whichever field the case names.
        std::int16_t GameState::*field;
        std::int16_t before;
        std::int16_t after;
        std::int16_t moneyAfter;
        const char* line;
    };
    const char* noMoney = "Sulla ei oo rahaa";
    // The exact price is enough here, and 1 mk less buys nothing. Tobacco is set to 1 and the card
    // to -1 whatever they were, and a pack makes the condoms 2 rather than adding 2: 1 and 5 both
    // end at 2. The bag, choice 3, costs 10 and leaves the lives alone.
    for (const Case& c : std::vector<Case>{
             {"1", 40, &GameState::tobacco, -1, 1, 0, "Hän antaa sulle tupakka-askin"},
             {"1", 39, &GameState::tobacco, 0, 0, 39, noMoney},
             {"2", 50, &GameState::card, 1, -1, 0, "Hän antaa sulle kortin"},
             {"2", 49, &GameState::card, 0, 0, 49, noMoney},
             {"3", 10, &GameState::lives, 3, 3, 0, "Hän antaa sulle pussin"},
             {"3", 9, &GameState::lives, 3, 3, 9, noMoney},
             {"4", 9, &GameState::lives, 3, 3, 9, noMoney},
             {"6", 10, &GameState::condoms, 1, 2, 0, "Hän antaa sulle kortzupakan"},
             {"6", 300, &GameState::condoms, 5, 2, 290, "Hän antaa sulle kortzupakan"},
             {"6", 9, &GameState::condoms, 1, 1, 9, noMoney},
             {"5", 100, &GameState::lives, 3, 2, 0, "Hän antaa sulle viinaa"},
             {"5", 99, &GameState::lives, 3, 3, 99, noMoney},
         }) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.choice << ", " << c.money << " mk");
        game.state.money = c.money;
        game.state.*c.field = c.before;
        Go({"2", c.choice});
        device.Quit();  // during the second's pause after the purchase
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(13), std::string("Mitä haluut raggari? ") + c.choice);
        EXPECT_EQ(Row(14), c.line);
        EXPECT_EQ(ColourOf(c.line), 15);
        EXPECT_EQ(game.state.*c.field, c.after);
        EXPECT_EQ(game.state.money, c.moneyAfter);
    }
}

TEST_F(VantaaScene, TheDrinkTakesALife) {
    game.state.money = 100;
    Go({"2", "5"});
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(15), "Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!");
    EXPECT_EQ(Row(16), "Hoipertelet ulos ja kaadut katuun.(-1 elämä)");
    EXPECT_EQ(ColourOf("Hoipertelet"), 15);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_EQ(game.state.lives, 2);
}

TEST_F(VantaaScene, TheDrinkWithTheLastLifeIsTheEnd) {
    game.state.money = 100;
    game.state.lives = 1;
    Go({"2", "5"});
    device.Type(" ");  // the burial screen's key
    EXPECT_EQ(Visit(), 0);
    EXPECT_EQ(Row(1), kBurial);
    EXPECT_EQ(game.state.lives, 0);
}

TEST_F(VantaaScene, TheKioskSellsAgainAndAgainThenSaysNo) {
    Go({"2", "1", "1", "2", "2", "0"});
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    // 180 mk go and 20 stay. The second purchase of each is charged in full, though tobacco stays
    // 1 and the card -1.
    EXPECT_EQ(game.state.money, 200 - 40 - 40 - 50 - 50);
    EXPECT_EQ(game.state.tobacco, 1);
    EXPECT_EQ(game.state.card, -1);
    EXPECT_EQ(Row(1), "[VANTAAINTRO]");
}

TEST_F(VantaaScene, TheKioskWaitsASecondAfterEachChoice) {
    // The pause follows a refused purchase too. After it the kiosk is drawn anew, which leaves row
    // 14 empty.
    struct Case {
        int idleMillis;
        const char* row14;
    };
    for (const Case& c : std::vector<Case>{{900, "Sulla ei oo rahaa"}, {1100, ""}}) {
        SCOPED_TRACE(c.idleMillis);
        game.state.money = 0;
        Go({"2", "5"});
        device.Idle(c.idleMillis);
        device.Quit();
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(14), c.row14);
    }
}

TEST_F(VantaaScene, TheComicIsReadFirstAndPaidAfter) {
    game.state.money = 10;
    Go({"2", "4"});
    device.Idle(3'000);
    device.Quit();  // in the comic's first pause
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(1), "veijari Viljo Vilperin uusi seikkailu on");
    EXPECT_EQ(ColourOf("Lahjoja Viljolle"), 15);
    // The 10 mk are still there, because the visit was stopped in the strip, before the payment.
    EXPECT_EQ(game.state.money, 10);
}

TEST_F(VantaaScene, EachComicBoughtRunsTheStripAgain) {
    game.state.money = 200;
    Go({"2", "4"});
    device.Idle(40'000);  // the whole strip and the kiosk's pause
    device.TypeLine("4");
    device.Idle(3'000);
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(1), "veijari Viljo Vilperin uusi seikkailu on");
    // 200 less one comic: the first has been paid for, the second is still being read.
    EXPECT_EQ(game.state.money, 190);
}

TEST_F(VantaaScene, ThePetShopScreen) {
    Go({"1", "1"});
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    // Compared as plain text, not as a label in brackets: the pet shop's description and menu do
    // not come from the label script.
    EXPECT_EQ(Row(1), "Näet hyvinhoidettuja eläimiä ja ikkunassa EVR-logon.");
    EXPECT_EQ(console.CellAt(1, 1).fg, 15);
    EXPECT_EQ(Row(2), "Lemmikkieläinkauppa Faunatar");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    EXPECT_EQ(Row(4), Blocks(41));
    EXPECT_EQ(Row(5), Inner("1 Osta lelu               40 mk", 40));
    EXPECT_EQ(Row(6), Inner("2 Vapauta eläimet(19% tod.näk.)", 40));
    EXPECT_EQ(Row(7), Inner("3 Poistu", 40));
    EXPECT_EQ(Row(8), Blocks(41));
    EXPECT_EQ(Row(9), "Mitä teet?");
}

TEST_F(VantaaScene, TheToyRat) {
    struct Case {
        std::int16_t money;
        std::int16_t toyRat;
        const char* line;
        std::int16_t moneyAfter;
        std::int16_t toyRatAfter;
    };
    // 40 mk buy the rat and leave 0. Owning one already is refused without a charge, and money
    // below zero gets the same answer as 39.
    for (const Case& c : std::vector<Case>{{40, 0, "Saat rotan", 0, 1},
                                           {100, 1, "Sinulla on jo rotta!", 100, 1},
                                           {39, 0, "Sinulla ei ole tarpeeksi rahaa!", 39, 0},
                                           {-3, 0, "Sinulla ei ole tarpeeksi rahaa!", -3, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.money << " mk, rat " << c.toyRat);
        game.state.money = c.money;
        game.state.toyRat = c.toyRat;
        Go({"1", "1", "1"});
        device.Quit();  // at the key wait
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(10), c.line);
        EXPECT_EQ(ColourOf(c.line), 15);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.toyRat, c.toyRatAfter);
    }
}

TEST_F(VantaaScene, FreeingTheAnimalsWorksOnlyAboveNinetyFive) {
    struct Case {
        float draw;
        bool freed;
    };
    // 0.95f itself still fails and the next float succeeds, so the draw must be greater than the
    // limit. 0.99999994f is the largest float below 1.
    for (const Case& c : std::vector<Case>{{0.0f, false},
                                           {0.5f, false},
                                           {0.95f, false},
                                           {Above(0.95f), true},
                                           {0.9500001f, true},
                                           {0.99999994f, true}}) {
        SCOPED_TRACE(c.draw);
        game.state.money = 200;
        game.state.lives = 3;
        game.random.Queue({c.draw});
        Go({"1", "1", "2"});
        device.Quit();  // at the key wait
        EXPECT_EQ(Visit(), 130);
        // An empty queue shows that the scene took the queued draw, so the outcome below comes
        // from it.
        EXPECT_EQ(game.random.Queued(), 0u);
        if (c.freed) {
            EXPECT_EQ(Row(10), "Onnistut ja vapautat eläimet!");
            EXPECT_EQ(Row(11), "Saat kassasta 30mk");
            EXPECT_EQ(game.state.money, 230);
            EXPECT_EQ(game.state.lives, 3);
        } else {
            EXPECT_EQ(Row(10), "Kauppias nappaa sinut ja boa kuristaa sinusta 1 elämän ulos!");
            EXPECT_EQ(Row(11), "");
            EXPECT_EQ(game.state.money, 200);
            EXPECT_EQ(game.state.lives, 2);
        }
    }
}

TEST_F(VantaaScene, TheBoaTakesTheLastLife) {
    game.state.lives = 1;
    game.random.Queue({0.1f});
    Go({"1", "1", "2"});
    device.Type(" ");
    EXPECT_EQ(Visit(), 0);
    EXPECT_EQ(Row(1), kBurial);
}

TEST_F(VantaaScene, TheRedOnionChargesWithoutAsking) {
    struct Case {
        const char* choice;
        bool soupEaten;
        std::int16_t moneyAfter;
        std::int16_t livesAfter;
        const char* line;
    };
    // No dish is refused for want of money: from 0 the account goes to -20, -85, -69 and -2. The
    // soup adds a life only while soupEaten is false but costs 20 either way. Leaving and unknown
    // answers cost nothing.
    for (const Case& c : std::vector<Case>{
             {"1", false, -20, 4, "Syöt keittoa ja tunnet olosi paremmaksi.(+1 elämä)"},
             {"1", true, -20, 3, "Syöt keittoa, mutta et tunne oloasi paremmaksi"},
             {"2", false, -85, 3, "Liha oli sitkeää ja pahanmakuista."},
             {"3", false, -69, 3, "Pippuri polttaa suutasi ja juot 3 lasillista vettä. 3mk/lasi"},
             {"4", false, -2, 2, "Kaadut maahan syötyäsi ja ruumiistasi mätänee 1 elämä..."},
             {"5", false, 0, 3, ""},
             {"0", false, 0, 3, ""},
             {"1.5", false, 0, 3, ""},
             {"keitto", false, 0, 3, ""},
         }) {
        SCOPED_TRACE(c.choice);
        game.state.money = 0;
        game.state.lives = 3;
        game.soupEaten = c.soupEaten;
        Go({"1", "3", c.choice});
        device.Quit();  // at the key wait after every choice
        EXPECT_EQ(Visit(), 130);
        EXPECT_EQ(Row(11), std::string("Mitä otat? ") + c.choice);
        EXPECT_EQ(Row(12), c.line);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.lives, c.livesAfter);
        EXPECT_EQ(game.soupEaten, c.soupEaten || std::string(c.choice) == "1");
    }
}

TEST_F(VantaaScene, TheSoupHelpsOncePerRunEvenAfterALoad) {
    device.Type(" ");  // the save's confirmation
    EXPECT_EQ(Run([&] { SaveGame(game); }), -1);

    Go({"1", "3", "1"});
    device.Type(" ");
    // The key after the soup leads back into Myyrmanni; the first 5 leaves it and the second takes
    // the bus.
    device.TypeLine("5");
    device.TypeLine("5");
    EXPECT_EQ(Visit(), -1);
    EXPECT_EQ(game.state.lives, 4);
    EXPECT_EQ(game.state.money, 180);

    device.Type(" ");  // the load's confirmation
    EXPECT_EQ(Run([&] { LoadGame(game, "Testaaja"); }), -1);
    // The load has put back the lives and the 20 mk, but the soup's flag is not part of the state
    // it restores; the next bowl therefore costs 20 again and gives no life.
    ASSERT_EQ(game.state.lives, 3);
    ASSERT_EQ(game.state.money, 200);

    Go({"1", "3", "1"});
    device.Quit();
    EXPECT_EQ(Visit(), 130);
    EXPECT_EQ(Row(12), "Syöt keittoa, mutta et tunne oloasi paremmaksi");
    EXPECT_EQ(game.state.lives, 3);
    EXPECT_EQ(game.state.money, 180);
}

TEST_F(VantaaScene, TheDishOfTheDayTakesTheLastLife) {
    game.state.lives = 1;
    Go({"1", "3", "4"});
    device.Type(" ");
    EXPECT_EQ(Visit(), 0);
    EXPECT_EQ(Row(1), kBurial);
    // The 2 mk for the dish are charged even though it kills.
    EXPECT_EQ(game.state.money, 198);
}

}  // namespace
}  // namespace vorka::testing
