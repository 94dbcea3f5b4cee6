// The web page: the game in a browser tab, compiled with emscripten.
//
// What the player sees. The same picture as the window: 80x25 cells of 8x16
// pixels in the VGA font of fonts-pc (its glyphs taken from the font when the
// page is built and read from kGlyphFile), every colour through the 16-entry
// palette, colours 16-31 blinking at the VGA rate, a steady underline cursor
// in text mode, and the 640x480 graphics screen with its 80x30 grid over the
// pixels. The device composes the picture in memory and hands the page only
// the lines of it that changed; the page puts them on a canvas that it scales
// by whole factors without smoothing.
//
// Waiting costs nothing. A wait that finds no key suspends the program
// (Asyncify): the browser runs its event loop until a key, the caller's time
// limit or a blink change, and the program goes on where it stopped. A poll
// (a time limit of 0) never suspends.
//
// What comes back: the page keeps every key typed, in order, from the moment
// it opens, as the keyboard buffer of a DOS machine would. Characters arrive
// as their code points and become code page 437 bytes here (others are
// dropped); Enter, Backspace, Escape and Tab as their control bytes; the
// arrows as NUL and the scan letter. A tab has no Ctrl-C and no closed
// window: a Quit comes back only when the page ends the game itself, to
// play a recording the player opened.
//
// A recording shown: the page asks for it (TakeReplay) and steers it with
// its controls (ReplaySpeed, TakeReplayStep), which also wake a wait of the
// replay's, and shows where it stands (ShowReplayPlace).
//
// What a screen reader hears: at every wait the page is handed what the
// plain frontend would say there (KeyboardReading, the same code), each key
// wait cued, and the answers typed; the page puts it in a live region.
//
// Sound: square waves through Web Audio, with the lengths the console asks
// for. Time: performance.now() and the local clock of the browser.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/language.hpp"
#include "screen/device.hpp"

namespace vorka {

// Where the page puts the glyphs before the program starts: 256 glyphs of 16
// rows, one byte a row, the leftmost pixel in the high bit.
inline constexpr std::string_view kGlyphFile = "/page/VGA8X16.FNT";

class WebDevice : public Device {
public:
    // The screen reader's marks are in `language`. Check Failure() before
    // showing anything.
    explicit WebDevice(Language language);
    ~WebDevice() override;
    WebDevice(const WebDevice&) = delete;
    WebDevice& operator=(const WebDevice&) = delete;

    // What the player is told when the page's glyphs are missing or
    // damaged; empty when they were read.
    const std::string& Failure() const;

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override;
    double SecondsSinceMidnight() override;
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

    // After a game: the last screen stays, the page says how the game ended
    // and offers another; returns when the player takes it, with the screen
    // and the keyboard buffer empty for the new game.
    // Also returns when the page asks for a recording to be played.
    void AwaitNextGame(int status, const std::string& message);

    // The recording the page asks to be played: its path in the program's
    // folders, taken (asked for once); empty when none is asked for.
    std::string TakeReplay();
    // A new game or replay begins at once: the screen and the keyboard
    // buffer empty, the screen reader's marks in `language`.
    void Begin(Language language);
    // A replay of `waits` waits is shown (0: it is over); where it stands.
    void ShowReplay(long waits);
    void ShowReplayPlace(long wait, std::int64_t clock);
    // The viewer's pace: nothing while the replay stands still.
    std::optional<double> ReplaySpeed();
    bool TakeReplayStep();

private:
    std::optional<Input> WaitForKey(std::int64_t timeoutMicros);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A failure the game cannot go on from, shown on the page in place of the game.
void ShowPageFailure(const std::string& message);

// The key the page hands over as a number: a code point, or kExtendedKey plus
// the scan letter for the arrows. Nothing for what the game cannot type.
inline constexpr int kExtendedKey = 0x110000;
std::optional<std::string> KeyOfPageCode(int code);

}  // namespace vorka
