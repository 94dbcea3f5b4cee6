#include "core/game_menu.hpp"

#include <string_view>

#include "core/game.hpp"
#include "core/saved_games.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

namespace {

// The test is a plain function pointer, so it sees nothing but the record it is given. Tests
// differ on purpose-made values: a knife at -1 fails "== 1" and is listed as missing, while disks
// at -1 pass "!= 0".
struct Line {
    Message text;
    bool (*holds)(const GameState&);
};

// The bomb parts, each with a label of 17 columns.
const Line kBombParts[] = {
    {"Ruuvimeisseli    "_t, [](const GameState& s) { return s.screwdriver == 1; }},
    {"N235 ruutia      "_t, [](const GameState& s) { return s.gunpowder == 1; }},
    {"Johtoja          "_t, [](const GameState& s) { return s.wires == 1; }},
    {"Permanenttitussi "_t, [](const GameState& s) { return s.marker == 1; }},
    {"Veitsi           "_t, [](const GameState& s) { return s.knife == 1; }},
    {"Sulake           "_t, [](const GameState& s) { return s.fuse10A == 1 || s.fuse5A == 1; }},
    {"VORKA -Logo      "_t, [](const GameState& s) { return s.logo == 1; }},
};

constexpr auto kDisks = "Diskettejä,"_t;

const Line kOtherItems[] = {
    {"Puukko,"_t, [](const GameState& s) { return s.sheathKnife == 1; }},
    {kDisks, [](const GameState& s) { return s.disks != 0; }},
    {"Kortti,"_t, [](const GameState& s) { return s.card > 0; }},
    // A wrong card reads "Kortti," in Finnish too; English calls it apart from the key card.
    {[] {
         Message wrong = "Kortti, väärä,"_t;
         wrong.text[Index(kOriginalLanguage)] = "Kortti,"_t.In(kOriginalLanguage);
         return wrong;
     }(),
     [](const GameState& s) { return s.card < 0; }},
    {"Henkkarit,"_t, [](const GameState& s) { return s.idPapers == 1; }},
    {"Heroiinia,"_t, [](const GameState& s) { return s.heroin == 1; }},
    {"Avain,"_t, [](const GameState& s) { return s.officeKey == 1; }},
    {"Tupakka,"_t, [](const GameState& s) { return s.tobacco == 1; }},
    {"Kortsu(ja),"_t, [](const GameState& s) { return s.condoms > 0; }},
    {"Bussilippu(ja),"_t, [](const GameState& s) { return s.busTickets > 0; }},
    {"Lelurotta,"_t, [](const GameState& s) { return s.toyRat == 1; }},
    {"Loputtomasti oransseja lappuja,"_t, [](const GameState& s) { return s.orangeSlips == 1; }},
};

}  // namespace

void GameMenu(Game& game) {
    Console& console = game.console;
    float choice = 0;
    for (;;) {
        console.Clear();
        console.SetColour(3);
        console.WriteLine("Valikko"_t);
        MenuFrame(console, 5);
        console.Locate(3, 1);
        console.WriteLine("1 = Avaa"_t);
        console.WriteLine("2 = Talleta"_t);
        console.WriteLine("3 = Lopeta"_t);
        console.WriteLine("4 = Tietosi"_t);
        console.WriteLine("5 = Palaa"_t);
        console.WriteLine();
        choice = console.ReadSingle("Valintasi:"_t, false);
        // A fraction such as 2.5 passes this range check but matches no branch below, so it acts
        // like 5 and just returns.
        if (choice > 0 && choice < 6) break;
    }
    if (choice == 1) {
        LoadGame(game, "");
    } else if (choice == 2) {
        SaveGame(game);
    } else if (choice == 3) {
        console.EndProgram();
    } else if (choice == 4) {
        ShowInventory(game);
    }
}

void ShowInventory(Game& game) {
    Console& console = game.console;
    const GameState& s = game.state;
    console.Clear();
    console.WriteLine(std::string_view(s.playerName.data(), s.playerName.size()));
    WriteMoney(console, s.money);
    // One life is a line of its own: English counts it apart ("1 life left"),
    // where the Finnish says "elämää" for any number.
    if (s.lives == 1) {
        console.WriteLine(" 1 elämää jäljellä"_t);
    } else {
        console.WriteNumber(static_cast<int>(s.lives));
        console.WriteLine("elämää jäljellä"_t);
    }
    for (const Line& part : kBombParts) {
        console.Write(part.text);
        console.WriteLine(part.holds(s) ? " on"_t : " ei ole"_t);
    }
    console.WaitKey();

    console.Write("Sinulla on myös:"_t);
    for (const Line& item : kOtherItems) {
        if (!item.holds(s)) continue;
        std::string_view text = console.Text(item.text);
        // A word that would not fit the row starts the next one, whole: the
        // screen's own wrap would split it in two.
        if (console.Column() > 1 && console.Column() - 1 + static_cast<int>(text.size()) > kColumns) console.WriteLine();
        // The blank that parts English words is not wanted at the start of a row.
        if (console.Column() == 1 && text.starts_with(' ')) text.remove_prefix(1);
        console.Write(text);
    }
    // Blank out the last comma (or the colon when nothing is held). When the
    // list ended exactly at the right edge, the comma stands in column 80 of
    // the row above the cursor, and that is the one blanked.
    if (console.Column() > 1) {
        console.LocateColumn(console.Column() - 1);
    } else {
        console.Locate(console.Row() - 1, 80);
    }
    console.WriteLine(" ");
    console.WaitKey();
}

}  // namespace vorka
