#include "shop/shop.hpp"

#include <cmath>
#include <cstdint>

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/screen_helpers.hpp"
#include "shop/comic_strip.hpp"
#include "shop/picture_viewer.hpp"
#include "shop/quiz.hpp"

namespace vorka {

namespace {

constexpr int kPowderPrice = 30;
constexpr int kTobaccoPrice = 22;
constexpr int kComicPrice = 10;
constexpr int kTicketsPrice = 50;
constexpr int kTicketsBought = 10;
constexpr int kCardsPrice = 20;
// The two prices with pennies are compared as the single-precision numbers
// they always were, and the change is rounded to whole markka: 9 and 100 mk
// buy them, 8 and 99 mk do not, and they cost 9 and 100.
constexpr float kCandyPrice = 8.9f;
constexpr float kLiquorPrice = 99.9f;

// The rest of the money after a price with pennies, to the nearest markka.
std::int16_t AfterPaying(std::int16_t money, float price) {
    return static_cast<std::int16_t>(std::lround(static_cast<float>(money) - price));
}

// Tests the money first; writes the refusal when it is short.
bool CanPay(Game& game, float price) {
    if (static_cast<float>(game.state.money) >= price) return true;
    game.console.WriteLine("Sulla ei oo tarpeeksi rahaa!"_cp);
    return false;
}

void BuyCandy(Game& game) {
    Console& console = game.console;
    console.WriteLine("Saat karkit"_cp);
    console.WriteLine();
    console.SetColour(15);
    console.WriteLine("Maistat karkkeja ja yhtäkkiä kaadut"_cp);
    console.WriteLine("ja ruumisi kuolee kerran!"_cp);
    console.SetColour(7);
    // The life goes first: the last one ends the game with the money unspent.
    LoseLife(game);
    game.state.money = AfterPaying(game.state.money, kCandyPrice);
}

void BuyLiquor(Game& game) {
    Console& console = game.console;
    console.WriteLine("Saat viinas!"_cp);
    console.WriteLine();
    console.SetColour(15);
    console.WriteLine("Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!"_cp);
    console.WriteLine("Hoipertelet ulos ja kaadut katuun.(-1 elämä)"_cp);
    // Still in bright white: a burial here is written in it.
    LoseLife(game);
    game.state.money = AfterPaying(game.state.money, kLiquorPrice);
    console.SetColour(7);
}

void Act(Game& game, float choice) {
    Console& console = game.console;
    GameState& state = game.state;
    if (choice == 1) {
        if (!CanPay(game, kPowderPrice)) return;
        console.WriteLine("Saat kilon ruutia"_cp);
        state.gunpowder = -1;  // the wrong powder, in place of any right one
        Add(state.money, -kPowderPrice);
    } else if (choice == 2) {
        if (!CanPay(game, kTobaccoPrice)) return;
        console.WriteLine("Saat askin tupakkaa"_cp);
        state.tobacco = -1;  // not the brand the gang boss smokes
        Add(state.money, -kTobaccoPrice);
    } else if (choice == 3) {
        if (!CanPay(game, kComicPrice)) return;
        console.WriteLine("Saat sarjiksen"_cp);
        ComicStrip(game);
        Add(state.money, -kComicPrice);
    } else if (choice == 4) {
        if (!CanPay(game, kCandyPrice)) return;
        BuyCandy(game);
    } else if (choice == 5) {
        if (!CanPay(game, kTicketsPrice)) return;
        console.WriteLine("Saat lippusi"_cp);
        Add(state.busTickets, kTicketsBought);
        Add(state.money, -kTicketsPrice);
    } else if (choice == 6) {
        if (!CanPay(game, kCardsPrice)) return;
        console.WriteLine("Saat pelikortit"_cp);
        state.card = -1;  // a deck of cards, not the lock card
        Add(state.money, -kCardsPrice);
    } else if (choice == 7) {
        if (!CanPay(game, kLiquorPrice)) return;
        BuyLiquor(game);
    } else if (choice == 8) {
        PictureFileViewer(game);
    } else if (choice == 9) {
        Quiz(game);
    }
}

}  // namespace

void Shop(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        console.SetColour(3);
        console.WriteLine("Masan ostosparatiisi"_cp);
        WriteMoney(console, game.state.money);
        FramedMenu(console, label::Shop);
        console.WriteLine();
        const float choice = console.ReadSingle("Mitä haluut"_cp, true);
        console.SetColour(15);
        if (choice == 10) return;
        Act(game, choice);
        console.SetColour(7);
        // Whatever the counter said stays until a key; the free corners at the
        // back and the numbers that are no goods come straight back.
        if (choice > 0 && choice < 8) console.WaitKey();
    }
}

}  // namespace vorka
