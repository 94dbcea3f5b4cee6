/*
 * Groups the rows of a screen, already read by ReadRow, into pictures and gives each drawing a
 * number to be known by. FindPictures settles the row ranges first; DrawingPrint then hashes the
 * cells of one such range. TakeChanges compares that hash with those of earlier pictures to decide
 * whether a picture is said again. Both need the full grid, kColumns cells to a row.
 */
#include "devices/lines/screen_blocks.hpp"

#include <algorithm>

namespace vorka::lines {

std::span<const Cell> RowCells(std::span<const Cell> cells, int row) {
    return cells.subspan(static_cast<std::size_t>(row) * kColumns, kColumns);
}

std::vector<PictureRows> FindPictures(const std::vector<RowReading>& now, std::span<const Cell> cells) {
    std::vector<PictureRows> pictures;
    const int rows = static_cast<int>(now.size());
    int r = 0;
    while (r < rows) {
        if (!now[static_cast<std::size_t>(r)].picture) {
            ++r;
            continue;
        }
        PictureRows picture{r, r, kColumns, false};
        int next = r;
        for (;;) {
            picture.bottom = next;
            picture.drawn = picture.drawn || now[static_cast<std::size_t>(next)].kind == RowReading::Kind::Picture;
            // Boxed rows count only if more picture follows: with picture rows 3 and 6 and boxed
            // rows 4 and 5, bottom goes from 3 to 6.
            int ahead = next + 1;
            while (ahead < rows && now[static_cast<std::size_t>(ahead)].boxed) ++ahead;
            if (ahead < rows && now[static_cast<std::size_t>(ahead)].picture) {
                next = ahead;
                continue;
            }
            break;
        }
        // Signs in boxes standing on it belong to it, and the lines under it.
        auto frameRow = [&](int row) {
            const RowReading& reading = now[static_cast<std::size_t>(row)];
            return reading.boxed || reading.kind == RowReading::Kind::Frame;
        };
        // Stops short of the previous picture's last row, so that no row belongs to two pictures.
        while (picture.top > 0 && frameRow(picture.top - 1) &&
               (pictures.empty() || pictures.back().bottom < picture.top - 1))
            --picture.top;
        // Stricter than above: a boxed row with words ends the picture here.
        while (picture.bottom + 1 < rows && now[static_cast<std::size_t>(picture.bottom + 1)].kind == RowReading::Kind::Frame)
            ++picture.bottom;
        for (int row = picture.top; row <= picture.bottom; ++row)
            for (int c = 0; c < kColumns; ++c)
                if (IsGraphic(cells[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(c)].ch)) {
                    picture.left = std::min(picture.left, c);
                    break;
                }
        pictures.push_back(picture);
        r = picture.bottom + 1;
    }
    return pictures;
}

std::uint32_t DrawingPrint(std::span<const Cell> cells, const PictureRows& picture) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (int r = picture.top; r <= picture.bottom; ++r) {
        const auto row = RowCells(cells, r);
        // Each row is hashed from its own first graphic cell to its last, so a drawing shifted
        // sideways keeps its print. A row without graphics adds only the row mark.
        std::size_t first = kColumns, last = 0;
        for (std::size_t c = 0; c < row.size(); ++c)
            if (IsGraphic(row[c].ch)) {
                first = std::min(first, c);
                last = c;
            }
        for (std::size_t c = first; c <= last && c < row.size(); ++c) {
            hash ^= row[c].ch;
            hash *= 16777619u;
        }
        // Marks the row's end, so the same characters split differently over rows hash
        // differently.
        hash ^= '\n';
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace vorka::lines
