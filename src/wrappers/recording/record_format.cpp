// Writing a recording: the header, the waits and the end line, and the
// digests they carry. Reading one is record_reader.cpp.
#include "wrappers/recording/record_format.hpp"

#include <algorithm>

#include "base/cp437.hpp"

namespace vorka::recording {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint8_t byte) { return (hash ^ byte) * kFnvPrime; }

// The bytes go in by shifting, low one first, so the digest does not depend on the machine's byte
// order: 0x01020304 goes in as 04, 03, 02, 01.
std::uint64_t MixInt(std::uint64_t hash, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) hash = Mix(hash, static_cast<std::uint8_t>(value >> (8 * i)));
    return hash;
}

// A hundred bytes give an `x` line of 64 and one of 36; no bytes give no line, and the reader then
// expects none.
std::string HexLines(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += kBytesPerHexLine) {
        text += "x ";
        for (std::size_t i = at; i < std::min(bytes.size(), at + kBytesPerHexLine); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            text.push_back(kDigits[b >> 4]);
            text.push_back(kDigits[b & 15]);
        }
        text += "\n";
    }
    return text;
}

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash) {
    // Passing the digest of one piece as `hash` for the next gives the digest of both joined,
    // which is how the recorder keeps a running one.
    for (char c : bytes) hash = Mix(hash, static_cast<std::uint8_t>(c));
    return hash;
}

std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
    for (std::uint8_t b : bytes) hash = Mix(hash, b);
    return hash;
}

std::string Hex16(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the right, so leading zeros stay: 255 gives 00000000000000ff. The reader takes
    // exactly 16 digits.
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return text;
}

double TimeOfDay(std::int64_t clock) {
    // A game that runs past midnight starts again at zero: 86,400,500,000 micros give 0.5 seconds.
    return static_cast<double>(clock % kMicrosPerDay) / 1e6;
}

void ScreenDigest::Update(const Frame& frame) {
    // `seen_` makes the first frame count even when its flags report no change.
    const bool same = seen_ && !frame.cellsChanged && !frame.pixelsChanged && !frame.modeChanged &&
                      frame.graphics == graphics_ && frame.cursorRow == cursorRow_ &&
                      frame.cursorCol == cursorCol_ && frame.palette == palette_;
    if (same) return;
    // Must run before `seen_` and `graphics_` take their new values. A cursor that moves on an
    // unchanged graphics screen reuses the stored pixel digest.
    if (frame.graphics && (!seen_ || frame.pixelsChanged || frame.modeChanged || !graphics_))
        pixelDigest_ = Fnv1a64(frame.pixels);
    seen_ = true;
    graphics_ = frame.graphics;
    cursorRow_ = frame.cursorRow;
    cursorCol_ = frame.cursorCol;
    palette_ = frame.palette;

    std::uint64_t hash = kFnvOffset;
    hash = Mix(hash, frame.graphics ? 'G' : 'T');
    hash = MixInt(hash, static_cast<std::uint32_t>(frame.rows));
    for (const Cell& cell : frame.cells) hash = Mix(Mix(Mix(hash, cell.ch), cell.fg), cell.bg);
    hash = MixInt(hash, static_cast<std::uint32_t>(frame.cursorRow));
    hash = MixInt(hash, static_cast<std::uint32_t>(frame.cursorCol));
    for (std::uint8_t entry : frame.palette) hash = Mix(hash, entry);
    // A text screen leaves the pixels out, so an old pixel digest cannot make two equal text
    // screens differ.
    if (frame.graphics) hash = MixInt(MixInt(hash, static_cast<std::uint32_t>(pixelDigest_)),
                                      static_cast<std::uint32_t>(pixelDigest_ >> 32));
    digest_ = hash;
}

std::string EscapeBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A blank would split the token and a backslash starts an escape, so both are written in
        // hex. NUL followed by H gives \x00H.
        if (b > ' ' && b <= '~' && b != '\\') {
            token.push_back(c);
        } else {
            token += "\\x";
            token.push_back(kDigits[b >> 4]);
            token.push_back(kDigits[b & 15]);
        }
    }
    return token;
}

std::string HeaderLines(const Header& header) {
    // The reader insists on this order: game, clock, lang, the data files, the player's files,
    // events.
    std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
    text += "game " + EscapeBytes(header.game) + "\n";
    text += "clock " + std::to_string(header.startClock) + "\n";
    text += "lang " + std::string(LanguageCode(header.language)) + "\n";
    for (const DataFile& data : header.data) {
        if (!data.present) {
            text += "data " + EscapeBytes(data.name) + " missing\n";
            continue;
        }
        text += "data " + EscapeBytes(data.name) + " " + std::to_string(data.size) + " " + Hex16(data.hash);
        // The word carried tells the reader that `x` lines follow; after a file line they follow
        // without it.
        text += data.bytes ? " carried\n" + HexLines(*data.bytes) : "\n";
    }
    for (const KeptFile& file : header.files)
        text += "file " + EscapeBytes(file.name) + " " + std::to_string(file.bytes.size()) + " " +
                Hex16(Fnv1a64(file.bytes)) + "\n" + HexLines(file.bytes);
    text += "events\n";
    return text;
}

std::string WaitLine(const Wait& wait) {
    std::string line;
    switch (wait.kind) {
        case Wait::Kind::Nothing:
            line = "n";
            // A run's line has no place for a step or a digest, so a count above 1 must stand for
            // plain waits alone.
            if (wait.count > 1) return line + " " + std::to_string(wait.count) + "\n";
            break;
        case Wait::Kind::Key:
            line = "k " + EscapeBytes(wait.key);
            break;
        case Wait::Kind::Quit:
            line = "q " + std::to_string(wait.status);
            break;
    }
    // The step goes before the digest, the one order the reader takes, as in "k a @6000" followed
    // by the digest.
    if (wait.step) line += " @" + std::to_string(*wait.step);
    if (wait.screen) line += " =" + Hex16(*wait.screen);
    return line + "\n";
}

std::string EndLine(int status, long waits, std::uint64_t digestOfAllBefore) {
    return "end " + std::to_string(status) + " " + std::to_string(waits) + " " + Hex16(digestOfAllBefore) + "\n";
}

std::string ScreenText(std::span<const Cell> cells, int rows) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t at = static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c);
            // Cells missing from the span read as blanks, and a row left empty still gives its
            // line break.
            row.push_back(at < cells.size() ? static_cast<char>(cells[at].ch) : ' ');
        }
        while (!row.empty() && (row.back() == ' ' || row.back() == '\0')) row.pop_back();
        text += Cp437ToUtf8(row) + "\n";
    }
    return text;
}

}  // namespace vorka::recording
