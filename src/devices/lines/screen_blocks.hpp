// The screen cut into what is read together: blocks of text (a box, a
// paragraph, a picture's mark and its words) and the rows of each picture.
// Used by the screen text (screen_text.cpp) alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/lines/cell_kinds.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka::lines {

// One row of the 80-column screen.
std::span<const Cell> RowCells(std::span<const Cell> cells, int row);

// A box or a block of text, or a picture's mark and the words inside it:
// lines read together.
struct Block {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int lastFrom = 0;  // the columns of its last piece, where the next row goes on
    int lastTo = 0;
    std::vector<std::string> lines;
    bool picture = false;  // a picture's mark (its first line) and its words
};

// Lays pieces of text into blocks: a piece goes on the block whose last
// piece is right above it, column over column; a word cut at the end of
// one row and going on at the start of the next is one word again.
class BlockLayer {
public:
    BlockLayer(std::vector<Block>& blocks, std::span<const Cell> cells) : blocks_(blocks), cells_(cells) {}

    // A new row: blocks not reached on the row before end here.
    void Row(int r) {
        if (r != previous_ + 1) open_.clear();
        previous_ = r;
        open_.swap(reached_);
        reached_.clear();
    }
    void Add(int r, const RowPiece& piece) {
        std::size_t into = blocks_.size();
        for (std::size_t b : open_) {
            const Block& block = blocks_[b];
            if (block.bottom == r - 1 && piece.from < block.lastTo && block.lastFrom < piece.to) {
                into = b;
                break;
            }
        }
        if (into == blocks_.size()) blocks_.push_back({r, r, piece.from, piece.from, piece.to, {}});
        Block& block = blocks_[into];
        const bool cutWord = block.bottom == r - 1 && !block.lines.empty() && block.lastTo == kColumns &&
                             piece.from == 0 && r > 0 &&
                             IsWordCharacter(cells_[static_cast<std::size_t>(r) * kColumns - 1].ch) &&
                             IsWordCharacter(cells_[static_cast<std::size_t>(r) * kColumns].ch);
        block.bottom = r;
        block.lastFrom = piece.from;
        block.lastTo = piece.to;
        if (cutWord)
            block.lines.back() += piece.text;
        else
            block.lines.push_back(piece.text);
        reached_.push_back(into);
    }

private:
    std::vector<Block>& blocks_;
    std::span<const Cell> cells_;
    std::vector<std::size_t> open_;
    std::vector<std::size_t> reached_;
    int previous_ = -2;
};

// A picture on the screen: rows of drawing, with the rows of a frame
// between two of them (a box drawn into the picture) counted in.
struct PictureRows {
    int top = 0;
    int bottom = 0;
    int left = 0;
    bool drawn = false;  // a row of it is mostly drawing; lines alone are frames
};

// The pictures of a screen read as `now`, top to bottom.
std::vector<PictureRows> FindPictures(const std::vector<RowReading>& now, std::span<const Cell> cells);

// What tells a picture from another: its drawing and the words inside it,
// not the words beside it.
std::uint32_t DrawingPrint(std::span<const Cell> cells, const PictureRows& picture);

}  // namespace vorka::lines
