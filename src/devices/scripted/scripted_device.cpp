/*
 * Serves keys, idle spells and quits from a queue, on a clock that only AwaitInput moves.
 * Typed-ahead keys go out first, even to a poll, while queued steps need a nonzero timeout.
 * Present and StartTone keep a record for later checks, each tone stamped with the virtual time.
 */
#include "devices/scripted/scripted_device.hpp"

#include <cmath>

namespace vorka {

void ScriptedDevice::Type(std::string_view keys) {
    for (char c : keys) steps_.push_back(Step{Step::Kind::Key, std::string(1, c), 0});
}

// Both bytes sit in one step, so a single wait returns the whole key; Type would split them into
// two.
void ScriptedDevice::Arrow(char scan) {
    steps_.push_back(Step{Step::Kind::Key, std::string{'\0', scan}, 0});
}

void ScriptedDevice::Idle(std::int64_t millis) { steps_.push_back(Step{Step::Kind::Idle, {}, millis * 1000}); }

void ScriptedDevice::Quit() { steps_.push_back(Step{Step::Kind::Quit, {}, 0}); }

double ScriptedDevice::SecondsSinceMidnight() {
    return std::fmod(midnightOffset_ + static_cast<double>(now_) / 1e6, 86400.0);
}

void ScriptedDevice::Present(const Frame& frame) {
    ++presents_;
    lastCellsChanged_ = frame.cellsChanged;
    if (frame.graphics) sawGraphics_ = true;
    if (frame.palette != palettes_.back()) palettes_.push_back(frame.palette);
}

std::optional<Input> ScriptedDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind /*kind*/) {
    if (!typeAhead_.empty()) {
        std::size_t n = (typeAhead_[0] == '\0' && typeAhead_.size() > 1) ? 2 : 1;
        Input input{Input::Kind::Key, typeAhead_.substr(0, n), 0};
        typeAhead_.erase(0, n);
        return input;
    }
    if (timeoutMicros == 0) return std::nullopt;  // a poll sees only what was typed ahead
    std::int64_t budget = timeoutMicros;
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (step.kind == Step::Kind::Key) {
            Input input{Input::Kind::Key, step.key, 0};
            steps_.pop_front();
            return input;
        }
        if (step.kind == Step::Kind::Quit) {
            steps_.pop_front();
            return Input{Input::Kind::Quit, {}, 130};
        }
        const std::int64_t idle = step.micros;
        // An idle of 500 ms met by a 200 ms wait leaves 300 ms for the next; one equal to the
        // budget is used up, and a key queued behind it still arrives.
        if (budget >= 0 && idle > budget) {
            now_ += budget;
            step.micros -= budget;
            return std::nullopt;
        }
        now_ += idle;
        if (budget >= 0) budget -= idle;
        steps_.pop_front();
    }
    // A negative timeout has no end to advance the clock to.
    if (budget < 0) throw ScriptExhausted{"the game waits for input and the script has none left"};
    now_ += budget;
    return std::nullopt;
}

void ScriptedDevice::StartTone(double hertz, int milliseconds) {
    tones_.push_back(RecordedTone{hertz, milliseconds, now_});
}

}  // namespace vorka
