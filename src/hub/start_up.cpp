/*
 * Prepares a game record and leads the player from the name prompt to the lobby. StartUp sets the
 * order: the death countdown and the fatal save are registered first, then the record is filled,
 * and NameEntry may load a saved game over it before the title appears.
 */
#include "hub/start_up.hpp"

#include "core/death.hpp"
#include "core/game.hpp"
#include "hub/lobby.hpp"
#include "core/saved_games.hpp"
#include "school/keypad_lock.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "core/text_cipher.hpp"

namespace vorka {

GameState FreshState() {
    GameState state;
    state.money = 200;
    state.lives = 3;
    state.busTickets = 1;
    state.playerName.fill(' ');
    state.keypadCode.fill(' ');
    return state;
}

void NameEntry(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        if (game.bonusGiven) console.WriteLine("Lisää kamaa annettu!"_t);
        console.Write("Anna etu- tai kutsumanimesi:"_t);
        console.SetColour(15);
        const std::string field = console.ReadFixed("", false, static_cast<int>(kNameWidth));
        console.SetColour(7);
        // A blank answer is the way to leave at this prompt.
        if (field.find_first_not_of(' ') == std::string::npos) console.EndProgram();

        std::string name = field;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        name = Capitalise(name);
        SetName(game.state, name);

        if (name == kSpecialName) {
            // The gift is given once; typing the name again only repeats the prompt. Money goes
            // from 200 to 300 and lives from 3 to 4, and they stay in the record for the name
            // entered next.
            if (!game.bonusGiven) {
                game.state.money = 300;
                game.state.lives = 4;
                game.state.busTickets = 3;
                game.state.orangeSlips = 1;
                game.bonusGiven = true;
            }
            continue;  // the special name can never be the player's own
        }
        LoadGame(game, name);
        return;
    }
}

void StartUp(Game& game) {
    RegisterDeathCountdown(game);
    game.console.SetFatalSave([&game] { SaveGame(game); });
    LoadKeypadLayout(game);
    // Replaces the whole record, so the keypad code and the name must be set after it.
    game.state = FreshState();
    std::string keypadCode = MakeKeypadCode(game);
    TextCipher(keypadCode, 1);
    SetKeypadCode(game.state, keypadCode);
    NameEntry(game);
    TitleAndIntro(game);
    LobbyLoop(game);
}

}  // namespace vorka
