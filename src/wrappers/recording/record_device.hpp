// The recorder: a device that wraps whichever one shows the game and writes,
// as the game goes, every wait with what it brought, so that the game can be
// played again exactly (see record_format.hpp for the clock it keeps).
//
// While recording, the game runs on the game clock rather than on the wrapped
// device's: the clock moves at each wait to where the replay will put it, and
// the real waits are shortened by the time the game spent between them, so
// the game keeps the pace of the real clock (within a few milliseconds).
#pragma once

#include <cstdint>
#include <string>

#include "base/game_files.hpp"
#include "screen/device.hpp"
#include "wrappers/recording/record_format.hpp"

namespace vorka {

class RecordDevice : public ForwardingDevice {
public:
    // Writes the header at once; `out` (open, empty) stays the caller's. The
    // start clock is taken from the wrapped device's time of day.
    RecordDevice(Device& inner, OutputFile& out, recording::Header header);

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override { return clock_; }
    double SecondsSinceMidnight() override { return recording::TimeOfDay(clock_); }

    // Writes the closing line with the program's exit status. False when
    // anything could not be written.
    bool Finish(int status);

private:
    void Write(const std::string& text);
    void WritePending();

    OutputFile& out_;
    std::int64_t clock_ = 0;
    std::int64_t offset_ = 0;  // the wrapped device's clock minus the game clock
    recording::ScreenDigest screen_;
    std::uint64_t written_ = 0;  // the screen digest the file last holds
    bool anyScreen_ = false;
    int pendingNothing_ = 0;    // waits that ran out plainly, not yet written
    long waits_ = 0;
    std::uint64_t hash_ = recording::kFnvOffset;  // of every byte written
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace vorka
