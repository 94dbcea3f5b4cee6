// The door game ICE by ear. Its field is a frame of shades with the player's
// "@" and one "+" to catch in it; read as rows it says nothing, so the reader
// finds the field on the screen and says where things stand: on the reader's
// key, when the player turns, when a plus is caught, and when the plus comes
// in line two steps ahead, where a turn at once goes straight for it (a key
// read in a frame turns the "@" after that frame's step). Nothing of the
// game changes: its pace, its keys and its screen are the same for everyone.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/language.hpp"
#include "screen/device.hpp"

namespace vorka {

// The field as the screen shows it; columns and rows count from 0.
struct DoorField {
    int left = 0, right = 0, top = 0, bottom = 0;  // the player's limits
    int column = -1, row = -1;                     // the "@" (-1: not drawn this frame)
    int plusColumn = -1, plusRow = -1;             // the "+" (-1: none)
    int score = -1;                                // "Pisteet: " / "Score: " as read, -1 unknown
};

// The field on a screen of rows * 80 cells, if the door game is showing.
std::optional<DoorField> FindDoorField(std::span<const Cell> cells, int rows);

class DoorReading {
public:
    explicit DoorReading(Language language) : language_(language) {}

    // The screen as it is now; what to say of it unasked (empty: nothing).
    std::string Follow(std::span<const Cell> cells, int rows);
    // Where things stand, asked for by the reader's key or by a turn (empty
    // when the door game is not showing).
    std::string Where(std::span<const Cell> cells, int rows);
    bool Showing() const { return field_.has_value(); }

private:
    std::string Describe(const DoorField& field, std::string_view lead) const;
    std::string Cue(const DoorField& field);

    Language language_;
    std::optional<DoorField> field_;
    int dx_ = 0, dy_ = 0;     // the last step the "@" took
    int lastScore_ = -1;
    bool caught_ = false;     // a plus was caught; the next is to be said
    int cuedColumn_ = -1, cuedRow_ = -1;  // where the last turn was cued
    bool started_ = false;   // the field was described since it appeared
};

}  // namespace vorka
