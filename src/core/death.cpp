#include "core/death.hpp"

#include <string>

#include "core/game.hpp"
#include "base/cp437.hpp"

namespace vorka {

namespace {
constexpr std::int64_t kCountdownMicros = 35'000'000;
}

void GameOver(Game& game) {
    Console& console = game.console;
    // Dying for one reason must not be interrupted by dying for another.
    game.deathCountdown.Take();
    const std::string cause = game.state.infected == 1 ? std::string("olit saanut AIDSin"_cp)
                                                       : std::string("sinulta loppuivat elämät"_cp);
    if (console.InGraphics()) console.TextMode();  // the countdown may strike at the keypad
    console.Clear();
    console.WriteLine("Kuolit koska "_cp + cause + ". Sinut haudattiin lähimpään ojaan."_cp);
    console.WriteLine("Hautajaisiisi osallistuivat pummit, jotka ryöstivät sinut."_cp);
    console.WriteLine("Toivottavasti viihdyit ja opit että kaikkea EI kannata kokeilla."_cp);
    console.WaitKey();
    console.EndProgram();
}

void LoseLife(Game& game) {
    Add(game.state.lives, -1);
    if (game.state.lives == 0) GameOver(game);
}

void RegisterDeathCountdown(Game& game) {
    game.deathCountdown.Register(kCountdownMicros, [&game] { GameOver(game); });
}

void CatchInfection(Game& game) {
    game.state.infected = 1;
    game.console.SwitchOnCountdown();
}

}  // namespace vorka
