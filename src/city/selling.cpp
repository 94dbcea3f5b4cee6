#include "city/selling.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

namespace {

struct Goods {
    Message line;                 // on the price list
    std::int16_t GameState::*field;
    bool wrongKindToo;            // held as either kind (not 0), or only above 0
    int unitPrice;
    bool byThePiece;              // the price times how many there are
    Message sold;                 // what he says when he pays
};

// The seventh line carries an 8 as well: the knives are sold with 7 all the
// same. The 10 A fuse he will not touch; the 5 A one he takes.
const Goods kGoods[] = {
    {"1 Disketit         1 mk/kpl"_t, &GameState::disks, true, 1, true, "Myyt Diskettisi ja saat"_t},
    {"2 Meisselit       10 mk/kpl"_t, &GameState::screwdriver, true, 10, false, "Myyt meisselin ja saat"_t},
    {"3 Ruuti           90 mk/kg"_t, &GameState::gunpowder, true, 90, false, "Myyt ruudin ja saat"_t},
    {"4 Huumeet         90 mk/paketti"_t, &GameState::heroin, true, 90, false, "Myyt huumeet ja saat"_t},
    {"5 Kortsut          5 mk/kpl"_t, &GameState::condoms, false, 5, true, "Myyt kortsut ja saat"_t},
    {"6 Sulakkeet        5 mk/kpl"_t, &GameState::fuse5A, false, 5, false, "Myyt sulakkeen ja saat"_t},
    // A knife blunted on the fuse (-1) is worth nothing to him.
    {"8 Puukot          20 mk/kpl"_t, &GameState::sheathKnife, false, 20, false, "Myyt puukon ja saat"_t},
    {"8 Lelut           20 mk/kpl"_t, &GameState::toyRat, false, 20, false, "Myyt rotan ja saat"_t},
    {"9 Tupakka         15 mk/aski"_t, &GameState::tobacco, true, 15, false, "Myyt tupakan ja saat"_t},
    {"10 Veitset          5 mk/kpl"_t, &GameState::knife, false, 5, false, "Myyt veitsen ja saat"_t},
};

constexpr int kLeave = 11;

bool Held(const GameState& state, const Goods& goods) {
    const std::int16_t value = state.*goods.field;
    return goods.wrongKindToo ? value != 0 : value > 0;
}

// Lit what the player has, dimmed what he could sell if he had it.
void PriceList(Console& console, const GameState& state) {
    for (const Goods& goods : kGoods) {
        console.SetColour(Held(state, goods) ? 15 : 8);
        console.WriteLine(goods.line);
    }
    console.SetColour(7);
    console.WriteLine("11 Poistu"_t);
}

void Sell(Game& game, const Goods& goods) {
    GameState& state = game.state;
    std::int16_t& field = state.*goods.field;
    // A disk count of -1 is one broken disk, and he pays for it.
    const long amount = goods.byThePiece ? goods.unitPrice * std::labs(field) : goods.unitPrice;
    Add(state.money, amount);
    game.console.WriteLine(std::string(game.console.Text(goods.sold)) + " " + std::to_string(amount) + " mk");
    field = 0;
}

}  // namespace

void SellItems(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Sellintro.name, "Myy tavaroitasi"_t, game.state.money);
        WideMenuFrame(console, 11);
        console.Locate(console.Row() - 12, 1);
        PriceList(console, game.state);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä myyt"_t);
        if (choice == kLeave) return;

        for (int i = 0; i < kLeave - 1; ++i) {
            if (choice == i + 1 && Held(game.state, kGoods[i])) Sell(game, kGoods[i]);
        }
        console.WaitKey();
    }
}

}  // namespace vorka
