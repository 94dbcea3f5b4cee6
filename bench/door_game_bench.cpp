// The door game's pace on a real clock, and what it costs the machine.
//
// Plays ICE on a device that shows nothing and presses keys only when the
// game calls for them: a key to skip the key help, five "+" after 200 frames
// at the starting speed, "q" after 200 frames at the faster one, and a key at
// the end. The device waits as the terminal does, to the microsecond. The
// frame period is read from the "Aika:" counter as the game presents it, on
// the steady clock, and set beside the period the speed count means: the
// count and the fixed 500 after the "@", at 400 a millisecond. The CPU time
// is the process's own.
//
//     door_game_bench        (prints the figures; status 1 when they are off)
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "hub/start_up.hpp"
#include "screen/device.hpp"
#include "base/system_clock.hpp"
#include "screen/console.hpp"
#include "terminal/door_game.hpp"

namespace {

using namespace vorka;

constexpr int kFramesMeasured = 200;
constexpr int kPlusPresses = 5;
constexpr int kSettleFrames = 2;  // the "+" frames are short ones of their own
constexpr long kStepPause = 500;  // the door game's fixed pause after the "@"

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Phase {
    std::vector<double> startsMicros;  // one per frame, in order
    double cpuAtStart = 0;
    double cpuAtEnd = 0;
    long speed = 0;  // the count under "Nopeus:" while the phase ran
    double IntendedMillis() const {
        return static_cast<double>(speed + kStepPause) / static_cast<double>(Console::kPauseIterationsPerMilli);
    }
    double OffPercent() const { return 100.0 * (MeanMillis() / IntendedMillis() - 1.0); }
    double MeanMillis() const {
        return (startsMicros.back() - startsMicros.front()) / 1000.0 / static_cast<double>(startsMicros.size() - 1);
    }
    double WorstMillis() const {
        double worst = 0;
        for (std::size_t i = 1; i < startsMicros.size(); ++i)
            worst = std::max(worst, (startsMicros[i] - startsMicros[i - 1]) / 1000.0);
        return worst;
    }
    double CpuPercent() const {
        return 100.0 * (cpuAtEnd - cpuAtStart) / ((startsMicros.back() - startsMicros.front()) / 1e6);
    }
};

// Shows nothing, sleeps for real, and plays the part of the player.
class BenchDevice : public Device {
public:
    void Present(const Frame& frame) override {
        const std::string help = RowText(frame, 1);
        if (stage_ == Stage::Help && help.rfind("T", 0) == 0 && help.find("peliin") != std::string::npos) {
            keys_.push_back("x");
            stage_ = Stage::Starting;
            return;
        }
        if (RowText(frame, 1).rfind("Sait ", 0) == 0) {
            keys_.push_back("x");
            return;
        }
        const std::string timeRow = RowText(frame, 5);
        if (timeRow.rfind("Aika: ", 0) != 0) return;
        const int left = std::atoi(timeRow.c_str() + 6);
        if (left == lastLeft_) return;
        lastLeft_ = left;
        const double now = static_cast<double>(MonotonicMicros());
        switch (stage_) {
            case Stage::Help:
            case Stage::Starting:
                Record(starting, now);
                if (static_cast<int>(starting.startsMicros.size()) > kFramesMeasured) {
                    starting.cpuAtEnd = CpuSeconds();
                    for (int i = 0; i < kPlusPresses; ++i) keys_.push_back("+");
                    stage_ = Stage::Settling;
                    settle_ = kPlusPresses + kSettleFrames;
                }
                break;
            case Stage::Settling:
                if (--settle_ == 0) stage_ = Stage::Faster;
                break;
            case Stage::Faster:
                Record(faster, now);
                if (static_cast<int>(faster.startsMicros.size()) > kFramesMeasured) {
                    faster.cpuAtEnd = CpuSeconds();
                    keys_.push_back("q");
                    stage_ = Stage::Done;
                }
                break;
            case Stage::Done:
                break;
        }
        // The count alone, left of the field's border.
        speedShown = RowText(frame, 7).substr(0, 15);
        speedShown.erase(speedShown.find_last_not_of(' ') + 1);
        const long speed = std::atol(speedShown.c_str() + 8);  // after "Nopeus: "
        if (stage_ == Stage::Starting) starting.speed = speed;
        if (stage_ == Stage::Faster) faster.speed = speed;
    }

    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind) override {
        if (!keys_.empty()) {
            Input input{Input::Kind::Key, keys_.front(), 0};
            keys_.pop_front();
            return input;
        }
        if (timeoutMicros < 0) {
            // Nothing in this run waits for a key the bench did not plan.
            std::fprintf(stderr, "door_game_bench: the game waits for a key nobody planned\n");
            return Input{Input::Kind::Quit, {}, 2};
        }
        const timespec wait{static_cast<time_t>(timeoutMicros / 1'000'000),
                            static_cast<long>(timeoutMicros % 1'000'000) * 1000};
        ::ppoll(nullptr, 0, &wait, nullptr);
        return std::nullopt;
    }

    std::int64_t MonotonicMicros() override { return SteadyMicros(); }

    double SecondsSinceMidnight() override { return LocalSecondsSinceMidnight(); }

    void StartTone(double, int) override {}
    void Beep() override {}

    Phase starting;
    Phase faster;
    std::string speedShown;

private:
    enum class Stage { Help, Starting, Settling, Faster, Done };

    static std::string RowText(const Frame& frame, int row) {
        std::string text;
        for (int c = 0; c < kColumns; ++c)
            text.push_back(static_cast<char>(frame.cells[static_cast<std::size_t>(row - 1) * kColumns + c].ch));
        return text;
    }
    static void Record(Phase& phase, double now) {
        if (phase.startsMicros.empty()) phase.cpuAtStart = CpuSeconds();
        phase.startsMicros.push_back(now);
    }

    Stage stage_ = Stage::Help;
    int lastLeft_ = -1;
    int settle_ = 0;
    std::deque<std::string> keys_;
};

}  // namespace

int main() {
    namespace fs = std::filesystem;
    // The game writes TOPONE.DAT where it runs: a folder of its own.
    std::string templ = (fs::temp_directory_path() / "vorka-bench-XXXXXX").string();
    if (!mkdtemp(templ.data())) return 2;
    const fs::path folder = templ;
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    BenchDevice device;
    Console console(device);
    Game game(console);
    game.state = FreshState();
    SetName(game.state, "Bench");
    int status = 0;
    try {
        IceGame(game);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (status != 0 || device.starting.startsMicros.size() < 2 || device.faster.startsMicros.size() < 2) {
        std::fprintf(stderr, "door_game_bench: the game did not play through\n");
        return 2;
    }

    const Phase& a = device.starting;
    const Phase& b = device.faster;
    std::printf("door game, %d frames each\n", kFramesMeasured);
    std::printf("  starting speed: %6.2f ms a frame (meant %6.2f, %+5.2f %%; worst %6.2f), 1400 frames in %5.1f s, "
                "CPU %5.2f %%\n",
                a.MeanMillis(), a.IntendedMillis(), a.OffPercent(), a.WorstMillis(), a.MeanMillis() * 1.4,
                a.CpuPercent());
    std::printf("  after %d \"+\":   %6.2f ms a frame (meant %6.2f, %+5.2f %%; worst %6.2f), %4.1f %% faster, "
                "CPU %5.2f %%\n",
                kPlusPresses, b.MeanMillis(), b.IntendedMillis(), b.OffPercent(), b.WorstMillis(),
                100.0 * (1.0 - b.MeanMillis() / a.MeanMillis()), b.CpuPercent());
    std::printf("  last shown: %s\n", device.speedShown.c_str());

    // What a player would call wrong: a pace far from a steady 50-60 ms, or
    // not the one its count means, "+" that does not speed it up by a few per
    // cent a press, or a game that keeps a core busy while it mostly sleeps.
    bool ok = true;
    if (std::abs(a.OffPercent()) > 1 || std::abs(b.OffPercent()) > 1) ok = false;
    if (a.MeanMillis() < 45 || a.MeanMillis() > 65) ok = false;
    const double perPress = (1.0 - b.MeanMillis() / a.MeanMillis()) / kPlusPresses;
    if (perPress < 0.02 || perPress > 0.08) ok = false;
    if (a.CpuPercent() > 5 || b.CpuPercent() > 5) ok = false;
    if (!ok) std::printf("  OUT OF RANGE\n");
    return ok ? 0 : 1;
}
