#include "terminal/door_game.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "base/file_places.hpp"
#include "base/visible_text.hpp"
#include "core/game.hpp"
#include "core/game_state.hpp"
#include "screen/console.hpp"
#include "screen/notice.hpp"
#include "screen/number_text.hpp"
#include "terminal/best_score.hpp"

namespace vorka {

namespace {

constexpr long kPerMilli = Console::kPauseIterationsPerMilli;

// A pass of the calibration loop reads the clock, and a clock read costs as
// much as twenty passes of the empty loop. A frame's pause of one second's
// worth of calibration passes is therefore a twentieth of a second, and a
// "+" or "-" (1000 passes) moves the pace by about a twentieth of that.
constexpr long kClockReadCost = 20;
// The clock is read between naps: one long nap to just short of the awaited
// second, then naps of a millisecond.
constexpr long kNapMargin = 10 * kPerMilli;
constexpr long kShortNap = kPerMilli;
constexpr long kGiveUp = 2000 * kPerMilli;
constexpr long kLastSecond = 86399;
// How long a failed target placement waits for the clock to give a new seed.
constexpr int kMaxSeedNaps = 100;

constexpr std::int16_t kFrames = 1400;
constexpr long kStepPause = 500;  // after the "@" is drawn
constexpr std::int32_t kSpeedStep = 1000;
constexpr std::int16_t kPointsPerHit = 10;
constexpr int kStartColumn = 19;
constexpr int kStartRow = 3;
constexpr int kLeftmost = 17;
constexpr int kRightmost = 75;
constexpr int kTopmost = 3;
constexpr int kBottommost = 19;
constexpr int kTargetLeftmost = 17;
constexpr int kTargetRightmost = 73;

constexpr Message kCredit = "ICE v1.0 (C) 1995 Jäätävät Koodarit"_t;
static_assert(std::all_of(kCredit.text.begin(), kCredit.text.end(),
                          [](std::string_view text) { return text.size() == 35; }),
              "the credit line fills 35 columns under the frame");

enum class Direction { None, Left, Right, Up, Down };
enum class Outcome { TimeUp, Quit };

// One call of the door: what the games of the visit share.
struct Visit {
    float calibration = 0;
    std::int32_t delay = 0;
    std::int16_t timeLeft = 0;
    std::int16_t score = 0;
    BestScore best;
    int column = kStartColumn;
    int row = kStartRow;
    Direction direction = Direction::None;  // kept from one game to the next
    int targetColumn = 0;
    int targetRow = 0;
};

// The clock's whole seconds. In the day's last milliseconds its single-
// precision reading rounds up to 86400, a second that never comes.
long WholeSeconds(float timeOfDay) { return std::min(static_cast<long>(std::floor(timeOfDay)), kLastSecond); }
long WholeSeconds(Console& console) { return WholeSeconds(console.TimeOfDay()); }

// Naps until the clock's whole second is no longer `from` (the next second,
// or 0 at midnight) and returns the pause iterations slept.
long NapIntoNextSecond(Console& console, long from) {
    const float now = console.TimeOfDay();
    if (WholeSeconds(now) != from) return 0;
    const double left = std::max(0.0, static_cast<double>(from + 1) - now);
    long slept = std::clamp(static_cast<long>(left * 1000.0 * kPerMilli) - kNapMargin, 0L, 1000 * kPerMilli);
    console.Pause(slept);
    while (WholeSeconds(console) == from && slept < kGiveUp) {
        console.Pause(kShortNap);
        slept += kShortNap;
    }
    return slept;
}

std::int32_t AddSpeed(std::int32_t delay, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(delay) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// --- the screen ---

void ShowKeyHelp(Console& console) {
    console.Clear();
    console.SetColour(3);
    console.WriteLine("Tässä näppäimet peliin"_t);
    console.WriteLine("- = vähemmän nopeutta "_t);
    console.WriteLine("+ = lisää nopeutta "_t);
    console.WriteLine("ohjataan nuolinäppäimistä"_t);
    console.Sleep(20);
}

// Inside the mailbox's window the line break after the credits scrolls the
// empty first line away, which puts the top border on row 2.
void DrawField(Console& console) {
    constexpr char kShade = '\xB1';  // ▒
    const std::string indent(15, ' ');
    console.Clear();
    console.SetColour(15);
    console.WriteLine(std::string(77, ' '));
    console.WriteLine(indent + std::string(61, kShade) + ' ');
    const std::string side = indent + kShade + std::string(59, ' ') + kShade + ' ';
    for (int i = 0; i < 18; ++i) console.WriteLine(side);
    console.WriteLine(indent + std::string(61, kShade));
    console.SetColour(4);
    console.WriteLine(kCredit);
}

void StatusLine(Console& console, int row, int colour, std::string_view caption, int value) {
    console.Locate(row, 1);
    console.SetColour(colour);
    console.Write(caption);
    console.WriteNumber(value, true);
}

// The best player's name as the file gives it, cut only where it would run
// off the line it stands on (a wrapped line would scroll the mailbox's window).
constexpr std::size_t kLineWidth = kColumns;
std::string Fitted(const std::string& name, std::size_t room) { return name.substr(0, room); }

void DrawStatus(Console& console, const Visit& v) {
    StatusLine(console, 5, 13, console.Text("Aika: "_t), v.timeLeft);
    StatusLine(console, 3, 12, console.Text("Pisteet: "_t), v.score);
    StatusLine(console, 7, 3, console.Text("Nopeus: "_t), v.delay);
    StatusLine(console, 9, 15, console.Text("PARAS: "_t), v.best.score);
    console.Locate(10, 1);
    const std::string indent = "       ";
    console.WriteLine(indent + Fitted(v.best.name, kLineWidth - indent.size()));
    console.Locate(v.targetRow, v.targetColumn);
    console.SetColour(3);
    console.Write("+");
    console.SetColour(2);
}

// Seeds from the clock for every try; a seed that failed would fail again, so
// the next try waits until the clock shows another time.
void PlaceTarget(Console& console, Visit& v, float rowScale, int firstRow, int lastRow) {
    for (;;) {
        const float seed = console.TimeOfDay();
        console.Randomize(seed);
        const int column = static_cast<int>(std::floor(console.Rnd() * 74.0f));
        const int row = static_cast<int>(std::floor(console.Rnd() * rowScale));
        if (column >= kTargetLeftmost && column <= kTargetRightmost && row >= firstRow && row <= lastRow) {
            v.targetColumn = column;
            v.targetRow = row;
            return;
        }
        for (int i = 0; i < kMaxSeedNaps && console.TimeOfDay() == seed; ++i) console.Pause(kShortNap);
    }
}

// One step the way the player heads; the cell behind is blanked, at the edge
// too, where the player stays.
void Step(Console& console, Visit& v) {
    int blankRow = v.row;
    int blankColumn = v.column;
    switch (v.direction) {
        case Direction::Left:
            if (v.column > kLeftmost) --v.column;
            blankColumn = v.column + 1;
            break;
        case Direction::Right:
            if (v.column < kRightmost) ++v.column;
            blankColumn = v.column - 1;
            break;
        case Direction::Up:
            if (v.row > kTopmost) --v.row;
            blankRow = v.row + 1;
            break;
        case Direction::Down:
            if (v.row < kBottommost) ++v.row;
            blankRow = v.row - 1;
            break;
        case Direction::None:
            return;
    }
    console.Locate(blankRow, blankColumn);
    console.Write(" ");
}

Outcome PlayFrames(Console& console, Visit& v) {
    for (;;) {
        --v.timeLeft;
        const std::string key = console.PollKey();
        DrawStatus(console, v);
        console.Pause(v.delay);
        if (v.row == v.targetRow && v.column == v.targetColumn) {
            // Caught: the key of this frame goes unheeded.
            Add(v.score, kPointsPerHit);
            console.Tone(1000, 2);
            PlaceTarget(console, v, 16.0f, 3, 15);
            if (v.timeLeft == 0) return Outcome::TimeUp;
            continue;
        }
        Step(console, v);
        if (v.timeLeft == 0) return Outcome::TimeUp;
        if (key == kKeyLeft) v.direction = Direction::Left;
        if (key == kKeyRight) v.direction = Direction::Right;
        if (key == kKeyUp) v.direction = Direction::Up;
        if (key == kKeyDown) v.direction = Direction::Down;
        if (key == "+") {
            // Exactly 1000 is as fast as a press gets; from elsewhere the
            // count runs past it to nothing and below.
            if (v.delay != kSpeedStep) v.delay = AddSpeed(v.delay, -kSpeedStep);
            continue;
        }
        if (key == "-") {
            v.delay = AddSpeed(v.delay, kSpeedStep);
            continue;
        }
        if (key == "q" || key == "Q") return Outcome::Quit;
        console.Locate(v.row, v.column);
        console.Write("@");
        console.Pause(kStepPause);
    }
}

// After the time is up: a new best first, then the question until it is
// answered. True for another game.
bool TimeUp(Console& console, const std::string& playerName, const Visit& v) {
    const std::filesystem::path file = console.Places().SaveFile(kBestScoreFile);
    console.Clear();
    if (v.score > v.best.score) {
        console.WriteLine("PARAS PISTEMÄÄRÄ!"_t);
        const std::string before(console.Text("Entinen:"_t));
        const std::size_t scoreWidth = NumberText(v.best.score, false).size();
        console.Write(before + Fitted(v.best.name, kLineWidth - before.size() - scoreWidth));
        console.WriteNumber(v.best.score, true);
        console.Write(std::string(console.Text("Nykyinen:"_t)) + playerName);
        console.WriteNumber(v.score, true);
        console.WaitKey();
        if (!WriteBestScore(file, playerName, v.score)) {
            WriteNotice(console, "Parasta pistemäärää ei voitu tallentaa tiedostoon "_t + ScreenText(ShownPath(file)) + ".");
            console.WriteLine();
        }
    }
    for (;;) {
        console.WriteLine("Aika loppui !"_t);
        console.WriteLine("Too bad");
        const std::string answer = UpperAscii(console.ReadText("Haluatko pelata vielä<k/e>"_t, true));
        if (answer == console.Text("K"_t)) return true;
        if (answer == console.Text("E"_t)) return false;
        console.Sleep(5);
        console.Clear();
    }
}

}  // namespace

float CalibrateSpeed(Console& console) {
    NapIntoNextSecond(console, WholeSeconds(console));
    const long slept = NapIntoNextSecond(console, WholeSeconds(console));
    return static_cast<float>(slept / kClockReadCost);
}

void IceGame(Game& game) {
    Console& console = game.console;
    const std::string playerName = TrimmedName(game.state);
    Visit v;
    console.Clear();
    console.Write("Loading...");
    v.calibration = CalibrateSpeed(console);
    ShowKeyHelp(console);
    for (;;) {
        console.Clear();
        v.best = LoadBestScore(console.Places().SaveFile(kBestScoreFile));
        PlaceTarget(console, v, 15.0f, 4, 14);
        v.delay = static_cast<std::int32_t>(std::lround(v.calibration));
        v.timeLeft = kFrames;
        v.column = kStartColumn;
        v.row = kStartRow;
        DrawField(console);
        if (PlayFrames(console, v) == Outcome::Quit) break;
        if (!TimeUp(console, playerName, v)) break;
        v.score = 0;
    }
    console.Clear();
    console.Write("Sait "_t);
    console.WriteNumber(v.score);
    console.WriteLine("pistettä!"_t);
    console.WaitKey();
}

}  // namespace vorka
