// The 640x480 sixteen-colour pixel screen behind the graphics mode.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/device.hpp"

namespace vorka {

class PixelScreen {
public:
    PixelScreen() : pixels_(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, 0) {}
    void Clear(int colour = 0);
    int At(int x, int y) const;  // -1 outside the screen
    void Set(int x, int y, int colour);
    // The outline of a circle with square pixels.
    void Circle(int cx, int cy, int radius, int colour);
    // Fills the area around (x, y) bounded by pixels of the border colour.
    // Starting on a border pixel fills nothing.
    void FloodFill(int x, int y, int fill, int border);
    const std::vector<std::uint8_t>& Data() const { return pixels_; }

private:
    std::vector<std::uint8_t> pixels_;
};

}  // namespace vorka
