/*
 * Plays a fixed comic of text pictures, timed by Pause and Sleep alone. ComicStrip sets the order
 * of the scenes, and the helpers above it place three-row figures through At. A new scene clears
 * the screen and draws both figures again; speech goes on the rows above their heads, so it has to
 * be written after that clear.
 */
#include "shop/comic_strip.hpp"

#include <string_view>

#include "core/game.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"

namespace vorka {

namespace {

constexpr int kFigureRow = 12;
constexpr int kViljoColumn = 35;
constexpr int kLastStep = 29;  // where Börje stops, a step short of Viljo
// A walking pace: one step a tenth of a second.
constexpr long kStepPause = 100 * Console::kPauseIterationsPerMilli;

void At(Console& console, int row, int column, std::string_view text) {
    console.Locate(row, column);
    console.WriteLine(text);
}

void At(Console& console, int row, int column, Message text) { At(console, row, column, console.Text(text)); }

void Figure(Console& console, int column, std::string_view head, std::string_view body, std::string_view legs) {
    At(console, kFigureRow, column, head);
    At(console, kFigureRow + 1, column, body);
    At(console, kFigureRow + 2, column, legs);
}

void Borje(Console& console, int column) { Figure(console, column, " o"_cp, "<O>"_cp, "/ \\"_cp); }

void Viljo(Console& console) { Figure(console, kViljoColumn, " 0"_cp, "<o> <=-viljo"_cp, "/ \\"_cp); }

// The arm takes columns 35 and 36, so head and legs carry one more blank than in Viljo to stay in
// line with the body.
void ArmedViljo(Console& console) { Figure(console, kViljoColumn, "  0"_cp, "═╗o> <=-viljo"_cp, " / \\"_cp); }

// A fresh picture of the two of them face to face.
void FaceToFace(Console& console) {
    console.Clear();
    Borje(console, kLastStep);
    Viljo(console);
}

}  // namespace

void ComicStrip(Game& game) {
    Console& console = game.console;

    console.Clear();
    console.WriteLine("veijari Viljo Vilperin uusi seikkailu on "_t);
    console.WriteLine("Lahjoja Viljolle"_t);
    console.Sleep(6);

    // The pause comes before the clear, so each picture stands for a step before the next one
    // wipes it. The last, at column 29, is left standing for the greetings.
    for (int column = 1; column <= kLastStep; ++column) {
        console.Pause(kStepPause);
        console.Clear();
        Borje(console, column);
        Viljo(console);
    }

    At(console, 11, 22, "Hei Veijo"_t);
    console.Sleep(1);
    At(console, 11, 35, "Heipä hei BÖRJE"_t);
    console.Sleep(2);

    FaceToFace(console);
    At(console, 10, 30, "Tässä tulikin mieleeni, että et ole lähettänyt "_t);
    At(console, 11, 30, "minulle mitään viimeaikoina!!"_t);
    console.Sleep(3);

    FaceToFace(console);
    At(console, 10, 10, "MITÄ! Minähän lähetin sinulle"_t);
    At(console, 11, 10, "kaksisataa markkaa juuri eilen!"_t);
    console.Sleep(3);

    FaceToFace(console);
    At(console, 10, 35, "Etkä lähettänyt, joten YOU MUST ..."_t);
    console.Sleep(2);

    console.Clear();
    Borje(console, kLastStep);
    ArmedViljo(console);
    // Börje's body ends at column 31 and the arm begins at 35: the three dots fill the gap,
    // starting from Viljo's side.
    for (int column : {34, 33, 32}) At(console, 13, column, "."_cp);
    // The bang gets one step's time on the screen before the grave replaces
    // it; otherwise nobody would ever see it.
    console.Pause(kStepPause);

    console.Clear();
    At(console, 13, 29, "Rip  "_t);
    At(console, 14, 25, "████████"_cp);
    // Not drawn through Figure, which starts all three rows at one column: here the arm reaches
    // out to 34 while the legs stay at 35.
    At(console, 12, 35, " 0"_cp);
    At(console, 13, 34, "═╗o> <=-viljo"_cp);
    At(console, 14, 35, "/ \\"_cp);
    console.Sleep(6);

    At(console, 20, 35, "The end of Viljo Vilperi"_t);
    console.Sleep(9);
}

}  // namespace vorka
