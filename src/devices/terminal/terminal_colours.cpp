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

// Each component 0-255 on the 0-1000 scale of init_color.
short Permille(int component) { return static_cast<short>((component * 1000 + 127) / 255); }

}  // namespace

TermColour MapColour(int c, std::uint8_t ega, ColourModel model) {
    if (ega == kStandardPalette[static_cast<std::size_t>(c)]) return StandardColour(c, model);
    switch (model) {
        case ColourModel::Redefine: return {16 + c, false};
        case ColourModel::Xterm256: return {NearestXterm256(ega), false};
        default: return StandardColour(NearestDosColour(ega), model);
    }
}

TerminalColours::TerminalColours() { redefined_.fill(-1); }

void TerminalColours::Start() {
    if (!has_colors()) return;
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    // Inside a multiplexer a redefined colour would reach the outer
    // terminal's palette, or nowhere.
    const bool multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
    if (COLORS < 16)
        model_ = ColourModel::Eight;
    else if (can_change_color() && COLORS >= 32 && !multiplexer)
        model_ = ColourModel::Redefine;
    else if (COLORS >= 256)
        model_ = ColourModel::Xterm256;
    else
        model_ = ColourModel::Sixteen;
}

std::array<TermColour, 16> TerminalColours::MapPalette(const std::array<std::uint8_t, 16>& egaValues) {
    std::array<TermColour, 16> result{};
    for (int c = 0; c < 16; ++c) {
        const std::uint8_t ega = egaValues[static_cast<std::size_t>(c)] & 63;
        result[static_cast<std::size_t>(c)] = MapColour(c, ega, model_);
        if (model_ == ColourModel::Redefine && ega != kStandardPalette[static_cast<std::size_t>(c)] &&
            redefined_[static_cast<std::size_t>(c)] != ega) {
            const auto rgb = EgaRgb(ega);
            init_color(static_cast<short>(16 + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
            redefined_[static_cast<std::size_t>(c)] = ega;
        }
    }
    return result;
}

void TerminalColours::ResetRedefinedColours() {
    for (int c = 0; c < 16; ++c) {
        if (redefined_[static_cast<std::size_t>(c)] < 0) continue;
        const auto rgb = Xterm256Rgb(16 + c);
        init_color(static_cast<short>(16 + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
        redefined_[static_cast<std::size_t>(c)] = -1;
    }
}

int TerminalColours::PairFor(int fg, int bg) {
    if (model_ == ColourModel::Mono) return 0;
    if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;  // pair 0, set up as white on black
    const int key = fg * 1024 + bg;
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
