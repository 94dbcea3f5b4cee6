// A room's menu drawn in the frame its label's entry gives it, so the frame
// the lint checks a menu against is the frame the player sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/labels.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

inline void FramedMenu(Console& console, const SectionLabel& menu) {
    FramedMenu(console, static_cast<std::int16_t>(menu.frameRows), menu.name,
               menu.frameWidth == kWideMenuFrameWidth);
}

// Which of `entries` menu lines, numbered from `firstLine` on, a choice
// picks, counted from 0; nothing for any other number, a fraction too.
inline std::optional<std::size_t> MenuEntry(float choice, std::size_t entries, std::size_t firstLine = 1) {
    for (std::size_t i = 0; i < entries; ++i)
        if (choice == static_cast<float>(firstLine + i)) return i;
    return std::nullopt;
}

}  // namespace vorka
