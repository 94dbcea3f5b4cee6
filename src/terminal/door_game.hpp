// ICE, the mailbox's one door: steer the "@" onto the "+" as often as you can
// before the frame counter runs out. The best score and its holder are kept in
// TOPONE.DAT, in the folder the saved games go to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorka {

class Console;
struct Game;

// The best score and its holder as the file holds them: the name on the
// first line, the score on the second. A missing or damaged file (a link, a
// pipe, a folder) reads as what it can: no name, score 0.
struct BestScore {
    std::string name;
    std::int16_t score = 0;
};
BestScore ReadBestScore(const std::filesystem::path& file);

// Calibration, the key help, then games until "q" or a "no" to the replay
// question. Runs inside the mailbox's text window and leaves its colours.
void IceGame(Game& game);

// How many passes of a clock-reading loop fit in one second of the clock: the
// pause of a frame in empty passes. Ends at midnight too, and after two
// seconds of a clock that stands still.
float CalibrateSpeed(Console& console);

}  // namespace vorka
