// The arithmetic of the window's picture that needs no window: what an EGA
// palette value looks like, where the picture sits in a window of any size,
// and when blinking text is lit. Kept apart from SDL so the tests can check
// it without a display.
#pragma once

#include <cstdint>

namespace vorka {

// Where the picture sits in the window, in window pixels.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 0;  // the whole factor; 0 when the window is smaller than the picture
};

namespace window {

// 0xRRGGBB of a 6-bit EGA value rgbRGB (each primary bit 2/3, each
// secondary bit 1/3 of full strength).
std::uint32_t EgaRgb(std::uint8_t ega);

// The largest whole scale of the picture that fits the window, centred;
// shrunk with its aspect kept when even one whole size does not fit.
PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The time of the next blink change after nowMicros, and whether blinking
// cells show their character at nowMicros.
inline constexpr std::int64_t kBlinkHalfPeriodMicros = 266'667;  // 32 frames at 60 Hz a cycle
bool BlinkShown(std::int64_t nowMicros);
std::int64_t NextBlinkChange(std::int64_t nowMicros);

}  // namespace window

}  // namespace vorka
