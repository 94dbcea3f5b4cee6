#include "devices/lines/screen_text.hpp"

#include <algorithm>
#include <cstdint>

#include "base/cp437.hpp"
#include "devices/lines/cell_kinds.hpp"

namespace vorka {

using namespace lines;

// Following the screen: what changed since the last wait, said once.
namespace {

// Pictures that are words: the game's logo is its name, the same in every
// language. Each is known by a fingerprint of its characters, row by row,
// from its first column on.
struct NamedPicture {
    std::uint32_t fingerprint;
    std::string_view name;
};
constexpr NamedPicture kNamedPictures[] = {
    {0x3D49A9A5u, "VORKA"},
};

}  // namespace

std::uint32_t PictureFingerprint(std::span<const Cell> cells, int firstRow, int lastRow) {
    std::size_t left = kColumns;
    for (int r = firstRow; r <= lastRow; ++r)
        for (std::size_t c = 0; c < kColumns; ++c)
            if (!IsBlank(cells[static_cast<std::size_t>(r) * kColumns + c].ch)) left = std::min(left, c);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (int r = firstRow; r <= lastRow; ++r) {
        for (std::size_t c = left; c < kColumns; ++c) {
            hash ^= cells[static_cast<std::size_t>(r) * kColumns + c].ch;
            hash *= 16777619u;
        }
        hash ^= '\n';
        hash *= 16777619u;
    }
    return hash;
}

void ScreenText::Show(const Frame& frame) {
    const std::size_t count = static_cast<std::size_t>(frame.rows) * kColumns;
    const bool same = frame.rows == rows_ && cells_.size() == count &&
                      std::equal(cells_.begin(), cells_.end(), frame.cells.begin());
    if (frame.graphics && !graphics_) pictureDue_ = true;
    graphics_ = frame.graphics;
    if (frame.scrolled > 0 && !heard_.empty()) {
        // What the reader heard moved up with the rows; the rows at the
        // bottom are new, whatever they hold.
        const int top = std::max(frame.scrollTop, 0);
        const int bottom = std::min(frame.scrollBottom, static_cast<int>(heard_.size()) - 1);
        for (int r = top; r <= bottom; ++r) {
            const int from = r + frame.scrolled;
            heard_[static_cast<std::size_t>(r)] = from <= bottom ? heard_[static_cast<std::size_t>(from)] : RowReading{};
        }
        if (open_ && openRow_ >= top && openRow_ <= bottom) openRow_ = openRow_ - frame.scrolled >= top ? openRow_ - frame.scrolled : -1;
        changed_ = true;
    }
    if (!same) {
        cells_.assign(frame.cells.begin(), frame.cells.begin() + static_cast<std::ptrdiff_t>(count));
        rows_ = frame.rows;
        changed_ = true;
    }
    if (cursorRow_ != frame.cursorRow || cursorCol_ != frame.cursorCol) changed_ = true;
    cursorRow_ = frame.cursorRow;
    cursorCol_ = frame.cursorCol;
}

bool ScreenText::WouldLose(const Frame& next) const {
    if (!changed_ || cells_.empty()) return false;
    constexpr std::size_t kSamePrefix = 4;
    const int rows = std::min(rows_, next.rows);
    std::vector<RowReading> after(static_cast<std::size_t>(next.rows));
    for (int r = 0; r < next.rows; ++r)
        after[static_cast<std::size_t>(r)] =
            ReadRow(next.cells.subspan(static_cast<std::size_t>(r) * kColumns, kColumns));
    for (int r = 0; r < rows; ++r) {
        const RowReading before = Reading(r);
        if (before.kind != RowReading::Kind::Text || before == after[static_cast<std::size_t>(r)]) continue;
        if (static_cast<std::size_t>(r) < heard_.size() && heard_[static_cast<std::size_t>(r)] == before) continue;  // said already
        if (next.scrolled == 0 && std::find(after.begin(), after.end(), before) != after.end()) continue;  // only moved
        if (next.scrolled > 0 && r - next.scrolled >= 0 && after[static_cast<std::size_t>(r - next.scrolled)] == before)
            continue;  // scrolled up
        const std::string& now = after[static_cast<std::size_t>(r)].text;
        const std::size_t same = static_cast<std::size_t>(
            std::mismatch(before.text.begin(), before.text.end(), now.begin(), now.end()).first - before.text.begin());
        if (same >= kSamePrefix) continue;  // a value that changes in its place
        return true;
    }
    return false;
}

RowReading ScreenText::Reading(int row) const {
    if (cells_.empty()) return {};
    return ReadRow(std::span<const Cell>(cells_).subspan(static_cast<std::size_t>(row) * kColumns, kColumns));
}

// The cursor's row as a prompt: a plain row keeps the blank the cursor
// stands after ("Nimesi? "), so that the answer does not stick to it.
std::string ScreenText::CursorRowText() const {
    const RowReading reading = Reading(cursorRow_);
    if (reading.kind != RowReading::Kind::Text) return {};
    const auto row = std::span<const Cell>(cells_).subspan(static_cast<std::size_t>(cursorRow_) * kColumns, kColumns);
    std::size_t last = row.size();
    while (last > 0 && IsBlank(row[last - 1].ch)) --last;
    const bool plain = std::none_of(row.begin(), row.end(), [](const Cell& c) { return IsGraphic(c.ch); });
    if (static_cast<std::size_t>(cursorCol_) > last && (plain || !reading.text.empty())) return reading.text + " ";
    return reading.text;
}

std::string ScreenText::CloseLine() {
    if (!open_) return {};
    open_ = false;
    cueOpen_ = false;
    openRow_ = -1;
    openText_.clear();
    return "\n";
}

namespace {

// A box or a block of text, or a picture's mark: lines read together.
struct Block {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int lastFrom = 0;  // the columns of its last piece, where the next row goes on
    int lastTo = 0;
    std::vector<std::string> lines;
    bool picture = false;  // a picture's mark, its one line
};

std::string TrimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string ScreenText::TakeChanges(bool prompt) {
    std::vector<RowReading> now(static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r) now[static_cast<std::size_t>(r)] = Reading(r);
    heard_.resize(now.size());

    const int rows = rows_;
    auto isNew = [&](int r) {
        const RowReading& reading = now[static_cast<std::size_t>(r)];
        if (reading.kind == RowReading::Kind::Blank || reading.kind == RowReading::Kind::Frame) return false;
        return reading != heard_[static_cast<std::size_t>(r)];
    };

    std::string out;
    const bool cursorRowNew = cursorRow_ < rows && isNew(cursorRow_);
    const std::string cursorText = cursorRow_ < rows ? CursorRowText() : std::string();

    // The open line goes on where the screen's row goes on.
    bool cursorRowSaid = false;
    if (open_) {
        const bool sameRow = !cueOpen_ && openRow_ == cursorRow_;
        if (sameRow && cursorText.size() > openText_.size() && cursorText.starts_with(openText_)) {
            out += cursorText.substr(openText_.size());
            openText_ = cursorText;
            cursorRowSaid = true;
        } else if (sameRow && !cursorRowNew && cursorText == openText_) {
            cursorRowSaid = true;  // still there, still open
        } else {
            out += CloseLine();
        }
    }

    std::vector<int> said;
    for (int r = 0; r < rows; ++r)
        if (r != cursorRow_ && isNew(r)) said.push_back(r);
    if (!said.empty() && open_) {
        // Other rows come after it: the open line ends, and a prompt is said
        // again below them so that it stays the last line.
        out += CloseLine();
        cursorRowSaid = cursorRowSaid && !prompt;
    }
    bool sayCursorRow = !cursorRowSaid && !cursorText.empty() && (prompt || cursorRowNew);
    if (!prompt && sayCursorRow && !said.empty() && said.back() > cursorRow_) {
        // No prompt: the rows keep their screen order, the cursor's row too.
        said.insert(std::upper_bound(said.begin(), said.end(), cursorRow_), cursorRow_);
        sayCursorRow = false;
    }

    // The new rows as blocks: a piece goes on the block whose last piece is
    // right above it, column over column; a picture's rows are one mark.
    std::vector<Block> blocks;
    std::vector<std::size_t> open;  // blocks that reached the row before
    int previous = -2;
    int pictureEnd = -1;  // the last row of the picture last marked
    if (pictureDue_) {
        out += PictureMark(language_) + "\n";
        pictureDue_ = false;
    }
    for (std::size_t i = 0; i < said.size(); ++i) {
        const int r = said[i];
        const RowReading& reading = now[static_cast<std::size_t>(r)];
        if (r != previous + 1) open.clear();
        previous = r;
        if (reading.picture && r > pictureEnd) {
            // A picture: its rows run on while they are part of it.
            std::size_t j = i;
            bool drawn = false;
            while (j < said.size() && (j == i || said[j] == said[j - 1] + 1) &&
                   now[static_cast<std::size_t>(said[j])].picture) {
                drawn = drawn || now[static_cast<std::size_t>(said[j])].kind == RowReading::Kind::Picture;
                ++j;
            }
            pictureEnd = said[j - 1];
            if (drawn) {
                std::string mark = PictureMark(language_);
                const std::uint32_t print = PictureFingerprint(cells_, r, said[j - 1]);
                for (const NamedPicture& named : kNamedPictures)
                    if (named.fingerprint == print)
                        mark = PictureMark(language_, named.name);
                int left = kColumns;
                for (int c = 0; c < kColumns; ++c)
                    if (IsGraphic(cells_[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].ch)) {
                        left = c;
                        break;
                    }
                blocks.push_back({r, pictureEnd, left, -1, -1, {std::move(mark)}, true});
            }
        }
        std::vector<std::size_t> reached;
        for (const RowPiece& piece : reading.pieces) {
            std::size_t into = blocks.size();
            for (std::size_t b : open) {
                const Block& block = blocks[b];
                if (block.bottom == r - 1 && piece.from < block.lastTo && block.lastFrom < piece.to) {
                    into = b;
                    break;
                }
            }
            if (into == blocks.size()) blocks.push_back({r, r, piece.from, piece.from, piece.to, {}});
            Block& block = blocks[into];
            block.bottom = r;
            block.lastFrom = piece.from;
            block.lastTo = piece.to;
            block.lines.push_back(piece.text);
            reached.push_back(into);
        }
        open = std::move(reached);
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    // Pictures one after another with no words between them are one mark.
    for (std::size_t b = 1; b < blocks.size();) {
        if (blocks[b].picture && blocks[b - 1].picture) {
            blocks[b - 1].bottom = std::max(blocks[b - 1].bottom, blocks[b].bottom);
            if (blocks[b - 1].lines[0] == Words().picture) blocks[b - 1].lines[0] = blocks[b].lines[0];  // the named one
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(b));
        } else {
            ++b;
        }
    }

    if (prompt && cursorText.empty() && !blocks.empty()) {
        // A prompt written above other words ("Paina mitä tahansa
        // näppäintä..." over a version line) is still the last thing said.
        auto isPrompt = [](const std::string& line) { return EndsWith(TrimmedText(line), "..."); };
        auto findPrompt = [&]() -> std::pair<std::size_t, std::size_t> {
            bool lastLine = true;
            for (std::size_t b = blocks.size(); b-- > 0;)
                for (std::size_t l = blocks[b].lines.size(); l-- > 0;) {
                    if (blocks[b].lines[l].empty()) continue;
                    if (isPrompt(blocks[b].lines[l])) return lastLine ? std::pair{blocks.size(), std::size_t{0}} : std::pair{b, l};
                    lastLine = false;
                }
            return {blocks.size(), std::size_t{0}};
        };
        if (const auto [b, l] = findPrompt(); b < blocks.size()) {
            auto& lines = blocks[b].lines;
            std::string moved = std::move(lines[l]);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(l));
            blocks.push_back({rows, rows, 0, -1, -1, {std::move(moved)}});  // no gap before it
        }
    }
    if (sayCursorRow) {
        // The prompt's question is said once: where a title above it ends
        // in the same words, the title is said without them.
        const std::string question = TrimmedText(cursorText);
        if (question.size() > 1)
            for (Block& block : blocks)
                for (std::string& line : block.lines)
                    if (EndsWith(line, question)) line = TrimmedText(line.substr(0, line.size() - question.size()));
    }

    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        if (b > 0 && block.top > blocks[b - 1].bottom + 1 && block.top < rows) {
            // One empty line where blank rows part two pieces of text.
            bool gap = true;
            for (int g = blocks[b - 1].bottom + 1; g < block.top && gap; ++g)
                gap = now[static_cast<std::size_t>(g)].kind == RowReading::Kind::Blank;
            if (gap) out += "\n";
        }
        for (const std::string& line : block.lines)
            if (!line.empty()) out += line + "\n";
    }
    if (sayCursorRow) {
        out += cursorText;
        open_ = true;
        openRow_ = cursorRow_;
        openText_ = cursorText;
    }

    heard_ = std::move(now);
    changed_ = false;
    return out;
}

std::string ScreenText::KeyWait() {
    if (cueOpen_ && !changed_) return {};
    std::string out = TakeChanges(true);
    out += CloseLine();
    out += std::string(Words().keyCue) + " ";
    open_ = true;
    cueOpen_ = true;
    openRow_ = -1;
    openText_ = std::string(Words().keyCue) + " ";
    return out;
}

std::string ScreenText::Answered(std::string_view typed, std::string_view echo) {
    if (!echo.empty() && cursorRow_ < rows_ && !cells_.empty()) {
        // What the row will read once the game has echoed the answer.
        std::vector<Cell> row(cells_.begin() + static_cast<std::ptrdiff_t>(cursorRow_) * kColumns,
                              cells_.begin() + static_cast<std::ptrdiff_t>(cursorRow_ + 1) * kColumns);
        for (std::size_t i = 0; i < echo.size() && cursorCol_ + i < row.size(); ++i)
            row[static_cast<std::size_t>(cursorCol_) + i].ch = static_cast<std::uint8_t>(echo[i]);
        if (heard_.size() < static_cast<std::size_t>(rows_)) heard_.resize(static_cast<std::size_t>(rows_));
        heard_[static_cast<std::size_t>(cursorRow_)] = ReadRow(row);
    }
    open_ = false;
    cueOpen_ = false;
    openRow_ = -1;
    openText_.clear();
    return std::string(typed) + "\n";
}

std::string ScreenText::AnsweredOnScreen(std::string_view typed) {
    if (cursorRow_ < rows_ && !cells_.empty()) {
        if (heard_.size() < static_cast<std::size_t>(rows_)) heard_.resize(static_cast<std::size_t>(rows_));
        heard_[static_cast<std::size_t>(cursorRow_)] = Reading(cursorRow_);
    }
    return Answered(typed, {});
}

std::string ScreenText::Note(std::string_view words) { return CloseLine() + std::string(words) + "\n"; }

std::string ScreenText::Finish() {
    std::string out = TakeChanges(false);
    return out + CloseLine();
}

}  // namespace vorka
