/*
 * Runs one visit to the pet shop: draws the menu, reads one number and passes control to the toy
 * purchase or the rescue attempt. Both work on the shared game state and wait for a key, so their
 * message can be read before the caller draws its own menu again.
 */
#include "city/pet_shop.hpp"

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "core/death.hpp"

namespace vorka {

namespace {

// The sign promises better odds than the shopkeeper's boa allows.
constexpr float kFreedAbove = 0.95f;
constexpr int kRatPrice = 40;
constexpr int kTill = 30;

void BuyRat(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.SetColour(15);
    // Exactly 40 mk is enough and leaves 0. Ownership is tested before the money message, so a
    // player who has the rat hears that even when broke.
    if (state.money >= kRatPrice && state.toyRat == 0) {
        state.toyRat = 1;
        Add(state.money, -kRatPrice);
        console.Write("Saat rotan"_t);
    } else if (state.toyRat == 1) {
        console.Write("Sinulla on jo rotta!"_t);
    } else {
        console.Write("Sinulla ei ole tarpeeksi rahaa!"_t);
    }
    console.WaitKey();
    console.SetColour(7);
}

void FreeAnimals(Game& game) {
    Console& console = game.console;
    console.Randomize(console.TimeOfDay());
    // A draw of 0.96 frees the animals, 0.95 or less costs a life: about one success in 20 tries.
    if (console.Rnd() > kFreedAbove) {
        console.WriteLine("Onnistut ja vapautat eläimet!"_t);
        console.WriteLine("Saat kassasta 30mk"_t);
        Add(game.state.money, kTill);
    } else {
        console.WriteLine("Kauppias nappaa sinut ja boa kuristaa sinusta 1 elämän ulos!"_t);
        // On the last life this does not return: the burial screen ends the program before the key
        // wait below.
        LoseLife(game);
    }
    console.WaitKey();
}

}  // namespace

// One purchase or one rescue attempt per visit.
void PetShop(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(15);
    console.WriteLine("Näet hyvinhoidettuja eläimiä ja ikkunassa EVR-logon."_t);
    console.SetColour(3);
    console.WriteLine("Lemmikkieläinkauppa Faunatar"_t);
    WriteMoney(console, game.state.money);
    WideMenuFrame(console, 3);
    console.Locate(5, 1);
    console.WriteLine("1 Osta lelu               40 mk"_t);
    console.WriteLine("2 Vapauta eläimet(19% tod.näk.)"_t);
    console.WriteLine("3 Poistu"_t);
    console.WriteLine();
    const float choice = ReadChoice(console, "Mitä teet"_t);

    if (choice == 1) {
        BuyRat(game);
    } else if (choice == 2) {
        FreeAnimals(game);
    }
}

}  // namespace vorka
