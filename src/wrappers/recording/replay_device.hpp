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
#include <string>
#include <vector>

#include "screen/device.hpp"
#include "wrappers/recording/record_format.hpp"

namespace vorka {

class ReplayDevice : public Device {
public:
    // speed: 0 for as fast as it goes, 1 for the pace of the recording, 2
    // for twice that. The recording must outlive the device.
    ReplayDevice(const recording::Recording& recording, Device* display, double speed, std::FILE* digests = nullptr);

    void Present(const Frame& frame, std::span<const CellRun> changed) override;
    std::optional<Input> WaitInput(int timeoutMs, WaitKind kind) override;
    std::int64_t MonotonicMicros() override { return clock_; }
    double SecondsSinceMidnight() override { return recording::TimeOfDay(clock_); }
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

    // After the game has ended with `status`: whether the replay took the
    // recorded course to the recorded end, and if not, what differed (with
    // the screens as text).
    bool Agrees(int status);
    const std::string& Report() const { return report_; }
    long Waits() const { return waits_; }
    long Screens() const { return screens_; }
    bool StoppedByViewer() const { return stoppedByViewer_; }

private:
    void Differ(std::string what);
    void Pace();
    void NoteKey(const std::string& key);
    std::string WaitName(const recording::Wait& wait) const;

    const recording::Recording& recording_;
    Device* display_;
    double speed_;
    std::FILE* digests_;
    std::int64_t clock_ = 0;
    std::int64_t realStart_ = 0;

    std::size_t next_ = 0;   // the recording's next line of waits
    int usedOfRun_ = 0;      // waits of that line already played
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
    std::string report_;
};

}  // namespace vorka
