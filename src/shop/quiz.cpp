/*
 * Asks one question drawn from an enciphered file and gives a secret for the right answer. Quiz
 * draws the number, ReadQuestion collects that question's whole block in memory, and only then
 * does ShowQuestion put it on the screen, so a block found incomplete leaves no half-drawn
 * question behind. Informant is reached only past the answer check. The shop does not wait for a
 * key after this choice and clears the screen on its next round, so each path that ends in a
 * message waits for one here.
 */
#include "shop/quiz.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/puzzle_codes.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "screen/notice.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "base/file_places.hpp"
#include "base/game_files.hpp"
#include "screen/screen_helpers.hpp"
#include "shop/picture_viewer.hpp"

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

struct Question {
    std::vector<std::string> lines;
    std::string answer;
};

// Question q as the file holds it: the header, the lines, the answer (the
// last one when there are several) and the end. A block that is not all
// there is a damaged file, and nothing of it is shown.
std::optional<Question> ReadQuestion(InputFile& file, int q) {
    // The number is a single character, so q = 3 looks for "@3"; this holds for at most nine
    // questions.
    const std::string header{'@', static_cast<char>('0' + q)};
    std::string line;
    bool found = false;
    while (!found && ReadDecipheredLine(file, line)) found = line.starts_with(header);
    if (!found) return std::nullopt;
    Question question;
    while (ReadDecipheredLine(file, line)) {
        if (line.starts_with(kAnswerMark)) {
            // Only the mark is cut off: "@V:abc" leaves "abc", and a blank after the colon would
            // stay part of the answer.
            question.answer = line.substr(kAnswerMark.size());
        } else if (line.starts_with(kEndMark)) {
            // An answer of nothing but blanks counts as missing, just like no answer line at all.
            const bool whole = !question.lines.empty() &&
                               question.answer.find_first_not_of(' ') != std::string::npos;
            return whole ? std::optional(question) : std::nullopt;
        } else {
            question.lines.push_back(line);
        }
    }
    return std::nullopt;  // no end
}

// The question between the bars, each line with a green right edge.
void ShowQuestion(Console& console, const Question& question) {
    Bar(console);
    for (const std::string& line : question.lines) {
        console.SetColour(15);
        console.Write(line);
        console.SetColour(2);
        // The edge lands under the bar's last block however short the line is; up to 39 characters
        // fit before it.
        console.LocateColumn(kEdgeColumn);
        console.WriteLine("\xDB");
    }
    Bar(console);
}

void Informant(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(3);
    console.WriteLine("Pultsarin tietoja..."_t);
    FramedMenu(console, label::Pultsarimenu);
    console.WriteLine();
    const auto choice = ReadChoice(console, "Mitä haluut tietää"_t);
    if (choice == 1) {
        console.Write("No se on tuota..."_t);
        console.DelaySeconds(1);
        // The code is taken from the state of this game, while the password below is a constant.
        console.WriteLine(KeypadCodeOf(game.state));
        console.WaitKey();
    } else if (choice == 2) {
        console.Write("Se on niinku se toi..."_t);
        console.DelaySeconds(1);
        console.WriteLine(kLoginPassword);
        console.WaitKey();
    }
}

}  // namespace

void Quiz(Game& game) {
    Console& console = game.console;
    console.Randomize(console.TimeOfDay());
    // A draw of 0.74 gives floor(2.96) + 1 = 3. Each of the four numbers is usable, so one seeding
    // and one draw are enough, unlike in the picture viewer, which throws some draws back.
    const int q = static_cast<int>(std::floor(console.Rnd() * static_cast<float>(kQuestions))) + 1;
    console.Clear();

    constexpr std::size_t kQuizBytes = std::size_t{64} << 10;  // a few questions; no quiz file comes near
    InputFile file(console.Places().DataFile(kQuizFile), Links::Follow, kQuizBytes);
    if (!file.IsOpen()) {
        WriteNotice(console, "Kysymystiedostoa VSTRA-1.TAB ei löydy, eikä pultsari puhu ilman sitä."_t);
        console.WaitKey();
        return;
    }
    const std::optional<Question> question = ReadQuestion(file, q);
    file.Close();
    if (!question) {
        WriteNotice(console, "Kysymystiedosto VSTRA-1.TAB on vaurioitunut, eikä pultsari puhu ilman sitä."_t);
        console.WaitKey();
        return;
    }
    ShowQuestion(console, *question);
    const std::string& answer = question->answer;

    console.SetColour(15);
    const std::string typed = console.ReadWholeLine("Vastaus?"_t);
    console.SetColour(7);
    // Both sides go through Capitalise, since neither the file nor the player is held to one
    // letter case.
    if (typed.empty() || Capitalise(typed) != Capitalise(answer)) {
        console.WriteLine("Sorry, HIK, mutta et osannut!"_t);
        console.WaitKey();
        return;
    }
    Informant(game);
}

}  // namespace vorka
