// The VGA picture both the window and the web page show, composed from
// frames with a made-up font: what each pixel is, and which rows a frame
// changes (the page sends only those).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/vga/vga_picture.hpp"
#include "devices/vga/window_picture.hpp"

namespace vorka::window {
namespace {

constexpr std::uint8_t kHalf = 'H';  // the left four pixels of every line lit

struct Screen {
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kGraphicsRows) * kColumns, Cell{' ', 7, 0});
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, 0);
    Frame frame;

    Screen() { Sync(); }
    Cell& At(int r, int c) { return cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)]; }
    void Sync() {
        frame.cells = std::span<const Cell>(cells.data(), static_cast<std::size_t>(frame.rows) * kColumns);
        frame.pixels = frame.graphics ? std::span<const std::uint8_t>(pixels) : std::span<const std::uint8_t>();
    }
};

VgaPicture Picture() {
    VgaPicture picture;
    picture.glyphs[kHalf].fill(0xF0);
    return picture;
}

std::uint8_t Pixel(const VgaPicture& p, int x, int y) {
    return p.Indexes()[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)];
}

TEST(VgaPicture, CellsAreGlyphsCursorBlinkAndGraphicsPixels) {
    Screen s;
    s.At(0, 0) = Cell{kHalf, 4, 1};
    s.At(0, 1) = Cell{kHalf, 4 + 16, 1};  // blinking
    s.frame.cursorRow = 2;
    s.frame.cursorCol = 3;
    s.At(2, 3) = Cell{' ', 14, 0};
    s.Sync();
    VgaPicture p = Picture();
    p.Take(s.frame, true);
    EXPECT_EQ(Pixel(p, 0, 0), 4);    // lit: the foreground
    EXPECT_EQ(Pixel(p, 4, 0), 1);    // unlit: the background
    EXPECT_EQ(Pixel(p, 8, 5), 4);    // blinking, shown
    EXPECT_EQ(Pixel(p, 3 * 8 + 5, 2 * 16 + 13), 0);  // above the cursor
    EXPECT_EQ(Pixel(p, 3 * 8 + 5, 2 * 16 + 14), 14);  // the cursor's two lines
    EXPECT_EQ(Pixel(p, 3 * 8 + 7, 2 * 16 + 15), 14);

    p.Take(s.frame, false);
    EXPECT_EQ(Pixel(p, 8, 5), 1);  // blinking, hidden: the background
    EXPECT_EQ(Pixel(p, 0, 0), 4);
    EXPECT_TRUE(p.Blink(kBlinkHalfPeriodMicros * 2));  // the next shown phase
    EXPECT_EQ(Pixel(p, 8, 5), 4);
    EXPECT_FALSE(p.Blink(kBlinkHalfPeriodMicros * 2 + 1));

    // Graphics: no cursor, no blink (bit 4 is dropped), pixels through the
    // unlit pixels of cells on background 0 only.
    Screen g;
    g.frame.graphics = true;
    g.frame.rows = kGraphicsRows;
    g.frame.modeChanged = true;
    std::fill(g.pixels.begin(), g.pixels.end(), 9);
    g.At(0, 0) = Cell{kHalf, 4 + 16, 0};
    g.At(0, 1) = Cell{kHalf, 4, 2};
    g.frame.cursorRow = 0;
    g.frame.cursorCol = 2;
    g.Sync();
    p.Take(g.frame, false);
    EXPECT_EQ(Pixel(p, 0, 0), 4);
    EXPECT_EQ(Pixel(p, 4, 0), 9);
    EXPECT_EQ(Pixel(p, 12, 0), 2);
    EXPECT_EQ(Pixel(p, 2 * 8, 15), 9);
    EXPECT_EQ(p.Height(), kPixelHeight);
}

TEST(VgaPicture, AFrameChangesOnlyTheRowsItTouches) {
    struct Case {
        std::string what;
        std::function<void(Screen&)> change;
        int first;
        int last;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Screen&) {}, kGraphicsRows, -1},
        {"one cell", [](Screen& s) { s.At(7, 40).ch = 'x'; }, 7, 7},
        {"cells on two rows", [](Screen& s) { s.At(3, 0).fg = 2, s.At(9, 79).bg = 5; }, 3, 9},
        {"the cursor", [](Screen& s) { s.frame.cursorRow = 12; }, 0, 12},
        {"a palette entry", [](Screen& s) { s.frame.palette[3] = 0x3F; }, 0, kTextRows - 1},
        {"the mode", [](Screen& s) { s.frame.modeChanged = true; }, 0, kTextRows - 1},
    };
    for (const Case& c : cases) {
        Screen s;
        VgaPicture p = Picture();
        p.Take(s.frame, true);
        EXPECT_EQ(p.ChangedFirst(), 0);
        p.ClearChanged();
        s.frame.modeChanged = false;
        c.change(s);
        s.Sync();
        p.Take(s.frame, true);
        EXPECT_EQ(p.ChangedFirst(), c.first) << c.what;
        EXPECT_EQ(p.ChangedLast(), c.last) << c.what;
        EXPECT_EQ(p.Changed(), c.first <= c.last) << c.what;
    }
}

TEST(VgaPicture, WaitsUntilTheDeadlineOrTheNextBlink) {
    Screen s;
    VgaPicture p = Picture();
    p.Take(s.frame, true);
    EXPECT_EQ(p.WaitMillis(1000, -1), -1);
    EXPECT_EQ(p.WaitMillis(1000, 1000 + 2500), 3);  // rounded up
    EXPECT_EQ(p.WaitMillis(1000, 1000 + 900'000), 900);

    s.At(0, 0).fg = 16 + 7;
    s.Sync();
    p.Take(s.frame, true);
    EXPECT_EQ(p.WaitMillis(0, -1), (kBlinkHalfPeriodMicros + 999) / 1000);
    EXPECT_EQ(p.WaitMillis(kBlinkHalfPeriodMicros - 1000, 10'000'000), 1);
    EXPECT_EQ(p.WaitMillis(0, 5000), 5);
}

}  // namespace
}  // namespace vorka::window
