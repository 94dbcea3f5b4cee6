// The gang: the boss's prices and refusals, the powder, the ways out.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/gang.hpp"

namespace vorka::testing {
namespace {

// With one-line labels the rows are fixed: description on 1, name on 2, money on 3, the frame's
// top bar on 4, four menu rows on 5 to 8, the bottom bar on 9 and the prompt on 10.
class GangScene : public Scene {
protected:
    GangScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Vorkakuvaus, &label::Vorkamenu});
    }

    // The information menu with one offer, its key, and out through 4.
    void Offer(const char* offer) {
        // This script fits only a state in which the information menu opens. With money alone that
        // takes at least 49; with less, the offer line would not reach the menu. The single key
        // answers the wait after the boss's reply, and the 4 is then read by the gang's own
        // prompt.
        device.TypeLine("2");
        device.TypeLine(offer);
        device.Type("x");
        device.TypeLine("4");
    }
};

TEST_F(GangScene, ScreenIsTheRoomPatternAndFourLeavesAtOnce) {
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { Gang(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "[VORKAKUVAUS]");
    EXPECT_EQ(Row(2), "VORKA-jengi");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    EXPECT_EQ(Row(5), "[VORKAMENU]                █");
    EXPECT_EQ(console.CellAt(4, 1).fg, 2);
    EXPECT_EQ(Row(10), "Mitä haluut? 4");
}

TEST_F(GangScene, PasswordWaitsForAKeyAndTheScreenComesBack) {
    device.TypeLine("1");
    // Quit stops the run at the key wait with 130, while the reply is still on screen. The tests
    // that check what the boss says end this way, because the next key would bring the gang screen
    // back over it.
    device.Quit();
    EXPECT_EQ(Run([&] { Gang(game); }), 130);
    EXPECT_EQ(Row(11), "Koulun koneen salasana on ZH7163");
    EXPECT_EQ(ColourOf("Koulun koneen salasana on ZH7163"), 15);

    device.TypeLine("1");
    device.Type("x");
    device.TypeLine("7");  // no such choice: the screen again, no key
    device.TypeLine("abc");
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { Gang(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    // The prompt is on row 10 again after three rounds, so each round starts on a fresh screen
    // instead of scrolling down.
    EXPECT_EQ(Row(10), "Mitä haluut? 4");
}

TEST_F(GangScene, InformationMenuOpensAboveFortyEightMarkkaOrForGoods) {
    struct Case {
        std::int16_t money, tobacco, heroin;
        bool opens;
    };
    // Money opens the menu from 49 up, and one unit of tobacco or heroin opens it whatever the
    // money, even at -10. A value of -1 does not count as goods, so 48 with tobacco -1 is still
    // refused.
    for (const Case& c : std::vector<Case>{{48, 0, 0, false},
                                           {49, 0, 0, true},
                                           {50, 0, 0, true},
                                           {-10, 1, 0, true},
                                           {0, 0, 1, true},
                                           {48, -1, 0, false},
                                           {0, 0, -1, false}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        game.state.tobacco = c.tobacco;
        game.state.heroin = c.heroin;
        // Neither the refusal nor an unknown offer may change anything, so the whole state is
        // compared and not just the money.
        const GameState before = game.state;
        device.TypeLine("2");
        // The offer prompt is still on screen when Quit comes, so an unknown offer also stops at a
        // wait before the gang screen returns.
        if (c.opens) device.TypeLine("5");  // offers nothing the boss knows
        device.Quit();
        EXPECT_EQ(Run([&] { Gang(game); }), 130);
        EXPECT_EQ(ScreenHas("Ei sull oo mitään annettavaakaan..."), !c.opens);
        EXPECT_EQ(ScreenHas("Mitä annat tiedosta? "), c.opens);
        EXPECT_EQ(game.state, before);
        if (c.opens) {
            const int first = RowOf("1 Huumetta");
            ASSERT_GT(first, 0);
            EXPECT_EQ(Row(first + 1), "2 Tupakkaa");
            EXPECT_EQ(Row(first + 2), "3 50 markkaa");
            EXPECT_EQ(Row(first + 3), "4 EN MITÄÄN!");
            EXPECT_EQ(Row(first + 4), "Mitä annat tiedosta? 5");
        }
    }
}

TEST_F(GangScene, FiftyMarkkaGiftNeedsMoreThanFifty) {
    struct Case {
        std::int16_t money, after;
    };
    // The limit is strict: 50 buys nothing and stays 50, while 51 leaves 1. Both 49 and 50 are
    // enough to open the menu but not to pay, so they reach the refusal inside it.
    for (const Case& c : std::vector<Case>{{49, 49}, {50, 50}, {51, 1}, {300, 250}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        Offer("3");
        EXPECT_EQ(Run([&] { Gang(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.money, c.after);
    }
    // The loop above leaves through the gang screen, which wipes the replies. These two runs stop
    // at the key wait so that the refusal at 50 and the thanks at 51 can be read.
    game.state.money = 50;
    device.TypeLine("2");
    device.TypeLine("3");
    device.Quit();
    EXPECT_EQ(Run([&] { Gang(game); }), 130);
    EXPECT_TRUE(ScreenHas("Eihän sulla oo edes rahaa!"));

    game.state.money = 51;
    device.TypeLine("2");
    device.TypeLine("3");
    device.Quit();
    EXPECT_EQ(Run([&] { Gang(game); }), 130);
    const int thanks = RowOf("Annat jengin pomolle rahaa ja tämä");
    ASSERT_GT(thanks, 0);
    EXPECT_EQ(Row(thanks + 1), "sanoo että kiitos rahoista!");
}

TEST_F(GangScene, TobaccoBuysTheCombinationOnceAndTheWrongBrandIsRefused) {
    struct Case {
        std::int16_t tobacco, after;
        std::vector<std::string> says;  // the rows under the offer
    };
    // Tobacco of 2 also ends at 0, so a gift takes the whole stock and not one unit. The wrong
    // brand, -1, is refused and kept. The refusals take one row, so the row below them must be
    // empty.
    const std::vector<Case> cases = {
        {1, 0, {"Annat jengin pomolle tupakkaa ja tämä", "sanoo että se on 7402"}},
        {2, 0, {"Annat jengin pomolle tupakkaa ja tämä", "sanoo että se on 7402"}},
        {0, 0, {"No hanki tupakkaa, senkin juntti!", ""}},
        {-1, -1, {"Väärää merkkiä, taukki!", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tobacco);
        game.state.tobacco = c.tobacco;
        device.TypeLine("2");
        device.TypeLine("2");
        device.Quit();
        EXPECT_EQ(Run([&] { Gang(game); }), 130);
        EXPECT_EQ(game.state.tobacco, c.after);
        // The fresh game's 200 opens the menu even without good tobacco, and must come through
        // untouched.
        EXPECT_EQ(game.state.money, 200);
        const int offer = RowOf("Mitä annat tiedosta? 2");
        ASSERT_GT(offer, 0);
        EXPECT_EQ(Row(offer + 1), c.says[0]);
        EXPECT_EQ(Row(offer + 2), c.says[1]);
    }
}

TEST_F(GangScene, HeroinTellsTheCodeEveryTimeAndStaysWithThePlayer) {
    game.state.heroin = 1;
    device.TypeLine("2");
    device.TypeLine("1");
    // This key brings the gang screen back, so the second round asks the boss again in the same
    // run. The heroin must still be there for it to work.
    device.Type("x");
    device.TypeLine("2");
    device.TypeLine("1");
    device.Quit();
    EXPECT_EQ(Run([&] { Gang(game); }), 130);
    const int first = RowOf("Annat jengin pomolle hepoa ja tämä sekoaa");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Row(first + 1), "ja sanoo että se on #8*3");
    EXPECT_EQ(game.state.heroin, 1);

    game.state.heroin = 0;
    // Without heroin the menu needs money to open. At 100 the refusal comes from the offer itself
    // and not from the check in front of the menu.
    game.state.money = 100;
    device.TypeLine("2");
    device.TypeLine("1");
    device.Quit();
    EXPECT_EQ(Run([&] { Gang(game); }), 130);
    EXPECT_TRUE(ScreenHas("No hanki sitä!"));
}

TEST_F(GangScene, EnMitaanLeavesTheGangAfterOneKey) {
    device.TypeLine("2");
    device.TypeLine("4");
    // No 4 follows, because this offer ends the visit by itself. If the gang screen came back
    // instead, its prompt would find no line to read.
    device.Type("x");
    EXPECT_EQ(Run([&] { Gang(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_TRUE(ScreenHas("No painu sitten HELVETTIIN!"));
}

TEST_F(GangScene, PowderCostsThreeHundredAndReplacesAnyPowder) {
    struct Case {
        std::int16_t money, powder;
        const char* answer;
        std::int16_t moneyAfter, powderAfter;
        const char* says;  // nullptr: nothing said
    };
    // Exactly 300 is enough here, unlike the 50 markka gift, which needs more than its price. A
    // purchase sets the powder to -1 even when it was 1. Just "k" or "K" accepts: "kyllä", "e" and
    // an empty answer all decline, and money and powder stay as they were.
    const std::vector<Case> cases = {
        {300, 1, "k", 0, -1, nullptr},   {301, 0, "K", 1, -1, nullptr},
        {299, 0, "k", 299, 0, "Hanki rahat, nilkki!"},
        {500, 1, "kyllä", 500, 1, "Luuseri!"}, {500, 0, "e", 500, 0, "Luuseri!"},
        {500, 0, "", 500, 0, "Luuseri!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.money));
        game.state.money = c.money;
        game.state.gunpowder = c.powder;
        device.TypeLine("3");
        device.TypeLine(Keys(c.answer));
        device.Quit();
        EXPECT_EQ(Run([&] { Gang(game); }), 130);
        EXPECT_EQ(game.state.money, c.moneyAfter);
        EXPECT_EQ(game.state.gunpowder, c.powderAfter);
        const int offer = RowOf("Tässä ois kilo ruutia, hinta 300mk");
        ASSERT_GT(offer, 0);
        EXPECT_EQ(Row(offer + 1), Answered("Haluutko<k/e>? ", c.answer));
        // A purchase prints nothing, so the row under the question must stay empty.
        EXPECT_EQ(Row(offer + 2), c.says ? c.says : "");
    }
    // Each answer waits for one key and the gang comes back.
    device.TypeLine("3");
    device.TypeLine("e");
    device.Type("x");
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { Gang(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
}

// Derives from Scene directly, so the bracketed labels of GangScene are not written.
class GangWithData : public Scene {};

TEST_F(GangWithData, GangScreenFitsWithTheRealTexts) {
    device.TypeLine("4");
    EXPECT_EQ(Run([&] { Gang(game); }), -1);
    // The real description can take several rows, so the title is found from the money line below
    // it. A result of 0 or less would mean that the title is no longer on screen.
    const int title = RowOf(" 200.00 mk") - 1;
    ASSERT_GT(title, 0);
    EXPECT_EQ(Row(title), "VORKA-jengi");
    // Counted from the title: money at +1, top bar at +2, four menu rows at +3 to +6, bottom bar
    // at +7, prompt at +8.
    EXPECT_EQ(Row(title + 8), "Mitä haluut? 4");
}

}  // namespace
}  // namespace vorka::testing
