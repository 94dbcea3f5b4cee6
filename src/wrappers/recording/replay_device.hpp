// The replayer: a device that plays a recording back to the game on the game
// clock. The game cannot tell it from the device that recorded: it gets the
// same keys at the same waits and reads the same clock, so it draws the same
// random numbers and the same screens.
//
// It may wrap a device that shows the replay (a terminal, a window), at full
// speed or in time with the recording; only a quit from that device (Ctrl-C,
// a closed window) is heeded, keys are not. Without one it shows nothing.
//
// Each wait's screen is compared with the digest the recording holds for it;
// the first difference ends the replay (the game gets a quit) and is kept for
// the report. A recording that holds no digests is not compared: the digest
// of each wait's screen is written to `digests` instead, when one is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/device.hpp"
#include "wrappers/recording/record_format.hpp"

namespace vorka {

// What the replayer knows before the first wait: the start clock, how the
// recording ended, and whether it holds screens to compare.
struct ReplayStart {
    std::int64_t startClock = 0;
    int exitStatus = 0;
    bool hasScreens = false;
};

// Someone who watches a shown replay and steers it while it plays: the pace
// may change at any moment, the replay may stand still at a wait and go on
// one wait at a time. Asked at every wait, and again while the display
// waits (a display that is steered wakes from its waits when the steering
// changes).
class ReplaySteering {
public:
    virtual ~ReplaySteering() = default;
    // Where the replay stands: the wait the game is at (counted from 1) and
    // the game clock there.
    virtual void At(long wait, std::int64_t clock) = 0;
    // The pace now: 1 for the recording's, 2 for twice that, 0 for as fast
    // as it goes; nothing while the replay stands still.
    virtual std::optional<double> Speed() = 0;
    // While it stands still: whether to play one wait (asked once for each).
    virtual bool TakeStep() = 0;
};

class ReplayDevice : public Device {
public:
    // speed: 0 for as fast as it goes, 1 for the pace of the recording, 2
    // for twice that. The recording (or the reader) must outlive the device.
    ReplayDevice(const recording::Recording& recording, Device* display, double speed, std::FILE* digests = nullptr);
    // The waits read from the file as the game asks for them, by a reader
    // past the header of a recording already read through once.
    ReplayDevice(ReplayStart start, recording::Reader& reader, Device* display, double speed,
                 std::FILE* digests = nullptr);

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override { return clock_; }
    double SecondsSinceMidnight() override { return recording::TimeOfDay(clock_); }
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

    // A shown replay steered from outside instead of a fixed speed; null: the
    // speed given. Before the first wait.
    void Steer(ReplaySteering* steering) { steering_ = steering; }

    // After the game has ended with `status`: whether the replay took the
    // recorded course to the recorded end, and if not, what differed (with
    // the screens as text), in every language.
    bool Agrees(int status);
    const Phrase& Report() const { return report_; }
    long Waits() const { return waits_; }
    long Screens() const { return screens_; }
    bool StoppedByViewer() const { return stoppedByViewer_; }
    // The recording turned out to be one no game recorded (a run of waits
    // that change nothing past the bound, or lines that changed since they
    // were first read): what to say, in every language; none when it did not.
    const std::optional<Phrase>& Refusal() const { return refusal_; }
    // The signal (SIGINT, SIGTERM, SIGPIPE ...) that stopped the replay; 0: none.
    int StopSignal() const { return stopSignal_; }

private:
    bool Pull();
    void Differ(Phrase what);
    void Pace();
    void PaceSteered(std::int64_t from);
    void NoteKey(const std::string& key);

    ReplayStart start_;
    std::function<bool(recording::Wait&)> pull_;
    const recording::Reader* reader_ = nullptr;
    Device* display_;
    double speed_;
    std::FILE* digests_;
    std::int64_t clock_ = 0;
    std::int64_t realStart_ = 0;
    ReplaySteering* steering_ = nullptr;
    // A steered replay keeps the recording's clock from this real time and
    // game clock on, at this speed; set again whenever the pace changes.
    std::int64_t anchorReal_ = 0;
    std::int64_t anchorClock_ = 0;
    double anchorSpeed_ = -1;
    std::int64_t lastYield_ = 0;

    recording::Wait current_;  // the recording's line of waits now played
    bool haveCurrent_ = false;
    bool endOfWaits_ = false;
    int usedOfRun_ = 0;      // waits of that line already played
    long still_ = 0;         // waits in a row that brought nothing and left the clock
    long waits_ = 0;
    long screens_ = 0;

    recording::ScreenDigest screen_;
    std::uint64_t expected_ = 0;  // the recording's screen at the last wait
    std::uint64_t reported_ = 0;
    bool anyReported_ = false;
    std::vector<Cell> cells_;      // the screen as shown now
    int rows_ = kTextRows;
    std::vector<Cell> agreed_;     // the last screen both showed
    int agreedRows_ = kTextRows;
    long agreedWait_ = 0;
    std::uint64_t agreedDigest_ = 0;

    std::string recentKeys_;
    std::size_t keysNoted_ = 0;

    bool differs_ = false;
    bool stoppedByViewer_ = false;
    int viewerStatus_ = 0;
    int stopSignal_ = 0;
    std::optional<Phrase> refusal_;
    Phrase report_;
};

}  // namespace vorka
