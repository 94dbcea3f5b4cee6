#include "shop/shop.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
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

// The rest of the money after a price, to the nearest markka: only the two
// with pennies round, since the money was at least the price.
std::int16_t AfterPaying(std::int16_t money, float price) {
    return static_cast<std::int16_t>(std::lround(static_cast<float>(money) - price));
}

// Tests the money first; writes the refusal when it is short.
bool CanPay(Game& game, float price) {
    if (static_cast<float>(game.state.money) >= price) return true;
    game.console.WriteLine("Sulla ei oo tarpeeksi rahaa!"_t);
    return false;
}

// What comes with the goods once the counter has said what they are.
void WrongPowder(Game& game) { game.state.gunpowder = -1; }  // in place of any right powder
void WrongTobacco(Game& game) { game.state.tobacco = -1; }   // not the brand the gang boss smokes
void TicketBundle(Game& game) { Add(game.state.busTickets, kTicketsBought); }
void PlayingCards(Game& game) { game.state.card = -1; }  // a deck of cards, not the lock card

void EatCandy(Game& game) {
    Console& console = game.console;
    console.WriteLine();
    console.SetColour(15);
    console.WriteLine("Maistat karkkeja ja yhtäkkiä kaadut"_t);
    console.WriteLine("ja ruumisi kuolee kerran!"_t);
    console.SetColour(7);
    LoseLife(game);
}

void DrinkLiquor(Game& game) {
    Console& console = game.console;
    console.WriteLine();
    console.SetColour(15);
    console.WriteLine("Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!"_t);
    console.WriteLine("Hoipertelet ulos ja kaadut katuun.(-1 elämä)"_t);
    // Still in bright white: a burial here is written in it.
    LoseLife(game);
    console.SetColour(7);
}

struct Goods {
    float price;
    Message handedOver;      // what the counter says
    void (*with)(Game&);     // what comes with it, before the money is taken
};

// Lines 1 to 7 of the menu.
const Goods kGoods[] = {
    {kPowderPrice, "Saat kilon ruutia"_t, WrongPowder},
    {kTobaccoPrice, "Saat askin tupakkaa"_t, WrongTobacco},
    {kComicPrice, "Saat sarjiksen"_t, ComicStrip},
    {kCandyPrice, "Saat karkit"_t, EatCandy},
    {kTicketsPrice, "Saat lippusi"_t, TicketBundle},
    {kCardsPrice, "Saat pelikortit"_t, PlayingCards},
    {kLiquorPrice, "Saat viinas!"_t, DrinkLiquor},
};
constexpr std::size_t kFirstCorner = std::size(kGoods) + 1;

// The free corners at the back, lines 8 and 9.
using Corner = void (*)(Game&);
constexpr Corner kCorners[] = {PictureFileViewer, Quiz};

// The money goes last: the comic is paid for once it is read, and the last
// life ends the game with the money unspent.
void Sell(Game& game, const Goods& goods) {
    if (!CanPay(game, goods.price)) return;
    game.console.WriteLine(goods.handedOver);
    CallWaiting(goods.with, game);
    game.state.money = AfterPaying(game.state.money, goods.price);
}

void Act(Game& game, float choice) {
    if (const auto goods = MenuEntry(choice, std::size(kGoods))) {
        Sell(game, kGoods[*goods]);
    } else if (const auto corner = MenuEntry(choice, std::size(kCorners), kFirstCorner)) {
        CallWaiting(kCorners[*corner], game);
    }
}

}  // namespace

void Shop(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        console.SetColour(3);
        console.WriteLine("Masan ostosparatiisi"_t);
        WriteMoney(console, game.state.money);
        FramedMenu(console, label::Shop);
        console.WriteLine();
        const float choice = console.ReadSingle("Mitä haluut"_t, true);
        console.SetColour(15);
        if (choice == 10) return;
        Act(game, choice);
        console.SetColour(7);
        // Whatever the counter said stays until a key; the free corners at the
        // back and the numbers that are no goods come straight back.
        if (choice > 0 && choice < static_cast<float>(kFirstCorner)) console.WaitKey();
    }
}

}  // namespace vorka
