// The device of the tests: input comes from a script, the clock is virtual and
// moves only while the game waits, tones are recorded, and the screen is the
// console's own model (read it through the console).
//
// Script steps are consumed only by waits that may block (a key wait, a line
// read, a sleep, a pause, a tone). A poll that never waits sees only the keys
// put in with TypeAhead, as a real keyboard buffer holds what was typed before.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "screen/device.hpp"

namespace vorka {

struct ScriptExhausted {
    std::string what;
};

struct RecordedTone {
    double hertz;
    int milliseconds;
    std::int64_t atMicros;
};

class ScriptedDevice : public Device {
public:
    // Keys, one byte each (use "\r" for Enter, "\b" for Backspace, "\x1b" for
    // Escape, and Arrow() for the extended keys).
    void Type(std::string_view keys);
    void TypeLine(std::string_view line) { Type(line); Type("\r"); }
    void TypeAhead(std::string_view keys) { typeAhead_.append(keys); }
    void Arrow(char scan);            // NUL + scan letter as one key
    void Idle(std::int64_t millis);   // the player does nothing for a while
    void Quit();                      // the window closed / Ctrl-C
    bool ScriptDone() const { return steps_.empty() && typeAhead_.empty(); }

    void SetTimeOfDay(double seconds) { midnightOffset_ = seconds; }
    std::int64_t Now() const { return now_; }

    const std::vector<RecordedTone>& Tones() const { return tones_; }
    int Beeps() const { return beeps_; }
    // Every palette the device was shown, in order (only changes are kept).
    const std::vector<std::array<std::uint8_t, 16>>& Palettes() const { return palettes_; }
    int Presents() const { return presents_; }
    // Whether the cells of the last presentation differed from the one before.
    bool LastCellsChanged() const { return lastCellsChanged_; }
    bool SawGraphics() const { return sawGraphics_; }

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override { return now_; }
    double SecondsSinceMidnight() override;
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override { ++beeps_; }

private:
    struct Step {
        enum class Kind { Key, Idle, Quit } kind;
        std::string key;
        std::int64_t micros = 0;
    };
    std::deque<Step> steps_;
    std::string typeAhead_;
    std::int64_t now_ = 1'000'000;  // micros
    double midnightOffset_ = 12 * 3600.0;
    std::vector<RecordedTone> tones_;
    int beeps_ = 0;
    std::vector<std::array<std::uint8_t, 16>> palettes_{kStandardPalette};
    int presents_ = 0;
    bool lastCellsChanged_ = false;
    bool sawGraphics_ = false;
};

}  // namespace vorka
