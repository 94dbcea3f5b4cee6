// ICE, the mailbox's one door: steer the "@" onto the "+" as often as you can
// before the frame counter runs out. The best score and its holder are kept in
// TOPONE.DAT, in the folder the saved games go to.
#pragma once

namespace vorka {

class Console;
struct Game;

// Calibration, the key help, then games until "q" or a "no" to the replay
// question. Runs inside the mailbox's text window and leaves its colours.
void IceGame(Game& game);

// How many passes of a clock-reading loop fit in one second of the clock: the
// pause of a frame in empty passes. Ends at midnight too, and after two
// seconds of a clock that stands still.
float CalibrateSpeed(Console& console);

}  // namespace vorka
