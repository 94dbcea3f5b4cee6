// The contract between the console and whatever shows the game: a terminal, a
// window, or the scripted device of the tests. The console owns every cell and
// every pixel; a device only presents what it is handed, delivers keys, tells
// the time and makes tones. A device never changes the game's state: a closed
// window or Ctrl-C comes back as an Input of kind Quit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorka {

// One character cell: a code page 437 byte and its colours. Foreground 0-15,
// 16-31 for the blinking forms; background 0-7.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A run of neighbouring cells on one row that share their colours and changed
// since the last presentation. Rows and columns count from 0 here.
struct CellRun {
    int row = 0;
    int col = 0;
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    std::string text;  // code page 437 bytes
};

inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kColumns = 80;
inline constexpr int kPixelWidth = 640;
inline constexpr int kPixelHeight = 480;

// The standard EGA values of the 16 text colours (6-bit rgbRGB).
inline constexpr std::array<std::uint8_t, 16> kStandardPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Everything a device needs to show the screen as the console sees it.
struct Frame {
    bool graphics = false;     // the 640x480 screen with its 80x30 grid
    int rows = kTextRows;      // 25 in text mode, 30 in graphics mode
    std::span<const Cell> cells;             // rows * 80, row-major
    std::span<const std::uint8_t> pixels;    // 640*480 colour indexes in graphics mode
    bool pixelsChanged = false;              // pixels differ from the last presentation
    bool modeChanged = false;                // text <-> graphics since the last presentation
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;  // 0-based
    int cursorCol = 0;
};

// What a device can deliver.
struct Input {
    enum class Kind { Key, Quit };
    Kind kind = Kind::Key;
    // A key: one code page 437 byte, or an extended key as NUL followed by its
    // scan letter (H up, P down, K left, M right).
    std::string key;
    int status = 0;  // for Quit: the exit status (130 for Ctrl-C, 0 for a closed window)
};

// What the game waits for when it next asks the device for input.
enum class WaitKind {
    Key,   // a key the player is asked for: "press any key", a code
    Line,  // the next key of a line being typed, up to Enter
    Time,  // a pause, a sleep or a tone: a key may come, none is asked for
    Poll,  // a look at the keyboard that does not wait (the door game's steering)
};

class Device {
public:
    virtual ~Device() = default;

    // Show the frame. `changed` lists the runs of cells that differ from the
    // previous call; a device that lost its picture (resize) may redraw all.
    virtual void Present(const Frame& frame, std::span<const CellRun> changed) = 0;

    // Block for at most timeoutMs milliseconds (negative: without limit) for
    // one input. Never spins; returns nothing when the time ran out.
    virtual std::optional<Input> WaitInput(int timeoutMs) = 0;

    // Said before every WaitInput: what the game is waiting for. A device
    // that reads whole lines (plain text) needs it; the others may ignore it.
    virtual void WaitingFor(WaitKind) {}

    // A monotonic clock in microseconds; it never jumps at midnight.
    virtual std::int64_t MonotonicMicros() = 0;

    // Local time of day in seconds since midnight.
    virtual double SecondsSinceMidnight() = 0;

    // Start a square-wave tone of the given length and return at once; the
    // console waits out the length itself. Frequency 0 is a rest.
    virtual void StartTone(double hertz, int milliseconds) = 0;

    // A short beep of the speaker (the console waits out its length).
    virtual void Beep() = 0;
};

}  // namespace vorka
