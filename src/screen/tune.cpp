// The tune player's notation. A tune is a short text typed by hand, so the
// parser forgives: blanks anywhere are ignored, letters count in either case,
// characters it does not know are skipped, and a number out of its range
// leaves the setting as it was (a note with a bad length takes the default
// length; a pause or N with a bad number is dropped). Nothing here can fail.
#include "screen/tune.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace vorka {

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kHighestNote = 84;

// Semitones above C of the notes A to G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

class Reader {
public:
    explicit Reader(std::string_view text) {
        for (const char c : text) {
            if (!IsBlank(c)) text_.push_back(Upper(c));
        }
    }

    bool Done() const { return pos_ >= text_.size(); }
    char Peek() const { return Done() ? '\0' : text_[pos_]; }
    char Take() { return text_[pos_++]; }

    bool TakeIf(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }

    // Digits at the reading point; a long run of them stays a large number
    // instead of overflowing (it is out of every range anyway).
    std::optional<int> Number() {
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = std::min(value * 10 + (Take() - '0'), 1000000);
        }
        return value;
    }

    // Each dot adds half of what the one before it added.
    double Dots() {
        double factor = 1.0;
        double step = 0.5;
        while (TakeIf('.')) {
            factor += step;
            step /= 2.0;
        }
        return factor;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Seconds of one note or pause of the given length (4 a quarter note).
double Seconds(int length, int tempo) {
    return 240.0 / (static_cast<double>(tempo) * length);
}

int LengthOr(std::optional<int> length, int fallback) {
    return (length && InRange(*length, 1, 64)) ? *length : fallback;
}

}  // namespace

double NoteHertz(int n) {
    return 440.0 * std::pow(2.0, (n - 34) / 12.0);
}

std::vector<TuneStep> ParseTune(std::string_view tune, TuneState& state) {
    std::vector<TuneStep> steps;
    auto sound = [&](double hertz, double seconds) {
        steps.push_back({hertz, seconds * state.articulation, seconds});
    };
    auto rest = [&](double seconds) { steps.push_back({0.0, 0.0, seconds}); };

    Reader in(tune);
    while (!in.Done()) {
        const char c = in.Take();
        if (c >= 'A' && c <= 'G') {
            int semitone = kSemitone[c - 'A'];
            if (in.TakeIf('#') || in.TakeIf('+')) {
                ++semitone;
            } else if (in.TakeIf('-')) {
                --semitone;
            }
            const int length = LengthOr(in.Number(), state.length);
            const double seconds = Seconds(length, state.tempo) * in.Dots();
            // A flat C or a sharp B simply lands in the next octave's number.
            sound(NoteHertz(12 * state.octave + semitone + 1), seconds);
            continue;
        }
        switch (c) {
        case 'O':
            if (const auto n = in.Number(); n && InRange(*n, kLowestOctave, kHighestOctave)) {
                state.octave = *n;
            }
            break;
        case '>':
            state.octave = std::min(state.octave + 1, kHighestOctave);
            break;
        case '<':
            state.octave = std::max(state.octave - 1, kLowestOctave);
            break;
        case 'L':
            state.length = LengthOr(in.Number(), state.length);
            break;
        case 'T':
            if (const auto n = in.Number(); n && InRange(*n, 32, 255)) state.tempo = *n;
            break;
        case 'P':
            if (const auto n = in.Number(); n && InRange(*n, 1, 64)) {
                rest(Seconds(*n, state.tempo) * in.Dots());
            }
            break;
        case 'N':
            if (const auto n = in.Number(); n && InRange(*n, 0, kHighestNote)) {
                const double seconds = Seconds(state.length, state.tempo) * in.Dots();
                if (*n == 0) {
                    rest(seconds);
                } else {
                    sound(NoteHertz(*n), seconds);
                }
            }
            break;
        case 'M':
            // Foreground and background play the same here: the game waits
            // for every phrase either way.
            if (in.TakeIf('L')) {
                state.articulation = 1.0;
            } else if (in.TakeIf('N')) {
                state.articulation = 7.0 / 8.0;
            } else if (in.TakeIf('S')) {
                state.articulation = 3.0 / 4.0;
            } else if (!in.TakeIf('F')) {
                in.TakeIf('B');
            }
            break;
        default:
            break;
        }
    }
    return steps;
}

}  // namespace vorka
