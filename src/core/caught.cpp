/*
 * Looks at the wallet before taking anything: 20 mk drops to 0, while 19 mk stays untouched and
 * gets the other screen.
 */
#include "core/caught.hpp"

#include "core/game.hpp"
#include "core/labels.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {
constexpr int kFine = 20;
}

void Caught(Game& game) {
    GameState& state = game.state;
    if (state.money >= kFine) {
        Add(state.money, -kFine);
        ShowSection(game.console, label::Caugthm.name);
    } else {
        ShowSection(game.console, label::Caugth.name);
    }
    game.console.WaitKey();
}

}  // namespace vorka
