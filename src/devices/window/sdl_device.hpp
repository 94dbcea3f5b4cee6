// The window: the game on a VGA screen of its own, drawn with SDL2.
//
// What the player sees. Text mode is 80x25 cells of 8x16 pixels (640x400)
// drawn with the IBM VGA font of Debian's fonts-pc; the graphics screen is its
// 640x480 pixels with the 80x30 text grid drawn over them (a blank cell on
// background 0 lets the pixels show). Every colour goes through the 16-entry
// palette of 6-bit EGA values, so a changed entry recolours the screen at
// once. Colours 16-31 blink at the VGA rate; the cursor is a steady
// underline. The picture is scaled by the largest whole factor that fits the
// window, centred on black; a window smaller than the picture shrinks it.
//
// Waiting costs nothing: the device sleeps in the event queue and wakes only
// for an event, the caller's time limit, or a blink while blinking cells are
// on screen.
//
// What comes back: typed characters as code page 437 bytes (others are
// dropped), arrows as NUL and the scan letter, Backspace, Enter, Escape and
// Tab as their control bytes, Ctrl-C and a closed window as Quit. Alt-Enter
// switches full screen.
//
// The device makes no sound (see AudibleDevice).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/device.hpp"
#include "devices/vga/vga_font.hpp"
#include "devices/vga/window_picture.hpp"

namespace vorka {

struct SdlOptions {
    int scale = 0;  // the window's first size in whole picture sizes; 0: what fits the display
};

// What the window shows, read back from it (for the tests).
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row-major
};

class SdlDevice : public Device {
public:
    // Opens the window; throws std::runtime_error with a message for the
    // player when there is no display or the VGA font is missing.
    explicit SdlDevice(SdlOptions options = {});
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override;
    double SecondsSinceMidnight() override;
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

    // Draws the window again and reads back what it shows.
    Snapshot TakeSnapshot();
    PictureRect Picture() const;
    std::uint32_t WindowId() const;
    // How many times the window was drawn: idle waits must not add to it.
    std::uint64_t FramesDrawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How typed text reaches the game, public for the tests (the font and the
// picture's arithmetic are in the headers above).
namespace window {

// The code page 437 keys of typed UTF-8 text; characters without a code page
// 437 form and control characters are dropped.
std::vector<std::string> KeysOfText(std::string_view utf8);

}  // namespace window

}  // namespace vorka
