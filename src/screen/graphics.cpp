#include "screen/graphics.hpp"

#include <algorithm>
#include <utility>

namespace vorka {

namespace {

bool Inside(int x, int y) {
    return x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight;
}

std::size_t IndexOf(int x, int y) {
    return static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x);
}

// Sixteen colours are four bit planes: a colour number beyond them keeps its
// low four bits, as the hardware would.
std::uint8_t Plane(int colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace

void PixelScreen::Clear(int colour) {
    std::fill(pixels_.begin(), pixels_.end(), Plane(colour));
}

int PixelScreen::At(int x, int y) const {
    return Inside(x, y) ? pixels_[IndexOf(x, y)] : -1;
}

void PixelScreen::Set(int x, int y, int colour) {
    if (Inside(x, y)) pixels_[IndexOf(x, y)] = Plane(colour);
}

void PixelScreen::Circle(int cx, int cy, int radius, int colour) {
    if (radius < 0) return;
    // Midpoint circle: one octant walked, mirrored eight ways. The outline is
    // 8-connected, which is still tight enough that a 4-connected fill from
    // the centre cannot slip through its diagonal steps.
    int x = 0;
    int y = radius;
    int decision = 1 - radius;
    while (x <= y) {
        const std::pair<int, int> points[] = {
            {x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
        for (const auto& [dx, dy] : points) Set(cx + dx, cy + dy, colour);
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void PixelScreen::FloodFill(int x, int y, int fill, int border) {
    if (!Inside(x, y)) return;
    const std::uint8_t fillColour = Plane(fill);
    const std::uint8_t borderColour = Plane(border);
    if (pixels_[IndexOf(x, y)] == borderColour) return;

    // Scanline fill on an explicit stack. Pixels already in the fill colour
    // are part of the area and must be crossed, so a separate mark says which
    // pixels are done rather than their colour.
    std::vector<bool> done(pixels_.size(), false);
    auto open = [&](int px, int py) {
        const std::size_t i = IndexOf(px, py);
        return !done[i] && pixels_[i] != borderColour;
    };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!open(sx, sy)) continue;
        int left = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        int right = sx;
        while (right < kPixelWidth - 1 && open(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            const std::size_t i = IndexOf(px, sy);
            done[i] = true;
            pixels_[i] = fillColour;
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kPixelHeight) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool here = open(px, ny);
                if (here && !inRun) seeds.emplace_back(px, ny);
                inRun = here;
            }
        }
    }
}

}  // namespace vorka
