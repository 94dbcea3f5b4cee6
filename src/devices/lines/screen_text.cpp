#include "devices/lines/screen_text.hpp"

#include <algorithm>
#include <cstdint>

#include "base/cp437.hpp"

namespace vorka {

namespace {

bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Shades and solid blocks: what pictures are drawn with.
bool IsBlock(std::uint8_t ch) { return (ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF); }

// The single and double lines of frames.
bool IsBoxLine(std::uint8_t ch) { return ch >= 0xB3 && ch <= 0xDA; }

bool IsGraphic(std::uint8_t ch) { return IsBlock(ch) || IsBoxLine(ch); }

// Letters and digits, the Nordic and other accented letters included.
bool IsWordCharacter(std::uint8_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (ch >= 0x80 && ch <= 0xA5) || ch == 0xE1;
}

std::string Utf8Of(std::span<const Cell> cells, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        const std::uint8_t ch = cells[i].ch;
        text += IsBlank(ch) ? std::string(" ") : EncodeUtf8(kCp437ToUnicode[ch]);
    }
    return text;
}

// The blank-trimmed bounds [from, to) of cells[from, to).
void Trim(std::span<const Cell> cells, std::size_t& from, std::size_t& to) {
    while (from < to && IsBlank(cells[from].ch)) ++from;
    while (to > from && IsBlank(cells[to - 1].ch)) --to;
}

// A frame's lines: every run of graphics on the row is a side (one cell) or
// a long straight edge. Pictures are the rest.
bool OnlyFrameLines(std::span<const Cell> row) {
    constexpr std::size_t kShortestEdge = 10;
    std::size_t at = 0;
    while (at < row.size()) {
        if (!IsGraphic(row[at].ch)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < row.size() && IsGraphic(row[end].ch)) ++end;
        const std::size_t length = end - at;
        if (length > 1) {
            if (length < kShortestEdge) return false;
            for (std::size_t i = at + 2; i + 1 < end; ++i)
                if (row[i].ch != row[at + 1].ch) return false;
        }
        at = end;
    }
    return true;
}

}  // namespace

RowReading ReadRow(std::span<const Cell> row) {
    int nonBlank = 0, blocks = 0, lines = 0, words = 0;
    for (const Cell& cell : row) {
        if (IsBlank(cell.ch)) continue;
        ++nonBlank;
        if (IsBlock(cell.ch)) ++blocks;
        if (IsBoxLine(cell.ch)) ++lines;
        if (IsWordCharacter(cell.ch)) ++words;
    }
    using Kind = RowReading::Kind;
    if (nonBlank == 0) return {};
    const bool framed = OnlyFrameLines(row);
    if (!framed && blocks > words) return {Kind::Picture, {}, true};
    if (blocks + lines == 0) {
        std::size_t from = 0, to = row.size();
        Trim(row, from, to);
        return {Kind::Text, Utf8Of(row, 0, to)};  // the indentation stays, as on the screen
    }
    // A framed row: the pieces between the frame's lines, each as it reads,
    // without the blanks that lined it up inside the frame. A piece without
    // a letter or a digit (a lone marker in a playing field) is not said.
    std::string text;
    std::size_t at = 0;
    while (at < row.size()) {
        while (at < row.size() && IsGraphic(row[at].ch)) ++at;
        std::size_t end = at;
        while (end < row.size() && !IsGraphic(row[end].ch)) ++end;
        std::size_t from = at, to = end;
        Trim(row, from, to);
        const bool hasWord =
            std::any_of(row.begin() + static_cast<std::ptrdiff_t>(from), row.begin() + static_cast<std::ptrdiff_t>(to),
                        [](const Cell& c) { return IsWordCharacter(c.ch); });
        if (hasWord) {
            if (!text.empty()) text += "  ";
            text += Utf8Of(row, from, to);
        }
        at = end;
    }
    if (text.empty()) return {framed ? Kind::Frame : Kind::Picture, {}, !framed};
    return {Kind::Text, text, !framed};
}

std::vector<std::string> ScreenLines(std::span<const Cell> cells, int rows) {
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r) {
        const auto row = cells.subspan(static_cast<std::size_t>(r) * kColumns, kColumns);
        const RowReading reading = ReadRow(row);
        if (reading.kind == RowReading::Kind::Text)
            lines.push_back(reading.text);
        else if (reading.kind == RowReading::Kind::Picture)
            lines.emplace_back(kPictureMark);
        else
            lines.emplace_back();
    }
    return lines;
}

// --- following the screen ---

void ScreenText::Show(const Frame& frame) {
    const std::size_t count = static_cast<std::size_t>(frame.rows) * kColumns;
    const bool same = frame.rows == rows_ && cells_.size() == count &&
                      std::equal(cells_.begin(), cells_.end(), frame.cells.begin());
    if (frame.graphics && !graphics_) pictureDue_ = true;
    graphics_ = frame.graphics;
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
        if (std::find(heard_.begin(), heard_.end(), before) != heard_.end()) continue;    // said already
        if (std::find(after.begin(), after.end(), before) != after.end()) continue;       // only moved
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
    if (openRow_ < 0) return {};
    openRow_ = -1;
    openText_.clear();
    return "\n";
}

std::string ScreenText::TakeChanges(bool prompt) {
    std::vector<RowReading> now(static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r) now[static_cast<std::size_t>(r)] = Reading(r);
    heard_.resize(now.size());

    // How far the rows scrolled up since they were heard: the shift that
    // finds the most of them again, none unless it finds more than staying.
    const int rows = rows_;
    auto found = [&](int shift) {
        int n = 0;
        for (int r = 0; r + shift < rows; ++r)
            if (now[r].kind != RowReading::Kind::Blank && now[r] == heard_[static_cast<std::size_t>(r + shift)]) ++n;
        return n;
    };
    int shift = 0;
    int best = found(0);
    for (int k = 1; k < rows; ++k) {
        const int n = found(k);
        if (n > best) {
            best = n;
            shift = k;
        }
    }
    auto isNew = [&](int r) {
        const RowReading& reading = now[static_cast<std::size_t>(r)];
        if (reading.kind == RowReading::Kind::Blank || reading.kind == RowReading::Kind::Frame) return false;
        if (reading == heard_[static_cast<std::size_t>(r)]) return false;
        return !(shift > 0 && r + shift < rows && reading == heard_[static_cast<std::size_t>(r + shift)]);
    };

    std::string out;
    const bool cursorRowNew = cursorRow_ < rows && isNew(cursorRow_);
    const std::string cursorText = cursorRow_ < rows ? CursorRowText() : std::string();

    // The open line goes on where the screen's row goes on.
    bool cursorRowSaid = false;
    if (openRow_ >= 0) {
        const bool sameRow = openRow_ == cursorRow_ && shift == 0;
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
    if (!said.empty() && openRow_ >= 0) {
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

    bool marked = false;
    if (pictureDue_) {
        out += std::string(kPictureMark) + "\n";
        marked = true;
        pictureDue_ = false;
    }
    int previous = -1;
    for (int r : said) {
        const RowReading& reading = now[static_cast<std::size_t>(r)];
        if (previous >= 0) {
            // One empty line where blank rows part two pieces of text.
            bool gap = r > previous + 1;
            for (int g = previous + 1; g < r && gap; ++g)
                gap = now[static_cast<std::size_t>(g)].kind == RowReading::Kind::Blank;
            if (gap) out += "\n";
        }
        previous = r;
        if (reading.picture && !marked) {
            out += std::string(kPictureMark) + "\n";  // once, where the picture begins
            marked = true;
        }
        if (reading.kind == RowReading::Kind::Text) out += reading.text + "\n";
    }
    if (sayCursorRow) {
        out += cursorText;
        openRow_ = cursorRow_;
        openText_ = cursorText;
    }

    heard_ = std::move(now);
    changed_ = false;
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
