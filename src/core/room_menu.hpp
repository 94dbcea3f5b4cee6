// A room's menu drawn in the frame its label's entry gives it, so the frame
// the lint checks a menu against is the frame the player sees.
#pragma once

#include <cstdint>

#include "core/labels.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

inline void FramedMenu(Console& console, const SectionLabel& menu) {
    FramedMenu(console, static_cast<std::int16_t>(menu.frameRows), menu.name,
               menu.frameWidth == kWideMenuFrameWidth);
}

}  // namespace vorka
