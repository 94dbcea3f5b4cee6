/*
 * Runs short tunes in the notation of BASIC's PLAY through ParseTune and compares the steps that
 * come out: pitch, sounding time and total time. Settings such as octave, length and tempo live in
 * a TuneState that the caller owns and ParseTune updates, so phrases must be parsed in playing
 * order with the same state. Most tests go through Parse, which starts from a fresh state and so
 * also pins the defaults: octave 4, quarter notes, tempo 120 and seven eighths of each note
 * sounding. The later tests carry one state through real phrases and feed in malformed text.
 */
#include "screen/tune.hpp"
#include "terminal/dos_computer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorka {
namespace {

// A margin of a hundredth of a hertz, not a kilohertz. The expected pitches are written with two
// decimals, so a tighter margin would fail on their rounding.
constexpr double kHz = 0.01;
constexpr double kSecond = 1e-9;

// The state is dropped after the call, so nothing set in one tune reaches the next. Tests that
// look at the settings call ParseTune themselves.
std::vector<TuneStep> Parse(std::string_view tune) {
    TuneState state;
    return ParseTune(tune, state);
}

struct PitchCase {
    const char* tune;
    double hertz;
};

TEST(TuneTest, NotesHaveTheClassicPitches) {
    // A note's number is octave * 12 + semitone + 1, with C as semitone 0: O2A is 24 + 9 + 1 = 34,
    // the same as N34. Sharps and flats move that number by one and may cross the octave: O3C- is
    // 37 - 1 = 36, the B of octave 2, and O2B# is 37, the C of octave 3.
    const PitchCase cases[] = {
        {"O2A", 440.0},     {"O2C", 261.63},   {"O3A", 880.0},    {"O1A", 220.0},
        {"O0C", 65.41},     {"O6B", 7902.13},  {"O2A#", 466.16},  {"O2A+", 466.16},
        {"O2B-", 466.16},   {"O2E-", 311.13},  {"O3C-", 493.88},  {"O2B#", 523.25},
        {"o2a", 440.0},     {"C", 1046.50},    {"N34", 440.0},    {"N1", 65.41},
        {"N84", 7902.13},   {"N25", 261.63},
    };
    for (const auto& c : cases) {
        const auto steps = Parse(c.tune);
        ASSERT_EQ(steps.size(), 1u) << c.tune;
        EXPECT_NEAR(steps[0].hertz, c.hertz, kHz) << c.tune;
    }
}

// The points fit 440 * 2^((n - 34) / 12): twelve numbers up doubles the pitch, and neighbours
// differ by the twelfth root of two.
TEST(TuneTest, NoteHertzFollowsTheTable) {
    EXPECT_NEAR(NoteHertz(34), 440.0, 1e-9);
    EXPECT_NEAR(NoteHertz(46), 880.0, 1e-9);
    EXPECT_NEAR(NoteHertz(25), 261.63, kHz);
    EXPECT_NEAR(NoteHertz(35) / NoteHertz(34), std::pow(2.0, 1.0 / 12.0), 1e-12);
}

TEST(TuneTest, NoteZeroIsARestOfTheCurrentLength) {
    const auto steps = Parse("L8 N0");
    ASSERT_EQ(steps.size(), 1u);
    // A rest is marked by a pitch of exactly zero, so this is compared without a margin. It still
    // takes its time: 240 / (120 * 8) = 0.25 seconds.
    EXPECT_EQ(steps[0].hertz, 0.0);
    EXPECT_EQ(steps[0].soundSeconds, 0.0);
    EXPECT_NEAR(steps[0].totalSeconds, 0.25, kSecond);
}

struct LengthCase {
    const char* tune;
    double total;
    double sound;
};

// A whole note is four beats, so the total is 240 / (tempo * length) seconds, times 1.5 for one
// dot and 1.75 for two. The sounding part is the total times 7/8 under MN, 1 under ML and 3/4
// under MS. For C16. that gives 0.125 * 1.5 = 0.1875 in all and 0.1640625 sounding.
TEST(TuneTest, NotesAndPausesLastTheirLength) {
    const LengthCase cases[] = {
        {"C", 0.5, 0.4375},              // a quarter at 120, seven eighths sounding
        {"L8C", 0.25, 0.21875},
        {"L8C.", 0.375, 0.328125},       // a dot adds half
        {"C..", 0.875, 0.765625},        // a second dot adds a quarter
        {"MLC", 0.5, 0.5},
        {"MSC", 0.5, 0.375},
        {"MLMNC", 0.5, 0.4375},
        {"C16", 0.125, 0.109375},        // the note's own length beats L
        {"L16C4", 0.5, 0.4375},
        {"C16.", 0.1875, 0.1640625},
        {"C#8", 0.25, 0.21875},
        {"L64C", 0.03125, 0.02734375},
        {"L1C", 2.0, 1.75},
        {"T60C", 1.0, 0.875},
        {"T32C", 1.875, 1.640625},
        {"T255L4C", 240.0 / 1020.0, 240.0 / 1020.0 * 0.875},
        {"P4", 0.5, 0.0},                // a pause is silent all through
        {"P8.", 0.375, 0.0},
        {"MLP2", 1.0, 0.0},
        {"C0", 0.5, 0.4375},             // lengths out of range fall back to L
        {"C65", 0.5, 0.4375},
        {"L0C", 0.5, 0.4375},            // and leave L as it was
        {"L65C", 0.5, 0.4375},
        {"T31C", 0.5, 0.4375},           // as tempos out of range leave T
        {"T256C", 0.5, 0.4375},
    };
    for (const auto& c : cases) {
        const auto steps = Parse(c.tune);
        ASSERT_EQ(steps.size(), 1u) << c.tune;
        EXPECT_NEAR(steps[0].totalSeconds, c.total, kSecond) << c.tune;
        EXPECT_NEAR(steps[0].soundSeconds, c.sound, kSecond) << c.tune;
    }
}

// The arrows stop at octaves 0 and 6, and each arrow is clamped on its own. After nine downs a
// single up therefore reaches octave 1, note 13; a counter that had gone on to -5 would still be
// at the bottom. O with a number out of range is ignored rather than clamped.
TEST(TuneTest, OctaveArrowsMoveAndClamp) {
    const PitchCase cases[] = {
        {"O2>A", 880.0},
        {"O3<A", 440.0},
        {"O6>C", NoteHertz(73)},
        {"O0<C", NoteHertz(1)},
        {">>>>>>>>>C", NoteHertz(73)},
        {"<<<<<<<<<C", NoteHertz(1)},
        {"<<<<<<<<<>C", NoteHertz(13)},
        {"O7C", NoteHertz(49)},  // no such octave: the default 4 stays
        {"O2O9A", 440.0},
    };
    for (const auto& c : cases) {
        const auto steps = Parse(c.tune);
        ASSERT_EQ(steps.size(), 1u) << c.tune;
        EXPECT_NEAR(steps[0].hertz, c.hertz, kHz) << c.tune;
    }
}

TEST(TuneTest, SettingsCarryOverToTheNextPhrase) {
    TuneState state;
    // A phrase of settings alone gives no steps, yet everything it sets stays in the state.
    EXPECT_TRUE(ParseTune("MF O2 L8 T150 ML", state).empty());
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.length, 8);
    EXPECT_EQ(state.tempo, 150);
    EXPECT_EQ(state.articulation, 1.0);

    const auto steps = ParseTune("a >c", state);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0].hertz, 440.0, kHz);
    // An eighth at tempo 150 lasts 240 / (150 * 8) = 0.2 seconds, and ML from the phrase before
    // lets it sound to the end.
    EXPECT_NEAR(steps[0].totalSeconds, 0.2, kSecond);
    EXPECT_NEAR(steps[0].soundSeconds, 0.2, kSecond);
    EXPECT_NEAR(steps[1].hertz, NoteHertz(37), kHz);
    EXPECT_EQ(state.octave, 3);

    // A note's own length is for that note only.
    ParseTune("MS C2", state);
    EXPECT_EQ(state.length, 8);
    // 0.75 has an exact binary form, as has the 1.0 above, so no margin is needed.
    EXPECT_EQ(state.articulation, 0.75);
}

TEST(TuneTest, BlanksCaseAndBothPlayModesMakeNoDifference) {
    // The other spellings put blanks even between a letter and its number or sign. Their steps
    // must equal these bit for bit, since the same commands lead to the same arithmetic.
    const auto plain = Parse("MFO2L8CE-G.>C");
    for (const char* variant : {"mf o2 l8 c e- g. >c", "MB O2 L8 C E - G . > C", "m f o 2 l 8 ce-g.>c",
                                "\tMF O2\tL8 C  E-  G.  >C  "}) {
        const auto steps = Parse(variant);
        ASSERT_EQ(steps.size(), plain.size()) << variant;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].hertz, plain[i].hertz) << variant << " note " << i;
            EXPECT_EQ(steps[i].totalSeconds, plain[i].totalSeconds) << variant << " note " << i;
            EXPECT_EQ(steps[i].soundSeconds, plain[i].soundSeconds) << variant << " note " << i;
        }
    }
    // Agreement alone would also hold if every spelling were misread in the same way, so the plain
    // one is checked against known values: four notes, the third a dotted eighth.
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_NEAR(plain[2].totalSeconds, 0.375, kSecond);
}

// The expected steps are written in the order pitch, sounding time, total time. A wrong count ends
// this helper before it can index past the shorter list, but the calling test goes on.
void ExpectSteps(const std::vector<TuneStep>& steps, const std::vector<TuneStep>& expected) {
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i].hertz, expected[i].hertz, kHz) << "note " << i;
        EXPECT_NEAR(steps[i].soundSeconds, expected[i].soundSeconds, kSecond) << "note " << i;
        EXPECT_NEAR(steps[i].totalSeconds, expected[i].totalSeconds, kSecond) << "note " << i;
    }
}

// The digit is the octave as the O command counts it, so C2 is middle C.
constexpr double kC2 = 261.63, kF2 = 349.23, kG2 = 392.00, kAFlat2 = 415.30, kBFlat2 = 466.16,
                 kC3 = 523.25;

TEST(TuneTest, FirstPhraseOfTheVirusTune) {
    TuneState state;
    const auto steps = ParseTune("MF o2 ccff l4 f l8 g", state);
    ExpectSteps(steps, {{kC2, 0.4375, 0.5}, {kC2, 0.4375, 0.5}, {kF2, 0.4375, 0.5},
                        {kF2, 0.4375, 0.5}, {kF2, 0.4375, 0.5}, {kG2, 0.21875, 0.25}});
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.length, 8);
}

TEST(TuneTest, SixthPhraseOfTheVirusTuneWithLegatoAndArrows) {
    TuneState state;
    // The phrase has no O command and its first arrow goes up from here, so the octave has to be
    // set. It goes 3, 2, 3, 2 and ends where it began.
    state.octave = 2;
    const auto steps = ParseTune("MF l4 >c.c l8 <a- l4 >c l8 c ml c<b- mn a-", state);
    ExpectSteps(steps, {{kC3, 0.65625, 0.75}, {kC3, 0.4375, 0.5}, {kAFlat2, 0.21875, 0.25},
                        {kC3, 0.4375, 0.5}, {kC3, 0.21875, 0.25}, {kC3, 0.25, 0.25},
                        {kBFlat2, 0.25, 0.25}, {kAFlat2, 0.21875, 0.25}});
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.articulation, 7.0 / 8.0);
}

TEST(TuneTest, WholeVirusTuneStaysAroundMiddleC) {
    const auto& phrases = kVirusTunePhrases;
    // Holds one count for each phrase and is indexed together with them, so a phrase added to the
    // tune needs its count here.
    const std::size_t notes[] = {6, 4, 3, 7, 7, 8, 4, 10, 4, 7};
    TuneState state;
    std::vector<TuneStep> ninth;
    for (std::size_t i = 0; i < std::size(phrases); ++i) {
        const auto steps = ParseTune(phrases[i], state);
        EXPECT_EQ(steps.size(), notes[i]) << "phrase " << i + 1;
        for (const auto& step : steps) {
            // The limits are rounded to two decimals, so the margin keeps the true pitches of the
            // two outer notes inside.
            EXPECT_GE(step.hertz, kC2 - kHz) << "phrase " << i + 1;
            EXPECT_LE(step.hertz, kC3 + kHz) << "phrase " << i + 1;
        }
        if (i == 8) ninth = steps;
    }
    ExpectSteps(ninth, {{kC3, 0.65625, 0.75}, {kBFlat2, 0.65625, 0.75},
                        {kAFlat2, 0.65625, 0.75}, {kG2, 0.65625, 0.75}});
}

TEST(TuneTest, GarbageIsSkippedWithoutHarm) {
    const char* cases[] = {
        "", "   ", "XYZ!?", "O", "L", "T", "N", "P", "M", "MX", "MMMM", "N999", "N-1", "O-1",
        "P0", "P99", "C#-+", "99999999999999999999999", "L99999999999999999999C", "...", "#-+",
        "\x80\xFF\x01", "=;,", "T0C", "C.........................................",
    };
    for (const char* tune : cases) {
        // A fresh state for each string, so that the ranges checked below show what this string
        // alone did.
        TuneState state;
        const auto steps = ParseTune(tune, state);
        EXPECT_LE(steps.size(), 1u) << tune;
        for (const auto& step : steps) {
            EXPECT_TRUE(std::isfinite(step.hertz)) << tune;
            // A rest would fail here, so P, P0 and P99 must give no step at all rather than a
            // silent one.
            EXPECT_GT(step.hertz, 0.0) << tune;
            EXPECT_GT(step.totalSeconds, 0.0) << tune;
            EXPECT_LT(step.totalSeconds, 1.0) << tune;  // dots never double a note
            EXPECT_LE(step.soundSeconds, step.totalSeconds) << tune;
        }
        EXPECT_GE(state.octave, 0);
        EXPECT_LE(state.octave, 6);
        EXPECT_GE(state.length, 1);
        EXPECT_LE(state.length, 64);
        EXPECT_GE(state.tempo, 32);
        EXPECT_LE(state.tempo, 255);
    }
    // Known commands around unknown characters still play.
    const auto steps = Parse("O2A;B,Z<C");
    // Semicolon, comma and Z drop out without taking a neighbour along, and the arrow still lowers
    // the last C to octave 1.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0].hertz, 440.0, kHz);
    EXPECT_NEAR(steps[1].hertz, 493.88, kHz);
    EXPECT_NEAR(steps[2].hertz, NoteHertz(13), kHz);
}

}  // namespace
}  // namespace vorka
