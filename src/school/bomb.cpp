#include "school/bomb.hpp"

#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

// The steps come jumbled; the right order opens the coffee maker, cuts its
// own cord, wires it, puts in the powder and the marker, swaps the fuse,
// closes it and sticks the logo underneath.
void WriteSteps(Console& console) {
    console.WriteLine("1 Liität omat johtosi kahvinkeittimeen"_t);
    console.WriteLine("2 Suljet kahvinkeittimen"_t);
    console.WriteLine("3 Tarraa VORKA-logo kahvinkeittimen pohjaan"_t);
    console.WriteLine("4 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin"_t);
    console.WriteLine("5 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle"_t);
    console.WriteLine("6 Avaat ruuvimeisselillä kahvinkeittimen"_t);
    console.WriteLine("7 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse"_t);
    console.WriteLine("8 Katkaiset kahvinkeittimen johdot veitsellä"_t);
}

constexpr std::string_view kRightOrder = "68174523";

// Blue, the colour the closing screen is written in.
constexpr int kColourRunEntry = 1;
constexpr int kEgaValues = 64;
constexpr int kStandardBlue = 1;

}  // namespace

bool BombComplete(const GameState& state) {
    return state.screwdriver == 1 && state.gunpowder == 1 && state.wires == 1 && state.marker == 1 &&
           state.knife == 1 && state.fuse10A == 1 && state.logo == 1;
}

void BuildBomb(Game& game) {
    Console& console = game.console;
    const GameState& state = game.state;

    // Straight under the office menu: the player still sees the room.
    console.SetColour(15);
    WriteSteps(console);
    const std::string order = console.ReadText("Syötä oikea työjärjestys, esim.12345678:"_t, false);

    // A spare 5 A fuse lying in the coffee maker blows before the powder does.
    const bool explodes = order == kRightOrder && state.gunpowder == 1 && state.screwdriver == 1 &&
                          state.fuse5A == 0 && state.fuse10A == 1;
    console.Clear();
    if (explodes) {
        ShowSection(console, label::Explosion.name);
        console.WaitKey();
        console.Clear();
        Ending(game);
    }
    console.SetColour(14);
    ShowSection(console, label::Noexplosion.name);
    console.WaitKey();
    console.Clear();
}

void Ending(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(kColourRunEntry);
    ShowSection(console, label::Outro.name);
    // Everything in blue runs through every colour the card has, a tick each.
    for (int value = 0; value < kEgaValues; ++value) {
        console.SetPalette(kColourRunEntry, value);
        console.DelayTicks(1);
    }
    console.SetPalette(kColourRunEntry, kStandardBlue);
    console.WaitKey();
    // Nothing is saved: the game on disk stays as the player last left it.
    console.EndProgram();
}

}  // namespace vorka
