// A recorded game as text: what a recording holds, how its lines are
// written and read, and the digest of a screen. doc/recording-format.md
// describes the lines for people; this is the one reader and writer.
//
// The clock model. While a game is recorded or replayed it runs on the game
// clock: microseconds that move only when the game waits, the way the
// scripted device of the tests keeps time. Every wait moves the clock to a
// value the replay can work out by itself (a wait that ran out: by its
// length; a wait that brought a key: not at all) unless the line says how
// far it moved. The time of day is the same clock taken modulo a day, and
// the game seeds its random numbers from the time of day, so the start
// clock is the recording's random seed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/language.hpp"
#include "base/phrase.hpp"
#include "screen/device.hpp"

namespace vorka {
class InputFile;
}  // namespace vorka

namespace vorka::recording {

inline constexpr std::string_view kMagic = "VORKA-RECORDING";
inline constexpr int kFormatVersion = 1;
// A real wait that ends this close to where the replay would put it is put
// there, so that most lines need no clock at all.
inline constexpr std::int64_t kClockSlackMicros = 5000;
inline constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
// Saves and the best-score file are a few dozen bytes; a player file above
// this is nothing the game wrote and is not carried along.
inline constexpr std::size_t kMaxKeptFileBytes = 1 << 20;
inline constexpr std::size_t kMaxCarriedDataBytes = 4 << 20;
// A key is a byte, or NUL and a scan byte; a little room beyond that.
inline constexpr std::size_t kMaxKeyBytes = 16;
// A carried file's bytes are written in hex, this many to an `x` line.
inline constexpr std::size_t kBytesPerHexLine = 64;

// What a reader takes, whatever a recording's lines say. A recording is a
// file people send each other: its length must not decide how much memory
// or time a replay takes. The longest line a recorder writes is a data line
// with a long name; a name is one a file system can hold.
inline constexpr std::uint64_t kMaxRecordingBytes = std::uint64_t{64} << 20;
// The recorder keeps the header (the data files and the player's files it
// carries) to half of that, so that the game's waits have the other half.
inline constexpr std::uint64_t kMaxHeaderBytes = kMaxRecordingBytes / 2;
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxNameBytes = 255;
// Ten million waits are days of the door game at its pace; a recording that
// counts more would keep a replay busy for weeks.
inline constexpr long kMaxWaits = 10'000'000;
// A wait that brings nothing and leaves the clock where it was changes
// nothing for the game, which never asks for thousands of them in a row (it
// would be spinning); a recording that feeds it so many was made up.
inline constexpr long kMaxStillWaits = 10'000;

// FNV-1a, 64 bits: small, fast, and enough to tell two screens or two data
// files apart (it is no defence against a forger, and needs none here).
inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = kFnvOffset);
std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnvOffset);

std::string Hex16(std::uint64_t value);

// Where a wait leaves the game clock when the line does not say.
inline std::int64_t PredictedClock(std::int64_t clock, std::int64_t timeoutMicros, bool gotInput) {
    return (!gotInput && timeoutMicros > 0) ? clock + timeoutMicros : clock;
}

// The time of day the game sees at a game clock reading.
double TimeOfDay(std::int64_t clock);

// The digest of what a device was last shown: the cells with their colours,
// the mode, the cursor, the palette and, on the graphics screen, the pixels.
class ScreenDigest {
public:
    // Call with every presentation; cheap when nothing changed.
    void Update(const Frame& frame);
    std::uint64_t Current() const { return digest_; }

private:
    bool seen_ = false;
    std::uint64_t digest_ = 0;
    std::uint64_t pixelDigest_ = 0;
    bool graphics_ = false;
    int cursorRow_ = -1;
    int cursorCol_ = -1;
    std::array<std::uint8_t, 16> palette_{};
};

// Bytes as a token without blanks: printable ASCII as it is, the rest (and
// the backslash) as \xHH.
std::string EscapeBytes(std::string_view bytes);

// A data file the game reads: recorded by size and digest, or as missing;
// carried whole when the recording is to replay on any data (the test
// recordings, which must outlive a reworded text).
struct DataFile {
    std::string name;
    bool present = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::optional<std::string> bytes;
};

// A file of the player's folder at the start (a save, the best score),
// carried whole so that the replay starts from the same folder.
struct KeptFile {
    std::string name;
    std::string bytes;
};

// One wait of the game, or `count` waits in a row that ran out with nothing
// new on the screen.
struct Wait {
    enum class Kind { Nothing, Key, Quit } kind = Kind::Nothing;
    std::string key;                   // Key: the key as the device gives it
    int status = 0;                    // Quit: the exit status
    std::optional<std::int64_t> step;  // how far the clock moved, when not as predicted
    std::optional<std::uint64_t> screen;  // the screen's digest, when it changed
    int count = 1;
    int line = 0;  // where it stands in the file
};

struct Header {
    std::string game;          // the version that recorded
    std::int64_t startClock = 0;  // micros since midnight at the start
    // The language the game was played in ("lang en"); a recording without
    // the line was made before the game spoke English, so in Finnish.
    Language language = kOriginalLanguage;
    std::vector<DataFile> data;
    std::vector<KeptFile> files;
};

struct Recording {
    Header header;
    std::vector<Wait> waits;
    int exitStatus = 0;
    long totalWaits = 0;
    bool hasScreens = false;  // at least one wait carries a screen digest
};

// What is wrong with a recording, in every language (the game's language
// tells it), and the line it is wrong on.
struct ParseError {
    int line = 0;
    Phrase what;
};

// The one reader of a recording, from its text in memory or from a file as
// it is read. It holds one line at a time (and a carried file's bytes while
// their lines are read), so memory stays small whatever the length.
class Reader {
public:
    explicit Reader(std::string_view text);
    explicit Reader(InputFile& file);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Given each carried file's bytes once they match their digest (data:
    // a data file, else a player's file); the header then keeps the name
    // and an empty text. Without it the bytes stay in the header.
    using Carried = std::function<void(const std::string& name, bool data, std::string bytes)>;
    // The header up to and including "events".
    std::optional<ParseError> ReadHeader(Header& header, const Carried& carried = {});
    // The next line of waits into `wait`; false at the end line, once it is
    // checked (then Failure() is empty), or at the first line that is wrong.
    bool NextWait(Wait& wait);
    const std::optional<ParseError>& Failure() const { return failure_; }
    int ExitStatus() const { return exitStatus_; }
    long TotalWaits() const { return totalWaits_; }
    bool HasScreens() const { return hasScreens_; }

private:
    class Lines;
    std::optional<std::string_view> Next(const Phrase& what);
    std::optional<ParseError> ReadHexBytes(const std::string& name, std::uint64_t size, std::uint64_t hash,
                                           std::string& bytes);
    bool Fail(int line, Phrase what);

    std::unique_ptr<Lines> lines_;
    std::string line_;  // the line last read
    std::optional<ParseError> failure_;
    std::int64_t stepped_ = 0;
    long totalWaits_ = 0;
    int exitStatus_ = 0;
    bool hasScreens_ = false;
    bool ended_ = false;
};

// A whole recording from its text, every wait kept (tests, the fuzz target).
std::variant<Recording, ParseError> Parse(std::string_view text);

// The header's lines, up to and including "events".
std::string HeaderLines(const Header& header);
// One wait's line, with its line break.
std::string WaitLine(const Wait& wait);
// The closing line: the exit status, the number of waits, and the digest of
// every byte before it.
std::string EndLine(int status, long waits, std::uint64_t digestOfAllBefore);

// Rows of the cells as UTF-8 text, trailing blanks removed, one per line.
std::string ScreenText(std::span<const Cell> cells, int rows);

}  // namespace vorka::recording
