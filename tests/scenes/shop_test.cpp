// The school shop: the prices as the counter charges them, the traps, the
// lives the candy and the liquor take, and which choices wait for a key.
#include "shop/shop.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

std::string Blocks(int n) {
    std::string bar;
    for (int i = 0; i < n; ++i) bar += "█";
    return bar;
}

class ShopScene : public Scene {
protected:
    ShopScene() {
        // The menu as its own label in brackets and as many lines as the
        // frame has rows, so the tests see where it was drawn.
        std::ofstream out(folder / "MAIN.DAT", std::ios::binary | std::ios::trunc);
        out << "@LBL:SHOP\r\n[SHOP]\r\n";
        for (int i = 1; i < label::Shop.frameRows; ++i) out << "|\r\n";
        out << "@EOF\r\n@LBL:PULTSARIMENU\r\n[PULTSARIMENU]\r\n|\r\n@EOF\r\n";
    }

    // One enciphered line file in the scene's folder.
    void WriteEnciphered(const char* name, const std::vector<std::string>& lines) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        for (std::string line : lines) {
            TextCipher(line, 1);
            out << line << "\r\n";
        }
    }
};

TEST_F(ShopScene, TheScreenIsTitleMoneyAndTheWideFrameWithTheGoods) {
    game.state.money = 123;
    device.TypeLine("10");
    EXPECT_EQ(Run([&] { Shop(game); }), -1);
    EXPECT_EQ(Row(1), "Masan ostosparatiisi");
    EXPECT_EQ(console.CellAt(1, 1).fg, 3);
    EXPECT_EQ(Row(2), " 123.00 mk");
    EXPECT_EQ(console.CellAt(2, 2).fg, 3);
    EXPECT_EQ(Row(3), Blocks(41));
    EXPECT_EQ(console.CellAt(3, 1).fg, 2);
    EXPECT_EQ(Row(4), "[SHOP]" + std::string(34, ' ') + "█");
    EXPECT_EQ(Row(13), "|" + std::string(39, ' ') + "█");
    EXPECT_EQ(Row(14), Blocks(41));
    EXPECT_EQ(Row(15), "Mitä haluut? 10");
    EXPECT_TRUE(device.ScriptDone());
}

struct Purchase {
    const char* typed;
    std::int16_t money;
    std::int16_t GameState::*field;  // the goods this choice changes, if any
    std::int16_t fieldBefore;
    std::int16_t fieldAfter;
    std::int16_t moneyAfter;
    std::int16_t livesAfter;
    std::vector<std::string> lines;  // from the row under the prompt on
};

const std::string kShort = "Sulla ei oo tarpeeksi rahaa!";
const std::vector<std::string> kCandy = {"Saat karkit", "", "Maistat karkkeja ja yhtäkkiä kaadut",
                                         "ja ruumisi kuolee kerran!"};
const std::vector<std::string> kLiquor = {"Saat viinas!", "",
                                          "Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!",
                                          "Hoipertelet ulos ja kaadut katuun.(-1 elämä)"};

const std::vector<Purchase> kPurchases = {
    // The traps replace the right kind the player held.
    {"1", 200, &GameState::gunpowder, 1, -1, 170, 3, {"Saat kilon ruutia"}},
    {"2", 200, &GameState::tobacco, 1, -1, 178, 3, {"Saat askin tupakkaa"}},
    {"6", 200, &GameState::card, 1, -1, 180, 3, {"Saat pelikortit"}},
    {"5", 200, &GameState::busTickets, 1, 11, 150, 3, {"Saat lippusi"}},
    {"1", 30, &GameState::gunpowder, 0, -1, 0, 3, {"Saat kilon ruutia"}},
    {"2", 22, &GameState::tobacco, 0, -1, 0, 3, {"Saat askin tupakkaa"}},
    {"5", 50, &GameState::busTickets, 0, 10, 0, 3, {"Saat lippusi"}},
    {"6", 20, &GameState::card, 0, -1, 0, 3, {"Saat pelikortit"}},
    {"1.0", 200, &GameState::gunpowder, 0, -1, 170, 3, {"Saat kilon ruutia"}},
    // 8.9 and 99.9 in single precision: 9 and 100 mk buy, and cost whole markka.
    {"4", 9, nullptr, 0, 0, 0, 2, kCandy},
    {"4", 200, nullptr, 0, 0, 191, 2, kCandy},
    {"7", 100, nullptr, 0, 0, 0, 2, kLiquor},
    {"7", 250, nullptr, 0, 0, 150, 2, kLiquor},
    // Too little money changes nothing.
    {"4", 8, nullptr, 0, 0, 8, 3, {kShort}},
    {"7", 99, nullptr, 0, 0, 99, 3, {kShort}},
    {"1", 29, &GameState::gunpowder, 1, 1, 29, 3, {kShort}},
    {"2", 21, &GameState::tobacco, 1, 1, 21, 3, {kShort}},
    {"3", 9, nullptr, 0, 0, 9, 3, {kShort}},
    {"5", 49, &GameState::busTickets, 1, 1, 49, 3, {kShort}},
    {"6", 19, &GameState::card, 1, 1, 19, 3, {kShort}},
    {"1", -5, &GameState::gunpowder, 1, 1, -5, 3, {kShort}},
};

void Prepare(GameState& state, const Purchase& p) {
    state.money = p.money;
    state.lives = 3;
    if (p.field) state.*(p.field) = p.fieldBefore;
}

// What the counter says, and the key it waits for before the shop again.
TEST_F(ShopScene, EveryPurchaseAsTheCounterCharges) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(std::string(p.typed) + " with " + std::to_string(p.money) + " mk");
        Prepare(game.state, p);
        GameState expected = game.state;
        expected.money = p.moneyAfter;
        expected.lives = p.livesAfter;
        if (p.field) expected.*(p.field) = p.fieldAfter;

        // Stopped at the wait: the screen as the player reads it.
        device.TypeLine(p.typed);
        device.Quit();
        EXPECT_EQ(Run([&] { Shop(game); }), 130);
        EXPECT_EQ(game.state, expected);
        EXPECT_EQ(Row(15), std::string("Mitä haluut? ") + p.typed);
        for (std::size_t i = 0; i < p.lines.size(); ++i) {
            EXPECT_EQ(Row(16 + static_cast<int>(i)), p.lines[i]);
            if (!p.lines[i].empty()) {
                EXPECT_EQ(console.CellAt(16 + static_cast<int>(i), 1).fg, 15);
            }
        }
        EXPECT_EQ(console.Foreground(), 7);

        // Played on: one key, and the shop is back with the new money. Had the
        // counter not waited, the key would have gone into the next answer.
        Prepare(game.state, p);
        device.TypeLine(p.typed);
        device.Type("x");
        device.TypeLine("10");
        EXPECT_EQ(Run([&] { Shop(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state, expected);
    }
}

TEST_F(ShopScene, TheLastLifeEndsTheGameBeforeTheMoneyIsTaken) {
    struct Case {
        const char* typed;
        std::int16_t money;
        int burialColour;  // the candy's lines end in light grey, the liquor's do not
    };
    for (const Case& c : {Case{"4", 9, 7}, Case{"7", 100, 15}}) {
        SCOPED_TRACE(c.typed);
        game.state.money = c.money;
        game.state.lives = 1;
        device.TypeLine(c.typed);
        device.Type("x");
        EXPECT_EQ(Run([&] { Shop(game); }), 0);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.lives, 0);
        EXPECT_EQ(game.state.money, c.money);
        EXPECT_EQ(Row(1), "Kuolit koska sinulta loppuivat elämät. Sinut haudattiin lähimpään ojaan.");
        EXPECT_EQ(console.CellAt(1, 1).fg, c.burialColour);
    }
}

TEST_F(ShopScene, TwoBundlesOfTicketsAreTwenty) {
    game.state.busTickets = 1;
    for (int i = 0; i < 2; ++i) {
        device.TypeLine("5");
        device.Type("x");
    }
    device.TypeLine("10");
    EXPECT_EQ(Run([&] { Shop(game); }), -1);
    EXPECT_EQ(game.state.busTickets, 21);
    EXPECT_EQ(game.state.money, 100);
    EXPECT_EQ(Row(2), " 100.00 mk");
}

// The comic plays before the price is taken: a player who quits during the
// strip has paid nothing; one who watches it to the end pays 10 mk and reads
// its last words until a key.
TEST_F(ShopScene, TheComicIsShownThenPaidFor) {
    device.TypeLine("3");
    device.Quit();
    EXPECT_EQ(Run([&] { Shop(game); }), 130);
    EXPECT_TRUE(ScreenHas("Lahjoja Viljolle"));
    EXPECT_EQ(game.state.money, 200);

    device.TypeLine("3");
    device.Idle(60'000);  // longer than the whole strip
    device.Quit();
    EXPECT_EQ(Run([&] { Shop(game); }), 130);
    EXPECT_TRUE(ScreenHas("The end of Viljo Vilperi"));
    EXPECT_EQ(game.state.money, 190);
}

// The free corners and the numbers that are no goods: which of them make the
// shop wait for a key before it draws itself again.
TEST_F(ShopScene, OnlyTheGoodsNumbersWaitForAKey) {
    WriteEnciphered("VSTRA-1.DAT", {"@1", "kuva", "@S", "@2", "@S", "@3", "@S", "@4", "@S", "@5", "@S", "@6", "@S"});
    WriteEnciphered("VSTRA-1.TAB", {"@1", "Kysymys?", "@V:oikein", "@S", "@2", "@S", "@3", "@S", "@4", "@S"});
    struct Case {
        const char* typed;
        std::vector<const char*> between;  // the keys and lines of what the choice opens
        bool shopWaits;
    };
    const std::vector<Case> cases = {
        {"2.5", {}, true},
        {"7.5", {}, true},
        {"0.5", {}, true},
        {"0", {}, false},
        {"", {}, false},
        {"-1", {}, false},
        {"11", {}, false},
        {"10.5", {}, false},
        {"8", {"x"}, false},                 // the picture's own key
        {"9", {"väärin\r", "x"}, false},     // a wrong answer and the informant's sorry
        {"9", {"oikein\r", "3\r"}, false},  // the informant's menu left at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (!c.between.empty()) game.random.Queue({0.0f});  // picture 1, question 1
        const GameState before = game.state;
        device.TypeLine(c.typed);
        for (const char* keys : c.between) device.Type(*Utf8ToCp437(keys));
        if (c.shopWaits) device.Type("x");
        device.TypeLine("10");
        EXPECT_EQ(Run([&] { Shop(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state, before);
        EXPECT_EQ(Row(1), "Masan ostosparatiisi");
        EXPECT_EQ(game.random.Queued(), 0u);
    }
}

TEST_F(ShopScene, TextIsNoNumberAndIsAskedAgain) {
    device.TypeLine("viisi");
    device.TypeLine("10");
    EXPECT_EQ(Run([&] { Shop(game); }), -1);
    EXPECT_EQ(Row(16), "Redo from start");
    EXPECT_EQ(Row(17), "Mitä haluut? 10");
    EXPECT_TRUE(device.ScriptDone());
}

}  // namespace
}  // namespace vorka::testing
