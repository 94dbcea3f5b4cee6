/*
 * Brings deaths together in GameOver, whether it is called directly, by LoseLife at zero lives or
 * by the countdown. The countdown is registered first and starts to matter once CatchInfection
 * switches it on.
 */
#include "core/death.hpp"

#include <string>

#include "core/game.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"

namespace vorka {

namespace {
constexpr std::int64_t kCountdownMicros = 35'000'000;
}

void GameOver(Game& game) {
    Console& console = game.console;
    // Dying for one reason must not be interrupted by dying for another.
    game.deathCountdown.Take();
    // Chosen by the flag, not by the caller: an infected player who loses the last life elsewhere
    // gets the first text.
    const Message cause = game.state.infected == 1 ? "olit saanut AIDSin"_t : "sinulta loppuivat elämät"_t;
    if (console.InGraphics()) console.TextMode();  // the countdown may strike at the keypad
    console.Clear();
    console.WriteLine(std::string(console.Text("Kuolit koska "_t)) + std::string(console.Text(cause)) +
                      std::string(console.Text(". Sinut haudattiin lähimpään ojaan."_t)));
    console.WriteLine("Hautajaisiisi osallistuivat pummit, jotka ryöstivät sinut."_t);
    console.WriteLine("Toivottavasti viihdyit ja opit että kaikkea EI kannata kokeilla."_t);
    console.WaitKey();
    console.EndProgram();
}

void LoseLife(Game& game) {
    Add(game.state.lives, -1);
    if (game.state.lives == 0) GameOver(game);
}

void RegisterDeathCountdown(Game& game) {
    // The handler keeps a reference, so the Game must outlive the registered timer.
    game.deathCountdown.Register(kCountdownMicros, [&game] { GameOver(game); });
}

void CatchInfection(Game& game) {
    game.state.infected = 1;
    game.console.SwitchOnCountdown();
}

}  // namespace vorka
