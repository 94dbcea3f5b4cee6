/*
 * Finds the door game's walled field among the screen's character cells and puts it into words:
 * where the player's '@' stands, where the '+' is and when to turn. Follow must see the screens in
 * order, because heading and catches come from comparing each one with what it remembered. It
 * gives the full description at first sight and after a score change, otherwise a turn cue or
 * nothing. Where runs Follow first and then describes the field on demand.
 */
#include "devices/lines/door_reading.hpp"

#include <cstdlib>

#include "base/messages.hpp"
#include "devices/lines/reader_words.hpp"

namespace vorka {

namespace {

constexpr std::uint8_t kShade = 0xB1;  // the field's walls
constexpr int kBorderLength = 61;      // the top wall
constexpr int kInnerRows = 18;         // rows between the walls; the player keeps off the last
constexpr int kInnerColumns = 59;

// No bounds check here: FindDoorField compares the size of cells with the rows and columns before
// the first call.
std::uint8_t At(std::span<const Cell> cells, int row, int column) {
    return cells[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)].ch;
}

// The number after the score's caption, in any language, on a row left of the field.
int ScoreOf(std::span<const Cell> cells, int rows, int fieldLeft) {
    constexpr Message kScoreCaption = "Pisteet: "_t;
    for (int r = 0; r < rows; ++r) {
        std::string text;
        for (int c = 0; c < fieldLeft; ++c) text.push_back(static_cast<char>(At(cells, r, c)));
        for (Language language : AllLanguages()) {
            const std::string_view caption = kScoreCaption.In(language);
            // The caption has to start in column 0. The text was cut at the wall, so nothing from
            // inside the field can run into the number.
            if (text.starts_with(caption)) return std::atoi(text.c_str() + caption.size());
        }
    }
    return -1;
}

}  // namespace

std::optional<DoorField> FindDoorField(std::span<const Cell> cells, int rows) {
    if (rows != kTextRows || cells.size() < static_cast<std::size_t>(rows) * kColumns) return std::nullopt;
    // The row below the 18 inner ones must still be on the screen, though its cells are not
    // compared.
    for (int top = 0; top + kInnerRows + 1 < rows; ++top) {
        int left = 0;
        while (left < kColumns && At(cells, top, left) != kShade) ++left;
        // Only the first shaded cell of a row is tried as the corner.
        if (left + kBorderLength > kColumns) continue;
        bool wall = true;
        for (int c = left; c < left + kBorderLength && wall; ++c) wall = At(cells, top, c) == kShade;
        for (int r = top + 1; r <= top + kInnerRows && wall; ++r)
            wall = At(cells, r, left) == kShade && At(cells, r, left + kBorderLength - 1) == kShade;
        if (!wall) continue;
        DoorField field;
        field.left = left + 1;
        // With the left wall at column 10 the inside is columns 11 to 69, and the right wall
        // stands at 70.
        field.right = left + kInnerColumns;
        field.top = top + 1;
        field.bottom = top + kInnerRows - 1;
        for (int r = top + 1; r <= top + kInnerRows; ++r)
            for (int c = left + 1; c < left + kBorderLength - 1; ++c) {
                if (At(cells, r, c) == '@') field.column = c, field.row = r;
                if (At(cells, r, c) == '+') field.plusColumn = c, field.plusRow = r;
            }
        field.score = ScoreOf(cells, rows, left);
        return field;
    }
    return std::nullopt;
}

std::string DoorReading::Describe(const DoorField& f, std::string_view lead) const {
    const ReaderWords& w = ReaderWordsOf(language_);
    std::string out = std::string(w.door);
    if (!lead.empty()) out += std::string(lead) + " ";
    auto way = [&](int count, std::string_view less, std::string_view more) {
        return std::to_string(std::abs(count)) + " " + std::string(count < 0 ? less : more);
    };
    // A sideways step wins over an upright one, so one direction is named.
    if (dx_ != 0 || dy_ != 0)
        out += std::string(w.heading) + " " +
               std::string(dx_ < 0 ? w.left : dx_ > 0 ? w.right : dy_ < 0 ? w.up : w.down) + "; ";
    if (f.plusColumn >= 0) {
        const int across = f.plusColumn - f.column;
        const int along = f.plusRow - f.row;
        out += std::string(w.plus);
        if (across != 0) out += " " + way(across, w.left, w.right);
        if (across != 0 && along != 0) out += " " + std::string(w.also);
        if (along != 0) out += " " + way(along, w.up, w.down);
        out += "; ";
    }
    // Free steps to each wall, 0 when the player touches it: at column 20 between 11 and 69 that
    // is 9 left and 49 right.
    out += std::string(w.walls) + ": " + std::string(w.left) + " " + std::to_string(f.column - f.left) + ", " +
           std::string(w.right) + " " + std::to_string(f.right - f.column) + ", " + std::string(w.up) + " " +
           std::to_string(f.row - f.top) + ", " + std::string(w.down) + " " + std::to_string(f.bottom - f.row) + "]";
    return out;
}

std::string DoorReading::Follow(std::span<const Cell> cells, int rows) {
    std::optional<DoorField> now = FindDoorField(cells, rows);
    if (!now) {
        field_.reset();
        started_ = false;
        dx_ = dy_ = 0;
        lastScore_ = -1;
        caught_ = false;
        return {};
    }
    if (now->column < 0 && field_) {
        // Not drawn in this frame ("+" or "-" ends it early): where it was.
        now->column = field_->column;
        now->row = field_->row;
    }
    // The field stands but the player has not been seen yet; started_ stays false, so the first
    // description waits for a position.
    if (now->column < 0) {
        field_ = now;
        return {};
    }
    // Standing still keeps the last heading. This has to run before field_ takes the new frame, or
    // there would be nothing left to compare.
    if (field_ && field_->column >= 0 && (field_->column != now->column || field_->row != now->row)) {
        dx_ = now->column - field_->column;
        dy_ = now->row - field_->row;
    }
    field_ = now;
    const ReaderWords& w = ReaderWordsOf(language_);
    if (!started_) {
        started_ = true;
        lastScore_ = now->score;
        return Describe(*now, {}) + "\n";
    }
    // caught_ outlives this frame, since the new plus may be drawn only in a later one; until then
    // neither description nor cue is given.
    if (now->score != lastScore_) {
        lastScore_ = now->score;
        caught_ = true;
    }
    std::string out;
    if (caught_) {
        // Said once the new plus is drawn.
        if (now->plusColumn < 0 || (now->plusColumn == now->column && now->plusRow == now->row)) return {};
        caught_ = false;
        out = Describe(*now, w.caught) + "\n";
    }
    return out + Cue(*now);
}

std::string DoorReading::Cue(const DoorField& field) {
    const DoorField* now = &field;
    const ReaderWords& w = ReaderWordsOf(language_);
    if (now->plusColumn < 0 || (dx_ == 0 && dy_ == 0)) return {};
    // Two steps ahead the plus is straight across the way: turn now.
    constexpr int kStepsAhead = 2;
    const int column = now->column + kStepsAhead * dx_;
    const int row = now->row + kStepsAhead * dy_;
    // Moving right from column 20, row 5, with the plus at column 22, row 9: column comes to 22
    // and the rows differ, so the cue is down, 4. A plus straight ahead gives none.
    if ((dx_ != 0 && column == now->plusColumn && row != now->plusRow) ||
        (dy_ != 0 && row == now->plusRow && column != now->plusColumn)) {
        // The same position is cued once, however often the screen is read while the player stays
        // there.
        if (cuedColumn_ == now->column && cuedRow_ == now->row) return {};
        cuedColumn_ = now->column;
        cuedRow_ = now->row;
        std::string_view way = dx_ != 0 ? (now->plusRow < row ? w.up : w.down) : (now->plusColumn < column ? w.left : w.right);
        const int count = dx_ != 0 ? std::abs(now->plusRow - row) : std::abs(now->plusColumn - column);
        return std::string(w.door) + std::string(w.turnNow) + " " + std::string(way) + ": " + std::string(w.plus) + " " +
               std::to_string(count) + "]\n";
    }
    return {};
}

std::string DoorReading::Where(std::span<const Cell> cells, int rows) {
    // Brings field_ and the heading up to date; the text it returns is dropped in favour of the
    // full description.
    Follow(cells, rows);
    if (!field_ || field_->column < 0) return {};
    return Describe(*field_, {}) + "\n";
}

}  // namespace vorka
