// vorka-icon: draws the game's menu icon when the game is built. The icon
// is the V of the title screen's VORKA logo: the game draws its logo from
// MAIN.DAT onto a console, and the V's cells are painted with the window's
// VGA font in their own colours, the way the window shows them. The V's
// eight lines of block characters are 15 cells wide, 128 VGA pixels tall:
// at 128 pixels and above each VGA pixel is a whole square of the icon's
// pixels, and below it each icon pixel is the average of the VGA pixels it
// covers (the half blocks fall on whole pixels at every multiple of 16).
//
//   vorka-icon [--palette] FONT SIZE OUT.png    run in the folder that holds MAIN.DAT
//
// --palette: the same pixels as a palette PNG (the web page's icons, which
// a first visit downloads); without it RGBA, as the menu's icons are.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "devices/vga/vga_font.hpp"
#include "devices/vga/window_picture.hpp"
#include "png_file.hpp"
#include "screen/console.hpp"
#include "screen/screen_script.hpp"

namespace {

constexpr int kArt = 128;             // the icon's picture, in VGA pixels each way
constexpr int kArtColumns = kArt / 8;  // cells across
constexpr int kArtRows = kArt / 16;    // lines down
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kShadow = 0xB1;  // the logo's shade under and beside its letters
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kClear = 0x00000000;

struct Picture {
    int size = 0;
    std::vector<std::uint32_t> rgb;  // row-major 0xAARRGGBB, alpha 0 transparent
    std::uint32_t& At(int x, int y) {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    }
    std::uint32_t At(int x, int y) const { return const_cast<Picture&>(*this).At(x, y); }
};

bool Inked(std::uint8_t ch) { return ch != kBlank && ch != 0; }

// The logo's first letter: the columns from its first inked one to the next
// column that is blank on every line, and its lines with more than shade.
Picture DrawLetter(const vorka::Console& console, const vorka::window::VgaFont& font) {
    auto inkedColumn = [&](int col) {
        for (int row = 1; row <= console.Rows(); ++row)
            if (Inked(console.CellAt(row, col).ch)) return true;
        return false;
    };
    int first = 1;
    while (first <= vorka::kColumns && !inkedColumn(first)) ++first;
    if (first > vorka::kColumns) throw std::runtime_error("the logo is empty");
    int last = first;
    while (last < vorka::kColumns && inkedColumn(last + 1)) ++last;

    std::vector<int> lines;
    int bodyLeft = last, bodyRight = first;  // the letter without its shade
    for (int row = 1; row <= console.Rows(); ++row) {
        bool body = false;
        for (int col = first; col <= last; ++col) {
            const std::uint8_t ch = console.CellAt(row, col).ch;
            if (Inked(ch) && ch != kShadow) {
                body = true;
                bodyLeft = std::min(bodyLeft, col);
                bodyRight = std::max(bodyRight, col);
            }
        }
        if (body) lines.push_back(row);
    }
    if (last - first + 1 > kArtColumns || static_cast<int>(lines.size()) > kArtRows)
        throw std::runtime_error("the logo's first letter no longer fits 16x8 cells");

    // The letter's body centred across in whole cells, its lines centred down.
    const int left = (kArtColumns - (bodyRight - bodyLeft + 1)) / 2 - (bodyLeft - first);
    const int top = (kArtRows - static_cast<int>(lines.size())) / 2;
    // Black background is no background: the icon shows the panel it sits on.
    Picture art{kArt, std::vector<std::uint32_t>(kArt * kArt, kClear)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (int col = first; col <= last; ++col) {
            const vorka::Cell& cell = console.CellAt(lines[i], col);
            const int x0 = (left + col - first) * 8;
            const int y0 = (top + static_cast<int>(i)) * 16;
            if (x0 < 0 || x0 + 8 > kArt) continue;
            const auto& glyph = font.glyphs[cell.ch];
            const std::uint32_t fg = kOpaque | vorka::window::EgaRgb(vorka::kStandardPalette[cell.fg & 15]);
            const std::uint32_t bg =
                (cell.bg & 7) == 0 ? kClear : kOpaque | vorka::window::EgaRgb(vorka::kStandardPalette[cell.bg & 7]);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    art.At(x0 + x, y0 + y) = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1 ? fg : bg;
        }
    }
    return art;
}

// Each icon pixel is the average of the picture's pixels under it, weighed
// by how much of each it covers: its alpha the covered share of opaque
// pixels, its colour the average of those alone (a transparent pixel has no
// colour to lend its neighbour's edge).
Picture Scale(const Picture& art, int size) {
    Picture icon{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size))};
    const double step = static_cast<double>(art.size) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<double, 3> sum{};
            double weight = 0;
            double opaque = 0;
            for (int ay = static_cast<int>(y * step); ay < art.size && ay < (y + 1) * step; ++ay) {
                const double h = std::min<double>(ay + 1, (y + 1) * step) - std::max<double>(ay, y * step);
                for (int ax = static_cast<int>(x * step); ax < art.size && ax < (x + 1) * step; ++ax) {
                    const double w = h * (std::min<double>(ax + 1, (x + 1) * step) - std::max<double>(ax, x * step));
                    const std::uint32_t c = art.At(ax, ay);
                    const double a = w * (c >> 24) / 255.0;
                    sum[0] += a * ((c >> 16) & 0xFF);
                    sum[1] += a * ((c >> 8) & 0xFF);
                    sum[2] += a * (c & 0xFF);
                    opaque += a;
                    weight += w;
                }
            }
            std::uint32_t c = static_cast<std::uint32_t>(std::lround(255.0 * opaque / weight));
            for (double channel : sum)
                c = (c << 8) | (opaque > 0 ? static_cast<std::uint32_t>(std::lround(channel / opaque)) : 0);
            icon.At(x, y) = c;
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    const bool palette = argc > 1 && std::string(argv[1]) == "--palette";
    if (palette) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: vorka-icon [--palette] FONT SIZE OUT.png\n");
        return 2;
    }
    try {
        const int size = std::stoi(argv[2]);
        if (size < 16 || size % 16 != 0 || size > 1024)
            throw std::runtime_error("the size must be a multiple of 16 up to 1024");
        const vorka::window::VgaFont font = vorka::window::LoadVgaFont(argv[1]);
        vorka::ScriptedDevice device;
        vorka::Console console(device);
        console.Clear();
        vorka::ShowSection(console, vorka::label::Logo1.name);
        const Picture icon = Scale(DrawLetter(console, font), size);
        const auto write = palette ? vorka::png::WriteFewest : vorka::png::WriteRgba;
        if (!write(argv[3], icon.size, icon.size, icon.rgb))
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const vorka::ProgramEnd& end) {
        std::fprintf(stderr, "vorka-icon: the logo could not be drawn from MAIN.DAT: %s\n", end.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorka-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
