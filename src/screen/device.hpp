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
#include <string_view>
#include <utility>

#include "base/cp437.hpp"

namespace vorka {

// One character cell: a code page 437 byte and its colours. Foreground 0-15,
// 16-31 for the blinking forms; background 0-7.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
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
    bool cellsChanged = false;               // some cell differs from the last presentation
    std::span<const std::uint8_t> pixels;    // 640*480 colour indexes in graphics mode
    bool pixelsChanged = false;              // pixels differ from the last presentation
    bool modeChanged = false;                // text <-> graphics since the last presentation
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;  // 0-based
    int cursorCol = 0;
    // How many rows the text window scrolled up since the last presentation,
    // and the window's first and last rows (0-based): a reader of the screen
    // knows the rows that moved from rows that were written again.
    int scrolled = 0;
    int scrollTop = 0;
    int scrollBottom = kTextRows - 1;
};

// The keys as the game reads them. A key is one code page 437 byte, or an
// extended key: NUL followed by its scan letter.
inline constexpr std::string_view kKeyEnter = "\r";
inline constexpr std::string_view kKeyBackspace = "\b";
inline constexpr std::string_view kKeyTab = "\t";
inline constexpr std::string_view kKeyEscape = "\x1b";
inline constexpr std::string_view kKeyUp{"\0H", 2};
inline constexpr std::string_view kKeyDown{"\0P", 2};
inline constexpr std::string_view kKeyLeft{"\0K", 2};
inline constexpr std::string_view kKeyRight{"\0M", 2};
inline constexpr std::string_view kKeyHome{"\0G", 2};
inline constexpr std::string_view kKeyEnd{"\0O", 2};
inline constexpr std::string_view kKeyPageUp{"\0I", 2};
inline constexpr std::string_view kKeyPageDown{"\0Q", 2};
inline constexpr std::string_view kKeyInsert{"\0R", 2};
inline constexpr std::string_view kKeyDelete{"\0S", 2};
// The function keys F1-F10 have the scan letters from ';' on.
inline constexpr char kScanF1 = ';';

// The byte a typed character stands for: a printable character's code page
// 437 byte. Nothing for a control character (C0, DEL, C1), for a character
// without a byte, and for the glyph of a control byte (a typed note sign is
// byte 13 and would act as Enter).
constexpr std::optional<std::uint8_t> TypedByte(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) return std::nullopt;
    const auto byte = UnicodeToCp437(ch);
    if (!byte || *byte < 0x20) return std::nullopt;
    return byte;
}

// The key a character from a keyboard stands for: Enter (CR or LF),
// Backspace (BS or DEL), Tab and Escape as their keys, a printable character
// as its byte (TypedByte); nothing for the rest.
inline std::optional<std::string> KeyOfCharacter(char32_t ch) {
    if (ch == '\r' || ch == '\n') return std::string(kKeyEnter);
    if (ch == 0x08 || ch == 0x7F) return std::string(kKeyBackspace);
    if (ch == '\t') return std::string(kKeyTab);
    if (ch == 0x1B) return std::string(kKeyEscape);
    if (const auto byte = TypedByte(ch)) return std::string(1, static_cast<char>(*byte));
    return std::nullopt;
}

// What a device can deliver.
struct Input {
    enum class Kind { Key, Quit };
    Kind kind = Kind::Key;
    std::string key;  // a key (see kKeyUp and the rest above)
    int status = 0;   // for Quit: the exit status (130 for Ctrl-C, 0 for a closed window)
};

// What the game waits for when it asks the device for input.
enum class WaitKind {
    Key,   // a key the player is asked for: "press any key", a code
    Line,  // the next key of a line being typed, up to Enter
    Time,  // a pause, a sleep or a tone: a key may come, none is asked for
    Poll,  // a look at the keyboard that does not wait (the door game's steering)
};

// The speaker's beep: how long the console waits it out, and its pitch where
// a device makes it as a tone.
inline constexpr int kBeepMillis = 150;
inline constexpr int kBeepHertz = 800;

// On the web page the game runs on the browser's own thread: when it waits for
// a key, the whole stack of calls is unwound to the browser and wound up again
// once the key comes (emscripten's Asyncify). Only the functions that can be on
// the stack at such a wait are built to do that, and the fewer they are, the
// smaller the page's program. The page's build finds them by following the
// direct calls back from its waits; a call through a pointer it cannot follow.
// So a call through a pointer that may lead to a wait is made only in
// Device::WaitInput and WaitingCall::Call, which web/CMakeLists.txt names to
// the build: their calls through pointers are built for waiting. Each begins
// with MayWait(), a call the build takes for a wait, so that their callers are
// built for waiting too. Anywhere but on the page MayWait() is nothing.
#ifdef __EMSCRIPTEN__
extern "C" void vorka_page_may_wait(void (*self)());
inline void MayWait() { vorka_page_may_wait(nullptr); }
// `self` is the function that calls it: a function whose address is taken
// stays a function of its own, never merged into its one caller by the
// page's optimiser (which would leave its call through a pointer unnamed).
template <class Function>
inline void MayWait(Function* self) { vorka_page_may_wait(reinterpret_cast<void (*)()>(self)); }
#else
inline void MayWait() {}
template <class Function>
inline void MayWait(Function*) {}
#endif

// The call through a pointer that may lead to a wait, for a plain function
// pointer (a std::function makes its call inside the library, out of the
// build's sight: see WaitingAction in console.hpp for one that is seen).
template <class Result, class... Parameters>
struct WaitingCall {
    [[gnu::noinline]] static Result Call(Result (*call)(Parameters...), Parameters... args) {
        MayWait(&Call);
        return call(std::forward<Parameters>(args)...);
    }
};

// Calls the function `call` points to with `args`, as WaitingCall does.
template <class Result, class... Parameters, class... Args>
Result CallWaiting(Result (*call)(Parameters...), Args&&... args) {
    return WaitingCall<Result, Parameters...>::Call(call, std::forward<Args>(args)...);
}

class Device {
public:
    virtual ~Device() = default;

    // Shows the frame. The console hands it whole at each wait where something changed; a device keeps what it
    // last showed and sends its screen only the cells that differ (after a resize, redraws all).
    virtual void Present(const Frame& frame) = 0;

    // Blocks up to timeoutMicros µs (negative: no limit), never spinning, for one input for a wait of
    // `kind`. A device whose clock is coarser rounds up, never down: an early return is a spin.
    // Every wait of the game comes through here (see MayWait); a device does its part in AwaitInput.
    [[gnu::noinline]] std::optional<Input> WaitInput(std::int64_t timeoutMicros, WaitKind kind) {
        MayWait();
        return AwaitInput(timeoutMicros, kind);
    }
    virtual std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) = 0;

    // A monotonic clock in microseconds that never jumps at midnight.
    virtual std::int64_t MonotonicMicros() = 0;

    // The local time of day in seconds since midnight.
    virtual double SecondsSinceMidnight() = 0;

    // Starts a square wave (0 Hz: a rest) and returns at once; the console waits out its length.
    virtual void StartTone(double hertz, int milliseconds) = 0;

    // Starts the speaker's beep and returns at once; the console waits out kBeepMillis.
    virtual void Beep() = 0;
};

// A device around another that hands it every call: a wrapper (the sound,
// the transcript, the recorder) overrides only what it changes.
class ForwardingDevice : public Device {
public:
    explicit ForwardingDevice(Device& inner) : inner_(inner) {}

    void Present(const Frame& frame) override { inner_.Present(frame); }
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override {
        return inner_.WaitInput(timeoutMicros, kind);
    }
    std::int64_t MonotonicMicros() override { return inner_.MonotonicMicros(); }
    double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
    void StartTone(double hertz, int milliseconds) override { inner_.StartTone(hertz, milliseconds); }
    void Beep() override { inner_.Beep(); }

protected:
    Device& Inner() const { return inner_; }

private:
    Device& inner_;
};

}  // namespace vorka
