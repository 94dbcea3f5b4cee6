#include "devices/terminal/terminal_colours.hpp"

#include <curses.h>

#include <cstdlib>

#include "screen/device.hpp"
#include "devices/terminal/terminal_picture.hpp"

namespace vorka::tty {

namespace {

TermColour StandardColour(int c, ColourModel model) {
    if (model == ColourModel::Eight || model == ColourModel::Mono)
        return {AnsiColour(c) & 7, c >= 8};
    return {AnsiColour(c), false};
}

// A direct colour is 0xRRGGBB, but a terminal may read the numbers below 8,
// 16 or 256 as its indexed colours: one step of green, which no eye sees,
// keeps every colour above them.
int DirectColour(std::uint8_t ega) {
    const auto rgb = EgaRgb(ega);
    const int value = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    return value < 256 ? value | 0x100 : value;
}

// Each component 0-255 on the 0-1000 scale of init_color, rounded up: the
// terminal's description scales it back with a division that drops the
// fraction (xterm's 215 would come back as 214).
short Permille(int component) { return static_cast<short>((component * 1000 + 254) / 255); }

}  // namespace

TermColour MapColour(int c, std::uint8_t ega, ColourModel model) {
    const bool standard = ega == kStandardPalette[static_cast<std::size_t>(c)];
    switch (model) {
        case ColourModel::Direct: return {DirectColour(ega), false};
        case ColourModel::Xterm256: return {NearestXterm256(ega), false};
        case ColourModel::Redefine:
            return standard ? TermColour{NearestXterm256(ega), false} : TermColour{kRedefinedBase + c, false};
        default: return StandardColour(standard ? c : NearestDosColour(ega), model);
    }
}

TerminalColours::TerminalColours() { redefined_.fill(-1); }

void TerminalColours::Start() {
    if (!has_colors()) return;
    start_color();
    // Inside a multiplexer a redefined colour would reach the outer
    // terminal's palette, or nowhere.
    const bool multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
    if (COLORS < 16)
        model_ = ColourModel::Eight;
    else if (COLORS >= 0x1000000)
        model_ = ColourModel::Direct;
    else if (can_change_color() && COLORS >= kRedefinedBase + 16 && !multiplexer)
        model_ = ColourModel::Redefine;
    else if (COLORS >= 256)
        model_ = ColourModel::Xterm256;
    else
        model_ = ColourModel::Sixteen;
    // Pair 0 is what the library goes back to after every refresh and what
    // it erases with: made the game's own grey on black, a screen of text in
    // the usual colours is written with no change of colour at all.
    defaultFg_ = MapColour(7, kStandardPalette[7], model_).colour;
    defaultBg_ = MapColour(0, kStandardPalette[0], model_).colour;
    assume_default_colors(defaultFg_, defaultBg_);
}

std::array<TermColour, 16> TerminalColours::MapPalette(const std::array<std::uint8_t, 16>& egaValues) {
    std::array<TermColour, 16> result{};
    for (int c = 0; c < 16; ++c) {
        const std::uint8_t ega = egaValues[static_cast<std::size_t>(c)] & 63;
        result[static_cast<std::size_t>(c)] = MapColour(c, ega, model_);
        if (model_ == ColourModel::Redefine && ega != kStandardPalette[static_cast<std::size_t>(c)] &&
            redefined_[static_cast<std::size_t>(c)] != ega) {
            const auto rgb = EgaRgb(ega);
            init_color(static_cast<short>(kRedefinedBase + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
            redefined_[static_cast<std::size_t>(c)] = ega;
        }
    }
    return result;
}

void TerminalColours::ResetRedefinedColours() {
    for (int c = 0; c < 16; ++c) {
        if (redefined_[static_cast<std::size_t>(c)] < 0) continue;
        const auto rgb = Xterm256Rgb(kRedefinedBase + c);
        init_color(static_cast<short>(kRedefinedBase + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
        redefined_[static_cast<std::size_t>(c)] = -1;
    }
}

int TerminalColours::PairFor(int fg, int bg) {
    if (model_ == ColourModel::Mono) return 0;
    if (fg == defaultFg_ && bg == defaultBg_) return 0;
    const std::int64_t key = (std::int64_t{fg} << 32) | static_cast<std::uint32_t>(bg);
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    if (nextPair_ >= COLOR_PAIRS) {
        pairsRanOut_ = true;
        return 0;
    }
    init_extended_pair(nextPair_, fg, bg);
    pairs_.emplace(key, nextPair_);
    return nextPair_++;
}

}  // namespace vorka::tty
