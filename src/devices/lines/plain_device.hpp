// The game as lines of text, for a screen reader, a braille display, a slow
// link or a pipe: standard output gets plain UTF-8 lines, standard input is
// read as lines, and nothing else of the terminal is touched.
//
// Output. Whenever the game asks the player for something, what changed on
// the screen since the last time is written, read by ScreenText: new rows in
// screen order without trailing blanks, pictures as one mark, frames without
// their lines, boxes and blocks side by side each whole, and the prompt last
// without a line break. A wait for one key is cued with "[näppäin] " ("[key] "
// in English), which a line prompt never is, so the player always knows which
// of the two the game waits for. While the game runs by itself (a pause, the
// door game) the changes are written at most once a second, so a status line
// is heard as it moves. The marks are in the game's language (reader_words).
//
// Input. A line prompt takes one input line. A key wait takes one line too:
// an empty line is Enter, a line of one or more characters is those keys (the
// first for this wait, the rest for the key waits right after it, so that a
// code can be typed on one line), and a key name such as <ylös>, <up> or
// <esc> is that key, in either language. While the game runs by itself and looks at the keyboard, each
// line it finds is a key. When the input is not a terminal, each line read
// is echoed after its prompt, as a terminal would have shown it. The end of
// the input is the end of the game (as a closed window, exit status 0).
//
// Signals: while the program notes the signals from outside (StopSignals),
// one that came quits the game at its next wait with 128 + the signal.
//
// Sound: tones are silent; the beep is the line "[piippaus]" ("[beep]" in
// English; none when mute).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/language.hpp"
#include "screen/device.hpp"
#include "devices/lines/door_reading.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka {

struct PlainOptions {
    bool mute = false;
    int input = 0;   // the file descriptors read and written
    int output = 1;
    Language language = kOriginalLanguage;  // the game's: the marks and the keys' names are said in it
};

class PlainDevice : public Device {
public:
    explicit PlainDevice(PlainOptions options = {});
    ~PlainDevice() override;
    PlainDevice(const PlainDevice&) = delete;
    PlainDevice& operator=(const PlainDevice&) = delete;

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override;
    double SecondsSinceMidnight() override;
    void StartTone(double, int) override {}
    void Beep() override;

    // Writes what is left of the last screen; the game has ended.
    void Finish();

private:
    enum class Read { Line, Timeout, End };
    Read ReadLine(std::int64_t timeoutMicros, std::string& line);
    std::optional<Input> Prompted(std::int64_t timeoutMicros, WaitKind kind);
    std::optional<Input> Polled();
    void Idle(std::int64_t timeoutMicros);
    void WriteRunning();
    std::int64_t NextRunningWrite() const;
    std::string Again();
    void Write(const std::string& text);
    std::optional<Input> NextPending();
    Input EndOfInput();

    PlainOptions options_;
    bool echo_ = false;      // the input is not a terminal that echoes
    ScreenText screen_;
    DoorReading door_;
    std::string buffer_;     // bytes read, not yet a whole line
    bool ended_ = false;     // the input has ended
    bool running_ = false;   // the game waited for time since it last asked for a key
    std::deque<std::string> pending_;  // keys of the last line, not yet delivered
    bool pendingLine_ = false;         // ... and they are a typed line, Enter last
    std::int64_t lastWritten_ = 0;     // when the screen was last written (micros)
    std::int64_t lastWhole_ = 0;       // ... with its moving rows (a clock, a bar) too
    bool finished_ = false;
};

}  // namespace vorka
