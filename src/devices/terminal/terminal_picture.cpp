/*
 * Turns DOS and EGA picture data into what a text terminal can show. Colours are unpacked to red,
 * green and blue, and the nearest one is that with the smallest squared distance. Character bytes
 * go through fixed tables, and a graphics screen is split into connected shapes whose pixels vote
 * for the colour of each text cell. The functions keep no state between calls, so they need no
 * order.
 */
#include "devices/terminal/terminal_picture.hpp"

#include <algorithm>
#include <cstdlib>

#include "screen/device.hpp"

namespace vorka {


namespace tty {

int AnsiColour(int dosColour) {
    const int c = dosColour & 15;
    return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

std::array<int, 3> EgaRgb(std::uint8_t ega) {
    // rgbRGB: the upper-case bits count two thirds, the lower-case one third.
    auto level = [ega](int high, int low) {
        // The steps are 0, 85, 170 and 255. For the value 20 (binary 010100) red has its upper
        // bit, green its lower one and blue none, which gives 170, 85, 0.
        return 85 * (2 * ((ega >> high) & 1) + ((ega >> low) & 1));
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

namespace {

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

}  // namespace

// The index must be 16 or more, since a smaller one can reach in front of kLevels.
std::array<int, 3> Xterm256Rgb(int index) {
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    // Index 40 gives i = 24, so the steps are 0, 4 and 0 and the colour is 0, 215, 0.
    return {kLevels[i / 36], kLevels[(i / 6) % 6], kLevels[i % 6]};
}

int NearestXterm256(std::uint8_t ega) {
    const auto rgb = EgaRgb(ega);
    // Only a strictly smaller distance replaces the best, so a tie keeps the lowest index. EGA 20
    // (170, 85, 0) ends at 130, which is 175, 95, 0.
    int best = 16;
    for (int i = 16; i < 256; ++i)
        if (Distance(Xterm256Rgb(i), rgb) < Distance(Xterm256Rgb(best), rgb)) best = i;
    return best;
}

int NearestDosColour(std::uint8_t ega) {
    const auto rgb = EgaRgb(ega);
    int best = 0;
    for (int c = 1; c < 16; ++c)
        if (Distance(EgaRgb(kStandardPalette[c]), rgb) < Distance(EgaRgb(kStandardPalette[best]), rgb))
            best = c;
    return best;
}

char AsciiGlyph(std::uint8_t byte) {
    // Bytes 0-31 and 127-255 as something that reads alike: frames as + - | =,
    // blocks and shades as # % :, accented letters without their accents.
    static constexpr char kLow[33] = " @@v***.#o#mfdd*><|!PS_|^v><L-^v";
    static constexpr char kHigh[130] =
        "^"                  // 127
        "CueaaaaceeeiiiAA"   // 128-143
        "EaAooouuyOUcLYPf"   // 144-159
        "aiounNao?--%%!<>"   // 160-175
        ":%#|++++++|+++++"   // 176-191
        "++++-++++++++=++"   // 192-207
        "+++++++++++#####"   // 208-223
        "aBGpSsutFTOd8fen"   // 224-239
        "=+><()/~o..vn2# ";  // 240-255
    if (byte < 32) return kLow[byte];
    if (byte < 127) return static_cast<char>(byte);
    return kHigh[byte - 127];
}

char AcsLetter(std::uint8_t byte) {
    // 176-223: shades, then the single and double lines with their corners
    // and crossings, then the blocks (the half blocks have no letter).
    static constexpr char kLines[49] =
        "haaxuuukkuxkjjjk"   // 176-191
        "mvwtqnttmlvwtqnv"   // 192-207
        "vwwmmllnnjl0    ";  // 208-223
    if (byte < 176 || byte > 223) return 0;
    const char letter = kLines[byte - 176];
    // A blank in the table only holds the place of a byte without a letter; byte 196 is entry 20,
    // the letter q.
    return letter == ' ' ? 0 : letter;
}

std::vector<int> LitCells(std::span<const std::uint8_t> pixels) {
    constexpr int kCellWidth = kPixelWidth / kColumns;     // 8
    constexpr int kCellHeight = kPixelHeight / kGraphicsRows;  // 16
    constexpr std::size_t kCells = static_cast<std::size_t>(kColumns) * kGraphicsRows;
    std::vector<int> result(kCells, -1);
    const std::size_t total = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;
    // Too few pixels for a whole screen give a grid without discs; surplus ones are cut off below.
    if (pixels.size() < total) return result;
    pixels = pixels.first(total);
    if (std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return (p & 15) == 0; }))
        return result;

    std::vector<std::array<int, 16>> votes(kCells, std::array<int, 16>{});
    std::vector<bool> seen(total, false);
    std::vector<int> perCell(kCells, 0);
    // perCell counts the current shape only; touched lists its cells, so that they can be zeroed
    // without a pass over the whole grid.
    std::vector<std::size_t> touched;
    std::vector<std::size_t> stack;
    auto cellOf = [](int x, int y) {
        return static_cast<std::size_t>(y / kCellHeight) * kColumns + static_cast<std::size_t>(x / kCellWidth);
    };
    for (std::size_t start = 0; start < total; ++start) {
        const int colour = pixels[start] & 15;
        if (colour == 0 || seen[start]) continue;
        // One shape: the 8-connected pixels of one colour, so that a circle's
        // outline with its diagonal steps stays one shape.
        long count = 0, sumX = 0, sumY = 0;
        int minX = kPixelWidth, maxX = -1, minY = kPixelHeight, maxY = -1;
        // A pixel is marked when it is pushed, not when it is popped, so it enters the stack once
        // and is counted once.
        seen[start] = true;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t p = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(p % kPixelWidth);
            const int y = static_cast<int>(p / kPixelWidth);
            ++count;
            sumX += x;
            sumY += y;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            const std::size_t cell = cellOf(x, y);
            if (perCell[cell]++ == 0) touched.push_back(cell);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kPixelWidth || ny >= kPixelHeight) continue;
                    const std::size_t q = static_cast<std::size_t>(ny) * kPixelWidth + nx;
                    if (seen[q] || (pixels[q] & 15) != colour) continue;
                    seen[q] = true;
                    stack.push_back(q);
                }
            }
        }
        // A lamp of radius 4 straddles up to four cells; shown in all of them
        // it would be a smear, so a shape of about a cell is one disc.
        if (maxX - minX < kCellWidth * 3 / 2 && maxY - minY < kCellHeight * 3 / 2) {
            // Rounded to the nearest pixel: two pixels at x 7 and 8 sum to 15, and (15 + 1) / 2 is
            // 8, the second cell column. The whole shape votes there.
            const int cx = static_cast<int>((sumX + count / 2) / count);
            const int cy = static_cast<int>((sumY + count / 2) / count);
            votes[cellOf(cx, cy)][static_cast<std::size_t>(colour)] += static_cast<int>(count);
        } else {
            // A cell the shape barely clips, with fewer than 8 pixels, gets no vote; a line one
            // pixel thick straight across a cell has just 8.
            for (std::size_t cell : touched)
                if (perCell[cell] >= kCellWidth) votes[cell][static_cast<std::size_t>(colour)] += perCell[cell];
        }
        for (std::size_t cell : touched) perCell[cell] = 0;
        touched.clear();
    }
    for (std::size_t cell = 0; cell < kCells; ++cell) {
        const auto& v = votes[cell];
        // The first maximum wins, so equal votes go to the lower colour number. Colour 0 never
        // gets a vote, and a cell without votes stays at -1.
        const auto best = std::max_element(v.begin(), v.end());
        if (*best > 0) result[cell] = static_cast<int>(best - v.begin());
    }
    return result;
}

}  // namespace tty

}  // namespace vorka
