#include "city/betting.hpp"

#include <array>
#include <cmath>
#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

namespace {

constexpr int kTicketPrice = 10;
constexpr int kLotteryPrize = 30;
constexpr char kBlock = '\xDB';  // █

// The hall's working numbers. They live as long as the player stays: the
// reels keep their digits from one spin to the next and start from 0 again
// on the next visit.
struct Hall {
    std::array<float, 3> reels{};
    float lastWin = 0;
};

// Halves to the even neighbour, the way the hall's arithmetic always rounded.
float RoundEven(float value) { return std::nearbyint(value); }

// --- the lottery ---

// The winning number is drawn a hundred-odd times over, each from a fresh
// seed, and the last draw counts.
float DrawWinningNumber(Console& console) {
    console.Randomize(console.TimeOfDay());
    const int draws = static_cast<int>(std::floor(console.Rnd() * 100.0f)) + 100;
    float winning = 0;
    for (int i = 0; i < draws; ++i) {
        console.Randomize(console.TimeOfDay());
        winning = std::floor(console.Rnd() * 10.0f) + 1.0f;
    }
    return winning;
}

void Lottery(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        const float winning = DrawWinningNumber(console);
        console.Clear();
        // Typed text reads as its number value, so an empty line or a word is
        // ticket 0, the way out of the whole game.
        const auto ticket = ReadChoice(console, "Valitse lippu(0, 1-10):"_t, false);
        if (ticket < 0 || ticket >= 11) continue;
        if (ticket == 0) console.EndProgram();

        // The ticket is sold on credit when it has to be: no wallet check.
        Add(game.state.money, -kTicketPrice);
        if (ticket == winning) {
            console.WriteLine("Voitit"_t);
            Add(game.state.money, kLotteryPrize);
        } else {
            // A ticket such as 2.5 is paid for all the same and never wins.
            console.WriteLine("Et voittanut"_t);
        }
        console.WaitKey();
        return;
    }
}

// --- the slot machine ---

void WriteAt(Console& console, int row, int column, const std::string& text) {
    console.Locate(row, column);
    console.WriteLine(text);
}

std::string Blocks(int count) { return std::string(static_cast<std::size_t>(count), kBlock); }

void DrawMachine(Console& console) {
    console.SetColour(2);
    WriteAt(console, 9, 28, Blocks(13));
    WriteAt(console, 10, 28, Blocks(1));
    WriteAt(console, 10, 40, Blocks(1));
    WriteAt(console, 11, 28, Blocks(13));
    WriteAt(console, 11, 10, Blocks(21));
    WriteAt(console, 11, 40, Blocks(21));
    for (int row = 12; row <= 20; ++row) {
        WriteAt(console, row, 10, Blocks(1));
        WriteAt(console, row, 60, Blocks(1));
    }
    WriteAt(console, 21, 10, Blocks(51));
}

// The player's line of the table, its numbers under "Panos", "Voitot" and
// the end of "Viimeinen voitto".
void WritePlayerRow(Game& game, float stake, float win, float lastWin) {
    Console& console = game.console;
    console.Write(std::string_view(game.state.playerName.data(), game.state.playerName.size()));
    console.WriteFormatted("#####     ", {stake});
    console.WriteFormatted("#####      ", {win});
    console.Write("           ");
    console.WriteFormatted("#####", {lastWin}, true);
}

std::string Digit(float reel) { return std::to_string(static_cast<int>(reel)); }

void ShowReels(Console& console, const std::array<float, 3>& reels) {
    const std::string separator = std::string(" ") + kBlock + " ";
    console.Locate(10, 30);
    for (std::size_t k = 0; k < reels.size(); ++k) {
        console.SetColour(15);
        console.Write(Digit(reels[k]));
        if (k + 1 < reels.size()) {
            console.SetColour(2);
            console.Write(separator);
        }
    }
    console.WriteLine();
}

// The reels turn one notch a step until each reaches its stop; a turning
// reel runs through the digits 1 to 9.
void Spin(Console& console, std::array<float, 3>& reels) {
    console.Randomize(console.TimeOfDay());
    std::array<float, 3> stops{};
    stops[0] = std::floor(console.Rnd() * 200.0f) + 1.0f;
    stops[1] = stops[0] + 1.0f + std::floor(console.Rnd() * 200.0f);
    stops[2] = stops[1] + 1.0f + std::floor(console.Rnd() * 200.0f);

    std::array<bool, 3> stopped{};
    float step = 0;
    do {
        step += 1;
        for (std::size_t k = 0; k < reels.size(); ++k) {
            if (stops[k] > step && !stopped[k])
                reels[k] += 1;
            else
                stopped[k] = true;
        }
        for (float& reel : reels)
            if (reel > 9) reel = 1;
        ShowReels(console, reels);
        // Slow enough for the eye to follow the digits.
        console.Pause(3000);
    } while (!(stopped[0] && stopped[1] && stopped[2]));
}

// What the reels pay on top of the stake coming back; 0 for nothing.
float Judge(Console& console, const std::array<float, 3>& r, float stake) {
    const float sum = r[0] + r[1] + r[2];
    if (r[0] == r[1] && r[1] == r[2]) {
        console.WriteLine("Täyspotti"_t);
        return stake;
    }
    if (r[0] == r[1] || r[1] == r[2] || r[0] == r[2]) {
        console.WriteLine("2/3 Potti"_t);
        return stake * 0.6666667f;
    }
    if (3 * r[0] == sum || 3 * r[1] == sum || 3 * r[2] == sum) {
        console.WriteLine("1/3 Potti"_t);
        return stake / 3;
    }
    console.WriteLine("Ei voittoa"_t);
    return 0;
}

void SlotMachine(Game& game, Hall& hall) {
    Console& console = game.console;
    GameState& state = game.state;

    float stake = 0;
    for (;;) {
        console.Clear();
        if (state.money <= 0) {
            console.WriteLine("Sinulla ei ole rahaa!"_t);
            console.WaitKey();
            return;
        }
        console.Write("Anna panos(1-"_t);
        console.Write(TrimBlanks(NumberText(state.money)));
        console.Write("):");
        stake = console.ReadSingle("", false);
        if (stake >= 1 && stake <= state.money) break;
    }
    state.money = Saturate(std::lround(RoundEven(state.money - stake)));

    float win = 0;
    // What "the last winner" took: a number to make the table look busy,
    // shown unless this spin wins.
    hall.lastWin = std::floor(console.Rnd() * 50.0f) + 4.0f;

    console.SetColour(15);
    console.Locate(12, 12);
    console.WriteLine("Nimi      Panos     Voitot     Viimeinen voitto"_t);
    console.Locate(13, 12);
    WritePlayerRow(game, stake, win, hall.lastWin);
    console.Locate(15, 12);
    console.WriteLine("Viimeisin tapahtuma:"_t);
    DrawMachine(console);

    Spin(console, hall.reels);

    console.SetColour(15);
    console.Locate(15, 33);
    win += Judge(console, hall.reels, stake);

    console.Locate(13, 12);
    if (win > 0) hall.lastWin = win;
    WritePlayerRow(game, stake, win, hall.lastWin);
    console.WaitKey();

    // The stake comes back with the win; a losing spin keeps it.
    if (win > 0) state.money = Saturate(std::lround(RoundEven(state.money + win + stake)));
}

}  // namespace

void BettingHall(Game& game) {
    Console& console = game.console;
    Hall hall;
    for (;;) {
        RoomHeader(console, label::Pelikaani.name, "Pelikaani"_cp, game.state.money);
        FramedMenu(console, label::Pelimenu);
        console.WriteLine();
        const auto choice = ReadChoice(console, "Mitä pelaat"_t);
        if (choice == 3) return;
        console.Clear();
        // Close enough counts: 0.6 buys a lottery ticket, 2.5 pulls the lever.
        const float rounded = RoundEven(choice);
        if (rounded == 1) {
            Lottery(game);
        } else if (rounded == 2) {
            SlotMachine(game, hall);
        }
    }
}

}  // namespace vorka
