// One row of the screen as a reader hears it: its words, its pictures'
// marks and its frames' boxes, and the whole screen as lines.
#include "devices/lines/screen_text.hpp"

#include <algorithm>
#include <cstdint>

#include "base/cp437.hpp"
#include "devices/lines/cell_kinds.hpp"

namespace vorka {

using namespace lines;

namespace {

// A cell whose decoration was left out: a blank that is not said.
constexpr std::uint8_t kLeftOut = 0x00;

std::string Utf8Of(std::span<const Cell> cells, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        const std::uint8_t ch = cells[i].ch;
        if (ch == kLeftOut) continue;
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

bool HasWord(std::span<const Cell> cells, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (IsWordCharacter(cells[i].ch)) return true;
    return false;
}

// Runs [from, to) of a heading spaced out letter by letter ("K A H V I"):
// at least four letters, one blank between each two, blanks or the edge
// around the run.
constexpr std::size_t kFewestSpacedLetters = 4;

std::vector<std::pair<std::size_t, std::size_t>> SpacedRuns(std::span<const Cell> cells, std::size_t from,
                                                            std::size_t to) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t i = from;
    while (i < to) {
        const bool starts = IsWordCharacter(cells[i].ch) && (i == from || IsBlank(cells[i - 1].ch));
        if (!starts) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t letters = 1;
        while (last + 2 < to && IsBlank(cells[last + 1].ch) && IsWordCharacter(cells[last + 2].ch) &&
               (last + 3 >= to || IsBlank(cells[last + 3].ch))) {
            last += 2;
            ++letters;
        }
        if (letters >= kFewestSpacedLetters && (last + 1 >= to || IsBlank(cells[last + 1].ch))) {
            runs.emplace_back(i, last + 1);
            i = last + 1;
        } else {
            ++i;
        }
    }
    return runs;
}

// The words of cells[from, to) as UTF-8, a spaced-out heading read as its
// words: its letters together, the wider gaps between them one blank.
std::string WordsOf(std::span<const Cell> cells, std::size_t from, std::size_t to) {
    const auto runs = SpacedRuns(cells, from, to);
    std::string text;
    std::size_t at = from;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const auto [start, end] = runs[k];
        if (k > 0 && runs[k - 1].second + 3 >= start && at < start) {
            text += " ";  // the gap between two spaced words
        } else {
            text += Utf8Of(cells, at, start);
        }
        for (std::size_t i = start; i < end; i += 2) text += Utf8Of(cells, i, i + 1);
        at = end;
    }
    text += Utf8Of(cells, at, to);
    return text;
}

// The pieces of cells[from, to) between a picture's or a frame's marks:
// beside a drawing (`drawn`), runs parted by three blanks or more are pieces
// of their own (unless they are the words of one spaced-out heading); a piece without a letter or a
// digit (a lone marker in a playing field, a loudspeaker's waves) is not said.
void AddPieces(std::span<const Cell> row, std::size_t from, std::size_t to, bool drawn, std::vector<RowPiece>& pieces) {
    const std::size_t kWideGap = drawn ? 3 : kColumns;  // between frame lines alone a row keeps its columns
    const auto runs = SpacedRuns(row, from, to);
    auto inHeading = [&](std::size_t gapFrom, std::size_t gapTo) {
        for (std::size_t k = 1; k < runs.size(); ++k)
            if (runs[k - 1].second <= gapFrom && runs[k].first >= gapTo && runs[k].first - runs[k - 1].second <= 3)
                return true;
        return false;
    };
    std::size_t start = from;
    while (start < to && IsBlank(row[start].ch)) ++start;
    while (start < to) {
        std::size_t end = start;
        for (;;) {
            while (end < to && !IsBlank(row[end].ch)) ++end;
            std::size_t next = end;
            while (next < to && IsBlank(row[next].ch)) ++next;
            if (next >= to || (next - end >= kWideGap && !inHeading(end, next))) break;
            end = next;
        }
        if (HasWord(row, start, end))
            pieces.push_back({static_cast<int>(start), static_cast<int>(end), WordsOf(row, start, end)});
        start = end;
        while (start < to && IsBlank(row[start].ch)) ++start;
    }
}

// Marks drawn among the words that say nothing aloud: smileys and arrows
// (the code page's glyphs of 1 to 31 and 127), a tilde's wave, a face drawn
// with a block or accented eyes ("(\xFE_\xFE)", "(\x95_\xA2)"). A blank-parted run with no letter or digit
// and one of these is left out; a bar of squares ("\xFE\xFE\xFE  ]") stays.
bool IsDecoration(std::span<const Cell> cells, std::size_t from, std::size_t to) {
    bool decorative = false, square = false, other = false, face = false;
    for (std::size_t i = from; i < to; ++i) {
        const std::uint8_t ch = cells[i].ch;
        if (ch < 0x80 && IsWordCharacter(ch)) return false;
        if (IsWordCharacter(ch)) face = true;  // an accented letter as an eye: "(ò_ó)"
        if ((ch >= 0x01 && ch < 0x20) || ch == 0x7F || ch == '~') decorative = true;
        if (ch == '_') decorative = decorative || face || square;
        if (ch == 0xFE) square = true;
        else if (ch != '[' && ch != ']') other = true;
    }
    if (face) return decorative && cells[from].ch == '(';
    return decorative || (square && other);
}

// A row of stick figures drawn with signs (" o    0", "<O>  <o>", "/ \  / \"):
// every blank-parted run short and of the figures' signs, a head or a limb
// among them (a lone 0 may be a value).
bool IsFigureRow(std::span<const Cell> row) {
    constexpr std::string_view kFigureSigns = "oO0<>/\\|_-^";
    constexpr std::size_t kLongestPart = 3;
    bool limb = false, any = false;
    std::size_t at = 0;
    while (at < row.size()) {
        if (IsBlank(row[at].ch)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < row.size() && !IsBlank(row[end].ch)) {
            const char ch = static_cast<char>(row[end].ch);
            if (kFigureSigns.find(ch) == std::string_view::npos) return false;
            limb = limb || ch != '0';
            ++end;
        }
        if (end - at > kLongestPart) return false;
        any = true;
        at = end;
    }
    return any && limb;
}

// The row with its decorations left out, each with the blank after it.
std::vector<Cell> WithoutDecorations(std::span<const Cell> row) {
    std::vector<Cell> clean(row.begin(), row.end());
    for (Cell& cell : clean)
        if (cell.ch == kLeftOut) cell.ch = ' ';
    if (IsFigureRow(clean)) {
        for (Cell& cell : clean) cell.ch = kLeftOut;
        return clean;
    }
    std::size_t at = 0;
    while (at < clean.size()) {
        if (IsBlank(clean[at].ch) || IsGraphic(clean[at].ch)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < clean.size() && !IsBlank(clean[end].ch) && !IsGraphic(clean[end].ch)) ++end;
        if (IsDecoration(clean, at, end)) {
            if (end < clean.size() && clean[end].ch == ' ') ++end;
            for (std::size_t i = at; i < end; ++i) clean[i].ch = kLeftOut;
        }
        at = end;
    }
    return clean;
}

}  // namespace

RowReading ReadRow(std::span<const Cell> shown) {
    const std::vector<Cell> cleaned = WithoutDecorations(shown);
    const std::span<const Cell> row(cleaned);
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
    if (blocks + lines == 0) {
        std::size_t from = 0, to = row.size();
        Trim(row, from, to);
        // The indentation stays, as on the screen.
        RowPiece piece{static_cast<int>(from), static_cast<int>(to), WordsOf(row, 0, to)};
        std::string text = piece.text;
        return {Kind::Text, std::move(text), false, {std::move(piece)}};
    }
    const bool framed = OnlyFrameLines(row);
    // The pieces between the frame's or the picture's marks, each as it
    // reads, without the blanks that lined it up; a piece with marks on both
    // sides of it stands inside them (a sign in a picture, a box's line).
    std::vector<RowPiece> pieces;
    std::size_t firstGraphic = row.size(), lastGraphic = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (IsGraphic(row[i].ch)) {
            firstGraphic = std::min(firstGraphic, i);
            lastGraphic = i;
        }
    std::size_t at = 0;
    while (at < row.size()) {
        while (at < row.size() && IsGraphic(row[at].ch)) ++at;
        std::size_t end = at;
        while (end < row.size() && !IsGraphic(row[end].ch)) ++end;
        const std::size_t before = pieces.size();
        AddPieces(row, at, end, !framed && blocks > 0, pieces);
        for (std::size_t p = before; p < pieces.size(); ++p)
            pieces[p].inside = at > firstGraphic && end <= lastGraphic;
        at = end;
    }
    // Values in cells of their own (the reels "1 \xDB 2 \xDB 4") are one row.
    constexpr std::size_t kLongestValue = 3;
    if (framed && pieces.size() > 1 &&
        std::all_of(pieces.begin(), pieces.end(), [](const RowPiece& p) { return p.text.size() <= kLongestValue; })) {
        RowPiece joined{pieces.front().from, pieces.back().to, {}, true};
        for (const RowPiece& piece : pieces) joined.text += (joined.text.empty() ? "" : " ") + piece.text;
        pieces.assign(1, std::move(joined));
    }
    const bool drawing = !framed && (blocks > words || pieces.empty());
    std::string text;
    for (const RowPiece& piece : pieces) {
        if (!text.empty()) text += "  ";
        text += piece.text;
    }
    if (drawing) return {Kind::Picture, std::move(text), true, std::move(pieces)};
    if (pieces.empty()) return {Kind::Frame, {}, false, {}};
    RowReading reading{Kind::Text, std::move(text), !framed, std::move(pieces)};
    reading.boxed = framed;
    return reading;
}

std::vector<std::string> ScreenLines(std::span<const Cell> cells, int rows, Language language) {
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r) {
        const auto row = cells.subspan(static_cast<std::size_t>(r) * kColumns, kColumns);
        const RowReading reading = ReadRow(row);
        if (reading.kind == RowReading::Kind::Text)
            lines.push_back(reading.text);
        else if (reading.kind == RowReading::Kind::Picture)
            lines.push_back(PictureMark(language));
        else
            lines.emplace_back();
    }
    return lines;
}

}  // namespace vorka
