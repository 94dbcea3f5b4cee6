/*
 * Checks drawing on the pixel screen: single pixels, circle outlines and flood fills, first alone
 * and then combined as the keypad's lamps use them. A lamp is lit by drawing a circle and filling
 * it up to its own colour, and put out by filling with black up to black, so outlines must be
 * closed and fills must stay inside their border. Each test starts from a new screen, which is all
 * colour 0. Results are read pixel by pixel or by counting a colour over the whole screen, which
 * also catches stray pixels far from the drawing.
 */
#include "screen/graphics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorka {
namespace {

constexpr int kBlack = 0;
constexpr int kGreen = 2;
constexpr int kRed = 4;
constexpr int kYellow = 14;

// The lamps of the keypad: radius 4, centre y 175.
constexpr int kLampY = 175;
// The centres are 112 pixels apart, so lamps of radius 4 have black between them. Putting one out
// relies on that gap.
constexpr int kErrorX = 188;
constexpr int kReadyX = 300;
constexpr int kCorrectX = 412;

// The outline must come first, since it is the border that stops the fill. The last two arguments
// of FloodFill are the new colour and the border colour, here the same.
void LightLamp(PixelScreen& screen, int x, int colour) {
    screen.Circle(x, kLampY, 4, colour);
    screen.FloodFill(x, kLampY, colour, colour);
}

int CountColour(const PixelScreen& screen, int colour) {
    int count = 0;
    for (const auto pixel : screen.Data()) count += pixel == colour;
    return count;
}

// The screen is large; keep it off the test's stack.
std::unique_ptr<PixelScreen> NewScreen() { return std::make_unique<PixelScreen>(); }

// In a row-by-row array, x = 640 on row 0 would be the first pixel of row 1. The count over the
// whole screen shows that no such write landed elsewhere.
TEST(PixelScreenTest, OutsideTheScreenReadsMinusOneAndWritesNothing) {
    auto screen = NewScreen();
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {639, 480}}) {
        screen->Set(x, y, 9);
        EXPECT_EQ(screen->At(x, y), -1) << x << "," << y;
    }
    EXPECT_EQ(CountColour(*screen, 9), 0);
    screen->Set(639, 479, 9);
    EXPECT_EQ(screen->At(639, 479), 9);
    screen->Clear(3);
    EXPECT_EQ(CountColour(*screen, 3), kPixelWidth * kPixelHeight);
}

// The four points straight out from the centre must be hit exactly. Any other drawn pixel may lie
// up to 0.75 from the true radius, room for rounding to whole pixels, and the centre stays empty
// even at radius 1.
TEST(PixelScreenTest, CircleOutlineLiesOnTheRadius) {
    for (const int radius : {1, 2, 4, 10, 37}) {
        auto screen = NewScreen();
        screen->Circle(320, 240, radius, 7);
        for (const auto& [x, y] : {std::pair{320 + radius, 240}, {320 - radius, 240},
                                  {320, 240 + radius}, {320, 240 - radius}}) {
            EXPECT_EQ(screen->At(x, y), 7) << "r " << radius << " at " << x << "," << y;
        }
        EXPECT_EQ(screen->At(320, 240), 0) << radius;
        for (int y = 0; y < kPixelHeight; ++y) {
            for (int x = 0; x < kPixelWidth; ++x) {
                if (screen->At(x, y) != 7) continue;
                const double distance = std::hypot(x - 320, y - 240);
                EXPECT_NEAR(distance, radius, 0.75) << "r " << radius << " at " << x << "," << y;
            }
        }
    }
}

TEST(PixelScreenTest, CircleOfRadiusZeroIsOnePixelAndClipsAtTheEdge) {
    auto screen = NewScreen();
    screen->Circle(5, 5, 0, 12);
    EXPECT_EQ(CountColour(*screen, 12), 1);
    EXPECT_EQ(screen->At(5, 5), 12);
    screen->Circle(0, 0, 6, 11);  // three quarters fall off the screen
    EXPECT_EQ(screen->At(6, 0), 11);
    EXPECT_EQ(screen->At(0, 6), 11);
}

// Pixels within 0.75 of the radius belong to the outline and are not judged; beyond it all must be
// 0, and inside it all must be 5. For radius 4 that means 0 beyond 4.75 and 5 below 3.25.
TEST(PixelScreenTest, FillInsideACircleNeverLeaksOut) {
    for (const int radius : {1, 2, 3, 4, 5, 8, 13, 50}) {
        auto screen = NewScreen();
        screen->Circle(320, 240, radius, 5);
        screen->FloodFill(320, 240, 5, 5);
        for (int y = 0; y < kPixelHeight; ++y) {
            for (int x = 0; x < kPixelWidth; ++x) {
                const double distance = std::hypot(x - 320, y - 240);
                if (distance > radius + 0.75) {
                    // ASSERT ends the test at the first bad pixel; a leak could otherwise print
                    // hundreds of thousands of failures.
                    ASSERT_EQ(screen->At(x, y), 0) << "r " << radius << " leaked to " << x << "," << y;
                } else if (distance < radius - 0.75) {
                    ASSERT_EQ(screen->At(x, y), 5) << "r " << radius << " hole at " << x << "," << y;
                }
            }
        }
    }
}

TEST(PixelScreenTest, LitLampIsASolidYellowDisc) {
    auto screen = NewScreen();
    LightLamp(*screen, kReadyX, kYellow);
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            // Keeps to a disc of radius 3, inside the outline: (3,0) gives 9 and counts, (3,1)
            // gives 10 and does not.
            if (dx * dx + dy * dy <= 9) {
                EXPECT_EQ(screen->At(kReadyX + dx, kLampY + dy), kYellow) << dx << "," << dy;
            }
        }
    }
    EXPECT_EQ(screen->At(kReadyX + 5, kLampY), kBlack);
    EXPECT_EQ(screen->At(kReadyX, kLampY - 5), kBlack);
    // A disc of radius 4 has an area of about 50, so the limits allow for a rough edge but not for
    // a bare outline or a leak.
    EXPECT_GT(CountColour(*screen, kYellow), 45);
    EXPECT_LT(CountColour(*screen, kYellow), 70);
}

// With black as the border, yellow is not a border colour, so the fill takes the outline along
// with the inside and stops at the black around the lamp.
TEST(PixelScreenTest, PuttingOutTheLampLeavesNoYellowAnywhere) {
    auto screen = NewScreen();
    LightLamp(*screen, kReadyX, kYellow);
    screen->FloodFill(kReadyX, kLampY, kBlack, kBlack);
    EXPECT_EQ(CountColour(*screen, kYellow), 0);
    EXPECT_EQ(CountColour(*screen, kBlack), kPixelWidth * kPixelHeight);
}

TEST(PixelScreenTest, PuttingOutReadyLeavesTheOtherLampsAlone) {
    auto screen = NewScreen();
    LightLamp(*screen, kCorrectX, kGreen);
    LightLamp(*screen, kErrorX, kRed);
    const auto greenBefore = CountColour(*screen, kGreen);
    const auto redBefore = CountColour(*screen, kRed);
    LightLamp(*screen, kReadyX, kYellow);
    // A full copy, so that later changes to the screen do not reach it.
    const PixelScreen before = *screen;

    screen->FloodFill(kReadyX, kLampY, kBlack, kBlack);
    EXPECT_EQ(CountColour(*screen, kYellow), 0);
    EXPECT_EQ(CountColour(*screen, kGreen), greenBefore);
    EXPECT_EQ(CountColour(*screen, kRed), redBefore);
    for (int y = 0; y < kPixelHeight; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
            // Pixels that were yellow are covered by the count above; all others must be exactly
            // as before.
            if (before.At(x, y) != kYellow) {
                ASSERT_EQ(screen->At(x, y), before.At(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(PixelScreenTest, FillReplacesEveryColourButTheBorderEvenItsOwn) {
    // A box in red holding a wall of the fill colour and some stray pixels:
    // the fill must cross its own colour to reach the far side of the wall.
    auto screen = NewScreen();
    for (int x = 100; x <= 200; ++x) {
        screen->Set(x, 100, kRed);
        screen->Set(x, 150, kRed);
    }
    for (int y = 100; y <= 150; ++y) {
        screen->Set(100, y, kRed);
        screen->Set(200, y, kRed);
    }
    // The wall touches the box's top and bottom edges, so there is no way round it: the right half
    // can be reached only through green pixels.
    for (int y = 101; y < 150; ++y) screen->Set(150, y, kGreen);
    screen->Set(120, 120, 9);
    screen->Set(180, 130, kYellow);

    screen->FloodFill(110, 110, kGreen, kRed);
    for (int y = 101; y < 150; ++y) {
        for (int x = 101; x < 200; ++x) ASSERT_EQ(screen->At(x, y), kGreen) << x << "," << y;
    }
    EXPECT_EQ(screen->At(100, 120), kRed);
    EXPECT_EQ(screen->At(99, 120), kBlack);
    EXPECT_EQ(screen->At(150, 100), kRed);
    EXPECT_EQ(screen->At(150, 99), kBlack);
}

// Off the screen means no pixel to start from; on the border colour the fill is already stopped.
// Comparing all the data shows that nothing changed anywhere.
TEST(PixelScreenTest, FillStartingOnTheBorderOrOffTheScreenDoesNothing) {
    auto screen = NewScreen();
    screen->Circle(50, 50, 10, kRed);
    const PixelScreen before = *screen;
    screen->FloodFill(60, 50, kGreen, kRed);      // on the outline
    screen->FloodFill(300, 300, kGreen, kBlack);  // on a black pixel, border black
    screen->FloodFill(-1, 10, kGreen, kRed);
    screen->FloodFill(10, 480, kGreen, kRed);
    EXPECT_EQ(screen->Data(), before.Data());
}

// In a row-by-row array the pixel before x = 0 is x = 639 of the row above, so a fill without an
// edge check would come out on the right. Columns 0 to 319 make the expected 320 per row.
TEST(PixelScreenTest, FillStopsAtTheScreenEdgeWithoutWrappingRows) {
    // A wall down the middle: a fill on the left must not come round the
    // row ends onto the right half.
    auto screen = NewScreen();
    for (int y = 0; y < kPixelHeight; ++y) screen->Set(320, y, kRed);
    screen->FloodFill(0, 240, kGreen, kRed);
    EXPECT_EQ(CountColour(*screen, kGreen), 320 * kPixelHeight);
    for (int y = 0; y < kPixelHeight; ++y) {
        ASSERT_EQ(screen->At(319, y), kGreen);
        ASSERT_EQ(screen->At(321, y), kBlack);
        ASSERT_EQ(screen->At(639, y), kBlack);
    }
}

TEST(PixelScreenTest, FillOfTheWholeScreenReachesEveryCorner) {
    // Large enough to exhaust the stack of a recursive fill.
    auto screen = NewScreen();
    // No pixel is yellow, so only the screen edges stop this fill.
    screen->FloodFill(321, 17, 6, kYellow);
    EXPECT_EQ(CountColour(*screen, 6), kPixelWidth * kPixelHeight);
}

// Ten walls stand at y = 20, 30, up to 110, open by turns at the right (x from 600) and at the
// left (x below 40). The fill starts below them all at y = 200 and has to pass every gap to reach
// the top. In the end no black may remain, and the number of red pixels must be unchanged.
TEST(PixelScreenTest, FillFollowsAWindingCorridor) {
    // A serpentine of red walls: the fill must go back and forth along rows
    // above and below its start, which a fill that only looks one way misses.
    auto screen = NewScreen();
    for (int wall = 0; wall < 10; ++wall) {
        const int y = 20 + wall * 10;
        const bool gapRight = wall % 2 == 0;
        for (int x = 0; x < kPixelWidth; ++x) {
            const bool gap = gapRight ? x >= 600 : x < 40;
            if (!gap) screen->Set(x, y, kRed);
        }
    }
    const int walls = CountColour(*screen, kRed);
    screen->FloodFill(300, 200, kGreen, kRed);
    EXPECT_EQ(CountColour(*screen, kRed), walls);
    EXPECT_EQ(screen->At(5, 5), kGreen);     // above the first wall
    EXPECT_EQ(screen->At(300, 45), kGreen);  // between two walls
    EXPECT_EQ(CountColour(*screen, kBlack), 0);
}

}  // namespace
}  // namespace vorka
