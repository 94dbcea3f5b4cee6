#include "devices/lines/screen_text.hpp"

#include <algorithm>
#include <cstdint>

#include "base/cp437.hpp"
#include "devices/lines/cell_kinds.hpp"
#include "devices/lines/screen_blocks.hpp"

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

namespace {

// The letters of a row, without its digits, blanks and marks: what stays
// while a value, a bar or a reel moves in its place.
std::string Letters(std::span<const Cell> row) {
    std::string letters;
    for (const Cell& cell : row)
        if (IsWordCharacter(cell.ch) && !(cell.ch >= '0' && cell.ch <= '9')) letters.push_back(static_cast<char>(cell.ch));
    return letters;
}

bool HasWords(const RowReading& reading) { return !reading.pieces.empty(); }

}  // namespace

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
            if (static_cast<std::size_t>(r) < moving_.size())
                moving_[static_cast<std::size_t>(r)] =
                    from <= bottom && static_cast<std::size_t>(from) < moving_.size() && moving_[static_cast<std::size_t>(from)];
        }
        if (open_ && openRow_ >= top && openRow_ <= bottom) openRow_ = openRow_ - frame.scrolled >= top ? openRow_ - frame.scrolled : -1;
        changed_ = true;
    }
    if (!same) {
        moving_.resize(static_cast<std::size_t>(frame.rows), false);
        if (frame.rows == rows_ && cells_.size() == count && frame.scrolled == 0) {
            // A row that keeps its letters while its digits or its bar
            // change moves in its place.
            for (int r = 0; r < frame.rows; ++r) {
                const auto before = RowCells(cells_, r);
                const auto after = RowCells(frame.cells, r);
                if (std::equal(before.begin(), before.end(), after.begin())) continue;
                if (Letters(before) != Letters(after)) continue;
                if (HasWords(ReadRow(before)) && HasWords(ReadRow(after))) moving_[static_cast<std::size_t>(r)] = true;
            }
        }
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
    for (int r = 0; r < next.rows; ++r) after[static_cast<std::size_t>(r)] = ReadRow(RowCells(next.cells, r));
    for (int r = 0; r < rows; ++r) {
        const RowReading before = Reading(r);
        if (!HasWords(before) || before == after[static_cast<std::size_t>(r)]) continue;
        if (static_cast<std::size_t>(r) < heard_.size() && heard_[static_cast<std::size_t>(r)] == before) continue;  // said already
        if (next.scrolled == 0 && std::find(after.begin(), after.end(), before) != after.end()) continue;  // only moved
        if (next.scrolled > 0 && r - next.scrolled >= 0 && after[static_cast<std::size_t>(r - next.scrolled)] == before)
            continue;  // scrolled up
        // A value, a bar or a reel that changes in its place.
        if (next.scrolled == 0 && HasWords(after[static_cast<std::size_t>(r)]) &&
            Letters(RowCells(cells_, r)) == Letters(RowCells(next.cells, r)))
            continue;
        const std::string& now = after[static_cast<std::size_t>(r)].text;
        const std::size_t same = static_cast<std::size_t>(
            std::mismatch(before.text.begin(), before.text.end(), now.begin(), now.end()).first - before.text.begin());
        if (same >= kSamePrefix) continue;  // a value that changes in its place
        return true;
    }
    return false;
}

bool ScreenText::HasNews() const {
    if (!changed_ || cells_.empty()) return false;
    if (pictureDue_) return true;
    for (int r = 0; r < rows_; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (row < moving_.size() && moving_[row]) continue;
        const RowReading reading = Reading(r);
        if (!HasWords(reading)) continue;
        if (row >= heard_.size() || reading != heard_[row]) return true;
    }
    return false;
}

RowReading ScreenText::Reading(int row) const {
    if (cells_.empty()) return {};
    return ReadRow(RowCells(cells_, row));
}

// The cursor's row as a prompt: a plain row keeps the blank the cursor
// stands after ("Nimesi? "), so that the answer does not stick to it.
std::string ScreenText::CursorRowText() const {
    const RowReading reading = Reading(cursorRow_);
    if (reading.kind != RowReading::Kind::Text) return {};
    const auto row = RowCells(cells_, cursorRow_);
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

std::string ScreenText::TakeChanges(bool prompt, bool hold) {
    std::vector<RowReading> now(static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r) now[static_cast<std::size_t>(r)] = Reading(r);
    heard_.resize(now.size());
    moving_.resize(now.size(), false);

    const int rows = rows_;
    auto held = [&](int r) { return hold && moving_[static_cast<std::size_t>(r)]; };
    auto isNew = [&](int r) {
        const RowReading& reading = now[static_cast<std::size_t>(r)];
        if (reading.kind == RowReading::Kind::Blank || reading.kind == RowReading::Kind::Frame) return false;
        return reading != heard_[static_cast<std::size_t>(r)] && !held(r);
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

    // The pictures, and which of them are new: a picture said before on
    // this screen is not said again when only its drawing moved.
    const std::vector<PictureRows> found = FindPictures(now, cells_);
    std::vector<int> pictureOf(static_cast<std::size_t>(rows), -1);
    std::vector<HeardPicture> pictures;
    std::vector<bool> pictureSaid;
    for (std::size_t p = 0; p < found.size(); ++p) {
        const PictureRows& picture = found[p];
        if (!picture.drawn) continue;
        for (int r = picture.top; r <= picture.bottom; ++r) pictureOf[static_cast<std::size_t>(r)] = static_cast<int>(p);
        HeardPicture heard{picture.top, picture.bottom, DrawingPrint(cells_, picture), {}};
        for (int r = picture.top; r <= picture.bottom; ++r)
            for (const RowPiece& piece : now[static_cast<std::size_t>(r)].pieces)
                if (piece.inside) heard.caption += piece.text + "\n";
        bool say = true, anyHeld = false, anyKept = false;
        for (int r = picture.top; r <= picture.bottom; ++r) {
            anyHeld = anyHeld || held(r);
            anyKept = anyKept || now[static_cast<std::size_t>(r)] == heard_[static_cast<std::size_t>(r)];
        }
        // The same picture, or one whose drawing moved around the same words.
        for (const HeardPicture& before : pictures_)
            if (before.top <= picture.bottom && picture.top <= before.bottom &&
                (before.print == heard.print || (anyKept && before.caption == heard.caption)))
                say = false;
        if (anyHeld && say) {
            // Its words are moving (the reels): heard when they stop.
            for (const HeardPicture& before : pictures_)
                if (before.top <= picture.bottom && picture.top <= before.bottom) heard = before;
            say = false;
        }
        pictures.push_back(heard);
        pictureSaid.push_back(say);
    }

    std::vector<int> said;
    for (int r = 0; r < rows; ++r)
        if (r != cursorRow_ && isNew(r)) said.push_back(r);
    // A menu that changed is read whole: the rows of its box around a new one.
    for (std::size_t i = 0, count = said.size(); i < count; ++i) {
        const int r = said[i];
        if (!now[static_cast<std::size_t>(r)].boxed || pictureOf[static_cast<std::size_t>(r)] >= 0) continue;
        for (int step : {-1, 1})
            for (int o = r + step; o >= 0 && o < rows && now[static_cast<std::size_t>(o)].boxed &&
                                   pictureOf[static_cast<std::size_t>(o)] < 0 && o != cursorRow_ && !held(o);
                 o += step)
                said.push_back(o);
    }
    std::sort(said.begin(), said.end());
    said.erase(std::unique(said.begin(), said.end()), said.end());
    bool anyPicture = pictureDue_;
    for (bool say : pictureSaid) anyPicture = anyPicture || say;
    if ((!said.empty() || anyPicture) && open_) {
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

    if (pictureDue_) {
        out += PictureMark(language_) + "\n";
        pictureDue_ = false;
    }
    std::vector<Block> blocks;
    {
        // The new rows' words, but those inside a picture: they are its own.
        BlockLayer layer(blocks, cells_);
        for (const int r : said) {
            layer.Row(r);
            for (const RowPiece& piece : now[static_cast<std::size_t>(r)].pieces)
                if (!(piece.inside && pictureOf[static_cast<std::size_t>(r)] >= 0)) layer.Add(r, piece);
        }
    }
    std::size_t p = 0;
    for (std::size_t f = 0; f < found.size(); ++f) {
        const PictureRows& picture = found[f];
        if (!picture.drawn) continue;
        const HeardPicture& heard = pictures[p];
        const bool say = pictureSaid[p++];
        if (!say) continue;
        std::string mark = PictureMark(language_);
        const std::uint32_t print = PictureFingerprint(cells_, picture.top, picture.bottom);
        for (const NamedPicture& named : kNamedPictures)
            if (named.fingerprint == print)
                mark = PictureMark(language_, named.name);
        Block block{picture.top, picture.bottom, picture.left, -1, -1, {std::move(mark)}, true};
        if (!heard.caption.empty() && std::find(seen_.begin(), seen_.end(), heard.print) != seen_.end()) {
            // Read before in this game: its mark alone; <lue> reads it again.
            block.lines[0] = std::string(hinted_ ? Words().asBefore : Words().asBeforeHint);
            hinted_ = true;
        } else {
            std::vector<Block> caption;
            BlockLayer layer(caption, cells_);
            for (int r = picture.top; r <= picture.bottom; ++r) {
                layer.Row(r);
                for (const RowPiece& piece : now[static_cast<std::size_t>(r)].pieces)
                    if (piece.inside) layer.Add(r, piece);
            }
            std::stable_sort(caption.begin(), caption.end(),
                             [](const Block& a, const Block& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
            for (const Block& words : caption) block.lines.insert(block.lines.end(), words.lines.begin(), words.lines.end());
            if (!heard.caption.empty()) seen_.push_back(heard.print);
        }
        blocks.push_back(std::move(block));
    }
    pictures_ = std::move(pictures);

    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    // Pictures one after another with no words between them are one mark.
    for (std::size_t b = 1; b < blocks.size();) {
        if (blocks[b].picture && blocks[b - 1].picture) {
            blocks[b - 1].bottom = std::max(blocks[b - 1].bottom, blocks[b].bottom);
            if (blocks[b - 1].lines[0] == Words().picture) blocks[b - 1].lines[0] = blocks[b].lines[0];  // the named one
            blocks[b - 1].lines.insert(blocks[b - 1].lines.end(), blocks[b].lines.begin() + 1, blocks[b].lines.end());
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
        if (const auto [b, l] = findPrompt(); b < blocks.size() && !(blocks[b].picture && l == 0)) {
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

    for (int r = 0; r < rows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (held(r)) continue;  // still to be said
        heard_[row] = std::move(now[row]);
        moving_[row] = false;
    }
    changed_ = false;
    for (int r = 0; r < rows && !changed_; ++r) changed_ = held(r);
    return out;
}

std::string ScreenText::ReadAgain() {
    std::string out = CloseLine();
    heard_.clear();
    pictures_.clear();
    const std::vector<std::uint32_t> seen = std::move(seen_);
    seen_.clear();
    changed_ = true;
    out += TakeChanges(true);
    for (std::uint32_t print : seen)
        if (std::find(seen_.begin(), seen_.end(), print) == seen_.end()) seen_.push_back(print);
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
