/*
 * Passes the game's presentations and waits on to the wrapped device and writes the waits down as
 * lines of a recording. The constructor fixes the start clock and writes the header; a
 * presentation only refreshes a screen digest, which the next wait writes if it changed. A wait
 * also moves the clock that the game reads back. Finish comes last, since its line carries the
 * count of waits and the digest of the text before it.
 */
#include "wrappers/recording/record_device.hpp"

#include <algorithm>
#include <cmath>

namespace vorka {

using recording::Wait;

RecordDevice::RecordDevice(Device& inner, OutputFile& out, recording::Header header) : ForwardingDevice(inner), out_(out) {
    // Kept under a full day, because the reader refuses a start clock of 86,400,000,000 micros or
    // more.
    const double timeOfDay = std::clamp(Inner().SecondsSinceMidnight(), 0.0, 86399.999999);
    clock_ = std::llround(timeOfDay * 1e6);
    offset_ = Inner().MonotonicMicros() - clock_;
    header.startClock = clock_;
    Write(recording::HeaderLines(header));
    out_.Flush();
}

void RecordDevice::Write(const std::string& text) {
    if (failed_ || finished_) return;
    hash_ = recording::Fnv1a64(text, hash_);
    if (!out_.Write(text)) failed_ = true;
}

void RecordDevice::WritePending() {
    if (pendingNothing_ == 0) return;
    Wait run;
    run.count = pendingNothing_;
    pendingNothing_ = 0;
    Write(recording::WaitLine(run));
}

void RecordDevice::Present(const Frame& frame) {
    screen_.Update(frame);
    Inner().Present(frame);
}

std::optional<Input> RecordDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    Wait wait;
    if (!anyScreen_ || screen_.Current() != written_) {
        wait.screen = screen_.Current();
        written_ = screen_.Current();
        anyScreen_ = true;
    }
    // The wait ends in real time where it would end on the game clock.
    std::int64_t innerTimeout = timeoutMicros;
    if (timeoutMicros > 0) {
        // With 50,000 micros asked for and 20,000 already spent since the last wait, the inner
        // wait is 30,000.
        const std::int64_t left = clock_ + timeoutMicros + offset_ - Inner().MonotonicMicros();
        innerTimeout = std::clamp<std::int64_t>(left, 0, timeoutMicros);
    }
    if (timeoutMicros < 0) {
        WritePending();
        out_.Flush();  // the player may be away for long: the file holds everything so far
    }
    std::optional<Input> input = Inner().WaitInput(innerTimeout, kind);
    // The reader refuses longer keys, and the game must get the same cut key as the file.
    if (input && input->kind == Input::Kind::Key && input->key.size() > recording::kMaxKeyBytes)
        input->key.resize(recording::kMaxKeyBytes);

    // A key that is no key (empty) changes nothing for the game: a plain wait.
    if (input && input->kind == Input::Kind::Quit) {
        wait.kind = Wait::Kind::Quit;
        wait.status = std::clamp(input->status, 0, 255);
    } else if (input && !input->key.empty()) {
        wait.kind = Wait::Kind::Key;
        wait.key = input->key;
    }
    const std::int64_t real = Inner().MonotonicMicros() - offset_;
    const std::int64_t predicted =
        recording::PredictedClock(clock_, timeoutMicros, wait.kind != Wait::Kind::Nothing);
    std::int64_t next = predicted;
    // For a prediction of 2,050,000, a real 2,053,000 is put at 2,050,000, while a real 2,060,000
    // is kept and written as a step. The clock never goes back.
    if (real > predicted + recording::kClockSlackMicros || real < predicted - recording::kClockSlackMicros)
        next = std::max(clock_, real);
    if (next != predicted) wait.step = next - clock_;
    clock_ = next;

    ++waits_;
    // Plain timeouts are only counted here; WritePending later turns three of them into "n 3".
    if (wait.kind == Wait::Kind::Nothing && !wait.step && !wait.screen) {
        ++pendingNothing_;
    } else {
        WritePending();
        Write(recording::WaitLine(wait));
    }
    return input;
}

bool RecordDevice::Finish(int status) {
    if (finished_) return !failed_;
    WritePending();
    const std::string end = recording::EndLine(std::clamp(status, 0, 255), waits_, hash_);
    Write(end);
    finished_ = true;
    if (!out_.Flush()) failed_ = true;
    return !failed_;
}

}  // namespace vorka
