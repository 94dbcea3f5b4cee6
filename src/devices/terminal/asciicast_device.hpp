// A replay as an asciicast (version 2): the file terminal recordings travel
// in, which any of its players shows as the terminal showed the game. The
// header gives the 80x25 screen; each event is what the terminal would be
// sent at that moment: UTF-8, SGR colours (the xterm 256 colours), and only
// the cells that changed since the last event, each run of them after a
// cursor move, the cursor last (hidden on the graphics screen, as the
// terminal hides it).
//
// It shows nothing and reads no keys. Its clock is its own: a wait moves it
// at once by the wait's length, so a replay paced by it (--replay-speed)
// runs as fast as it goes while every event carries the time the replay's
// pace gives it: at speed 1, the recorded times.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/output_file.hpp"
#include "screen/device.hpp"

namespace vorka {

class AsciicastDevice : public Device {
public:
    // Writes the header at once; `out` (open, empty) stays the caller's.
    explicit AsciicastDevice(OutputFile& out);

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override { return now_; }
    double SecondsSinceMidnight() override { return static_cast<double>(now_) / 1e6; }
    void StartTone(double, int) override {}
    void Beep() override {}

    // The last event: what is left to send. The file's writes are the
    // caller's to check (OutputFile::Close).
    void Finish();
    long Events() const { return events_; }

private:
    void Emit();

    OutputFile& out_;
    std::int64_t now_ = 0;
    long events_ = 0;
    bool haveFrame_ = false;
    bool graphics_ = false;
    std::vector<Cell> cells_;
    std::vector<int> discs_;
    std::array<std::uint8_t, 16> palette_{};
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    // What the terminal shows after the last event: each cell's glyph with
    // its colours, the cursor.
    std::vector<std::string> shown_;
    bool cursorVisible_ = true;
    int shownCursorRow_ = -1;
    int shownCursorCol_ = -1;
};

// A text as a JSON string, quotes included: UTF-8 kept, control characters
// and the quote and backslash escaped.
std::string JsonString(std::string_view text);

}  // namespace vorka
