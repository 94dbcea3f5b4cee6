/*
 * Pure arithmetic on the arguments, for colours, placement and blink timing; BlinkShown and
 * NextBlinkChange divide the clock by the same half period, so the phase flips exactly at the
 * times the second one returns.
 */
#include "devices/vga/window_picture.hpp"

#include <algorithm>

namespace vorka::window {

std::uint32_t EgaRgb(std::uint8_t ega) {
    // Value 0x14 has bits 2 and 4 set: red 0xAA, green 0x55 and blue 0 make 0xAA5500.
    auto level = [ega](int primary, int secondary) {
        return static_cast<std::uint32_t>(((ega >> primary) & 1) * 0xAA + ((ega >> secondary) & 1) * 0x55);
    };
    return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureRect rect;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return rect;
    // Whole division gives 0 when the picture does not fit, and the tighter side then decides:
    // 640x400 in a 320x400 window becomes 320x200 at y 100.
    rect.scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (rect.scale >= 1) {
        rect.width = pictureWidth * rect.scale;
        rect.height = pictureHeight * rect.scale;
    } else if (static_cast<long>(windowWidth) * pictureHeight < static_cast<long>(windowHeight) * pictureWidth) {
        rect.width = windowWidth;
        rect.height = static_cast<int>(static_cast<long>(windowWidth) * pictureHeight / pictureWidth);
    } else {
        rect.height = windowHeight;
        rect.width = static_cast<int>(static_cast<long>(windowHeight) * pictureWidth / pictureHeight);
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

bool BlinkShown(std::int64_t nowMicros) { return (nowMicros / kBlinkHalfPeriodMicros) % 2 == 0; }

std::int64_t NextBlinkChange(std::int64_t nowMicros) {
    return (nowMicros / kBlinkHalfPeriodMicros + 1) * kBlinkHalfPeriodMicros;
}

}  // namespace vorka::window
