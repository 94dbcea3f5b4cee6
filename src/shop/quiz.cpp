#include "shop/quiz.hpp"

#include <cmath>
#include <fstream>
#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "core/start_up.hpp"
#include "school/keypad_lock.hpp"
#include "screen/console.hpp"
#include "screen/cp437.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "shop/picture_viewer.hpp"
#include "terminal/dos_computer.hpp"

namespace vorka {

namespace {

constexpr int kQuestions = 4;
constexpr int kEdgeColumn = 40;  // the green right edge; questions stay left of it
constexpr std::string_view kAnswerMark = "@V:";
constexpr std::string_view kEndMark = "@S";

void Bar(Console& console) {
    console.SetColour(2);
    console.WriteLine(std::string(kEdgeColumn, '\xDB'));  // █
}

// Shows question q between the bars and returns its right answer: empty when
// the block has none, the last one when it has several. A file that ends
// early leaves the question as far as it was shown.
std::string AskQuestion(Console& console, std::ifstream& file, int q) {
    Bar(console);
    const std::string header{'@', static_cast<char>('0' + q)};
    std::string line;
    bool found = false;
    while (!found && ReadDecipheredLine(file, line)) found = line.starts_with(header);
    std::string answer;
    if (!found) return answer;
    while (ReadDecipheredLine(file, line)) {
        if (line.starts_with(kAnswerMark)) {
            answer = line.substr(kAnswerMark.size());
        } else if (line.starts_with(kEndMark)) {
            Bar(console);
            break;
        } else {
            console.SetColour(15);
            console.Write(line);
            console.SetColour(2);
            console.LocateColumn(kEdgeColumn);
            console.WriteLine("\xDB");
        }
    }
    return answer;
}

void Informant(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(3);
    console.WriteLine("Pultsarin tietoja..."_cp);
    FramedMenu(console, label::Pultsarimenu);
    console.WriteLine();
    const auto choice = ReadChoice(console, "Mitä haluut tietää"_cp);
    if (choice == 1) {
        console.Write("No se on tuota..."_cp);
        console.DelaySeconds(1);
        console.WriteLine(KeypadCodeOf(game.state));
        console.WaitKey();
    } else if (choice == 2) {
        console.Write("Se on niinku se toi..."_cp);
        console.DelaySeconds(1);
        console.WriteLine(kLoginPassword);
        console.WaitKey();
    }
}

}  // namespace

void Quiz(Game& game) {
    Console& console = game.console;
    console.Randomize(console.TimeOfDay());
    const int q = static_cast<int>(std::floor(console.Rnd() * static_cast<float>(kQuestions))) + 1;
    console.Clear();

    const std::string path = DataFilePath(kQuizFile);
    std::ifstream file;
    if (Console::FileExists(path)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        console.WriteLine("Kysymystiedostoa VSTRA-1.TAB ei löydy, eikä pultsari puhu ilman sitä."_cp);
        console.WaitKey();
        return;
    }
    const std::string answer = AskQuestion(console, file, q);
    file.close();

    console.SetColour(15);
    const std::string typed = console.ReadWholeLine("Vastaus?"_cp);
    console.SetColour(7);
    if (Capitalise(typed) != Capitalise(answer)) {
        console.WriteLine("Sorry, HIK, mutta et osannut!"_cp);
        console.WaitKey();
        return;
    }
    Informant(game);
}

}  // namespace vorka
