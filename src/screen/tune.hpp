// The music-macro language of the PC speaker, turned into timed tones.
//
// MF/MB (foreground/background: both play in turn here), o0-o6 (default 4),
// l1-64 (default 4), t32-255 (default 120 quarter notes a minute), notes a-g
// with # or + (sharp) and - (flat), an optional length and dots, > and <,
// ml (full length), mn (7/8 sounding, the default), ms (3/4), p (a rest on the
// scale of l), n0-84 (0 is a rest). A note lasts 240 / (t * l) seconds, each
// dot adding a half of what came before. The pitch table is the classic PC
// one: n = 12 * octave + semitone + 1, where o2 a (n 34) is 440 Hz, so
// octave 2 holds middle C.
#pragma once

#include <string_view>
#include <vector>

namespace vorka {

struct TuneStep {
    double hertz = 0;         // 0 for a rest
    double soundSeconds = 0;  // how long the tone sounds
    double totalSeconds = 0;  // sounding plus the silence after it
};

// Octave, length, tempo and articulation carry over from one phrase to the
// next, as the speaker's player keeps them.
struct TuneState {
    int octave = 4;
    int length = 4;
    int tempo = 120;
    double articulation = 7.0 / 8.0;
};

std::vector<TuneStep> ParseTune(std::string_view tune, TuneState& state);

// The frequency of note number n (1-84) of the pitch table.
double NoteHertz(int n);

}  // namespace vorka
