/*
 * Starts a game from a fresh record, takes the player's name, brings back an earlier save if one
 * loads, then runs the title and the lobby. The order in StartUp matters: the fresh record comes
 * first because it blanks the keypad code. The new code is stored before NameEntry because a
 * loaded save replaces the whole record, code included.
 */
#include "core/start_up.hpp"

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/lobby.hpp"
#include "core/saved_games.hpp"
#include "school/keypad_lock.hpp"
#include "screen/cp437.hpp"
#include "shop/text_cipher.hpp"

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

// Works on code page 437 bytes and makes only the very first one a capital: "äITI" becomes "Äiti",
// and "anna maria" becomes "Anna maria".
std::string Capitalise(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        unsigned char c = b;
        if (i == 0) {
            if (b == 0x84) c = 0x8E;       // ä -> Ä
            else if (b == 0x94) c = 0x99;  // ö -> Ö
            else if (b == 0x86) c = 0x8F;  // å -> Å
            else if (b >= 'a' && b <= 'z') c = static_cast<unsigned char>(b - 'a' + 'A');
        } else {
            if (b == 0x8E) c = 0x84;
            else if (b == 0x99) c = 0x94;
            else if (b == 0x8F) c = 0x86;
            else if (b >= 'A' && b <= 'Z') c = static_cast<unsigned char>(b - 'A' + 'a');
        }
        out[i] = static_cast<char>(c);
    }
    return out;
}

void NameEntry(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        if (game.bonusGiven) console.WriteLine("Lisää kamaa annettu!"_cp);
        console.Write("Anna etu- tai kutsumanimesi:");
        console.SetColour(15);
        const std::string field = console.ReadFixed("", false, static_cast<int>(kNameWidth));
        console.SetColour(7);
        if (field.find_first_not_of(' ') == std::string::npos) console.EndProgram();

        std::string name = field;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        name = Capitalise(name);
        // Set before loading, since LoadGame leaves the record alone when it finds no save.
        SetName(game.state, name);

        if (name == kSpecialName) {
            // The amounts are set, not added, and only once; the flag also brings up the message
            // on the next pass.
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
    LoadKeypadLayout();
    game.state = FreshState();
    std::string keypadCode = MakeKeypadCode(game);
    // Mode 1 adds the key digits, here 4, 1, 8 and 3, so a code "1234" would be kept as "53;7".
    TextCipher(keypadCode, 1);
    SetKeypadCode(game.state, keypadCode);
    NameEntry(game);
    TitleAndIntro(game);
    LobbyLoop(game);
}

}  // namespace vorka
