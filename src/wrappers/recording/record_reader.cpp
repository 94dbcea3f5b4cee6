// Reading a recording: every line checked, with the line number of the
// first that is wrong. Writing one is record_format.cpp.
#include "wrappers/recording/record_format.hpp"

#include <algorithm>
#include <charconv>

namespace vorka::recording {

namespace {

constexpr std::int64_t kMaxStep = 100LL * kMicrosPerDay;  // a hundred days in one wait is damage
constexpr long kMaxCount = 1'000'000'000;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view token) {
    std::string bytes;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c != '\\') {
            if (c <= ' ' || c > '~') return std::nullopt;
            bytes.push_back(c);
            continue;
        }
        if (i + 3 >= token.size() || token[i + 1] != 'x') return std::nullopt;
        const int high = HexValue(token[i + 2]);
        const int low = HexValue(token[i + 3]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 3;
    }
    return bytes;
}

template <class T>
std::optional<T> Number(std::string_view token) {
    T value{};
    if (token.empty() || (token.size() > 1 && token[0] == '0') || token[0] == '-' || token[0] == '+')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc{} || end != token.data() + token.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> HexNumber(std::string_view token) {
    if (token.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : token) {
        const int digit = HexValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next whole line, without its line break; nothing at the end. A
    // last line without its line break was cut off and counts as missing.
    std::optional<std::string_view> Next() {
        if (at_ >= text_.size()) return std::nullopt;
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) {
            cut_ = true;
            return std::nullopt;
        }
        lineStart_ = at_;
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_;
        return line;
    }
    int Line() const { return line_; }
    int NextLine() const { return line_ + 1; }
    bool Cut() const { return cut_; }
    bool AtEnd() const { return at_ >= text_.size(); }
    // The bytes before the line last read.
    std::string_view Before() const { return text_.substr(0, lineStart_); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 0;
    bool cut_ = false;
};

ParseError Missing(const Reader& reader, std::string_view what) {
    if (reader.Cut())
        return {reader.NextLine(), "the recording is cut off here (its last line is not whole): " + std::string(what)};
    return {reader.NextLine(), "the recording ends too early: " + std::string(what)};
}

// The fields after a wait's kind: a clock step and a screen digest, in
// that order, each at most once.
std::optional<std::string> ReadWaitFields(std::span<const std::string_view> words, Wait& wait) {
    for (std::string_view word : words) {
        if (word.size() > 1 && word[0] == '@' && !wait.step && !wait.screen) {
            const auto step = Number<std::int64_t>(word.substr(1));
            if (!step || *step > kMaxStep) return "a clock step must be a whole number of microseconds";
            wait.step = *step;
        } else if (word.size() > 1 && word[0] == '=' && !wait.screen) {
            const auto digest = HexNumber(word.substr(1));
            if (!digest) return "a screen digest must be 16 hexadecimal digits";
            wait.screen = *digest;
        } else {
            return "unexpected '" + std::string(word) + "' in a wait";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadWait(std::span<const std::string_view> words, Wait& wait) {
    const std::string_view kind = words[0];
    if (kind == "n") {
        wait.kind = Wait::Kind::Nothing;
        if (words.size() == 2 && !words[1].empty() && words[1][0] != '@' && words[1][0] != '=') {
            const auto count = Number<long>(words[1]);
            if (!count || *count < 1 || *count > kMaxCount) return "a run of waits must count 1 or more";
            wait.count = static_cast<int>(*count);
            return std::nullopt;
        }
        return ReadWaitFields(words.subspan(1), wait);
    }
    if (kind == "k") {
        if (words.size() < 2) return "a key wait names its key";
        const auto key = Unescape(words[1]);
        if (!key || key->empty() || key->size() > kMaxKeyBytes) return "a key is 1 to 16 bytes";
        wait.kind = Wait::Kind::Key;
        wait.key = *key;
        return ReadWaitFields(words.subspan(2), wait);
    }
    if (kind == "q") {
        if (words.size() < 2) return "a quit names its exit status";
        const auto status = Number<int>(words[1]);
        if (!status || *status > 255) return "an exit status is 0 to 255";
        wait.kind = Wait::Kind::Quit;
        wait.status = *status;
        return ReadWaitFields(words.subspan(2), wait);
    }
    return "'" + std::string(kind) + "' is no kind of wait (n, k, q) nor the end line";
}

// The `x` lines that follow a file's line, up to its size and digest.
std::optional<ParseError> ReadHexBytes(Reader& reader, const std::string& name, std::uint64_t size,
                                       std::uint64_t hash, std::string& bytes) {
    const int fileLine = reader.Line();
    while (bytes.size() < size) {
        const auto line = reader.Next();
        if (!line) return Missing(reader, "the bytes of " + name);
        if (line->size() < 4 || line->substr(0, 2) != "x " || line->size() % 2 != 0 ||
            (line->size() - 2) / 2 > kBytesPerHexLine || bytes.size() + (line->size() - 2) / 2 > size)
            return ParseError{reader.Line(), "expected 'x' and up to 64 bytes of " + name + " in hex"};
        for (std::size_t i = 2; i < line->size(); i += 2) {
            const int high = HexValue((*line)[i]);
            const int low = HexValue((*line)[i + 1]);
            if (high < 0 || low < 0) return ParseError{reader.Line(), "not a hexadecimal byte"};
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
    }
    if (Fnv1a64(bytes) != hash) return ParseError{fileLine, "the bytes of " + name + " do not match their digest"};
    return std::nullopt;
}

bool SafeFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::variant<Recording, ParseError> Parse(std::string_view text) {
    Reader reader(text);
    Recording recording;
    Header& header = recording.header;

    auto line = reader.Next();
    if (!line) return Missing(reader, "no first line");
    const auto first = Words(*line);
    if (first.size() != 2 || first[0] != kMagic)
        return ParseError{1, "this is not a VORKA recording (it does not begin with " + std::string(kMagic) + ")"};
    const auto format = Number<int>(first[1]);
    if (!format) return ParseError{1, "the format version must be a number"};
    if (*format != kFormatVersion)
        return ParseError{1, "a recording of format " + std::to_string(*format) + "; this vorka reads format " +
                                 std::to_string(kFormatVersion)};

    line = reader.Next();
    if (!line) return Missing(reader, "the game version");
    auto words = Words(*line);
    const auto game = words.size() == 2 && words[0] == "game" ? Unescape(words[1]) : std::nullopt;
    if (!game) return ParseError{reader.Line(), "expected 'game' and the version that recorded"};
    header.game = *game;

    line = reader.Next();
    if (!line) return Missing(reader, "the start clock");
    words = Words(*line);
    const auto clock = words.size() == 2 && words[0] == "clock" ? Number<std::int64_t>(words[1]) : std::nullopt;
    if (!clock || *clock >= kMicrosPerDay)
        return ParseError{reader.Line(), "expected 'clock' and the microseconds since midnight at the start"};
    header.startClock = *clock;

    // The data files, then the player's files, then the waits.
    for (;;) {
        line = reader.Next();
        if (!line) return Missing(reader, "the 'events' line");
        words = Words(*line);
        if (words[0] == "events" && words.size() == 1) break;
        if (words[0] == "data" && header.files.empty()) {
            DataFile data;
            const auto name = words.size() >= 3 ? Unescape(words[1]) : std::nullopt;
            if (!name || !SafeFileName(*name)) return ParseError{reader.Line(), "a data line names a file"};
            data.name = *name;
            if (words.size() == 3 && words[2] == "missing") {
                header.data.push_back(data);
                continue;
            }
            const bool carried = words.size() == 5 && words[4] == "carried";
            const bool fields = words.size() == 4 || carried;
            const auto size = fields ? Number<std::uint64_t>(words[2]) : std::nullopt;
            const auto hash = fields ? HexNumber(words[3]) : std::nullopt;
            if (!size || !hash)
                return ParseError{reader.Line(), "a data line gives the size and the digest, or 'missing'"};
            data.present = true;
            data.size = *size;
            data.hash = *hash;
            if (carried) {
                if (*size > kMaxCarriedDataBytes) return ParseError{reader.Line(), "a carried data file is at most 4 MiB"};
                data.bytes.emplace();
                if (auto error = ReadHexBytes(reader, data.name, *size, *hash, *data.bytes)) return *error;
            }
            header.data.push_back(std::move(data));
            continue;
        }
        if (words[0] == "file") {
            const auto name = words.size() == 4 ? Unescape(words[1]) : std::nullopt;
            const auto size = words.size() == 4 ? Number<std::uint64_t>(words[2]) : std::nullopt;
            const auto hash = words.size() == 4 ? HexNumber(words[3]) : std::nullopt;
            if (!name || !SafeFileName(*name) || !size || !hash)
                return ParseError{reader.Line(), "a file line gives a name, the size and the digest"};
            if (*size > kMaxKeptFileBytes) return ParseError{reader.Line(), "a kept file is at most 1 MiB"};
            KeptFile file{*name, {}};
            if (auto error = ReadHexBytes(reader, file.name, *size, *hash, file.bytes)) return *error;
            header.files.push_back(std::move(file));
            continue;
        }
        return ParseError{reader.Line(), "expected a 'data' or 'file' line, or 'events'"};
    }

    std::int64_t stepped = 0;  // bounded, so that no sum of steps can overflow the clock
    for (;;) {
        line = reader.Next();
        if (!line) return Missing(reader, "the 'end' line; it was not recorded to the end");
        words = Words(*line);
        if (words[0] == "end") {
            const auto status = words.size() == 4 ? Number<int>(words[1]) : std::nullopt;
            const auto waits = words.size() == 4 ? Number<long>(words[2]) : std::nullopt;
            const auto digest = words.size() == 4 ? HexNumber(words[3]) : std::nullopt;
            if (!status || *status > 255 || !waits || !digest)
                return ParseError{reader.Line(), "expected 'end', the exit status, the number of waits and a digest"};
            if (*waits != recording.totalWaits)
                return ParseError{reader.Line(), "the end line counts " + std::to_string(*waits) + " waits, the lines hold " +
                                                     std::to_string(recording.totalWaits)};
            if (Fnv1a64(reader.Before()) != *digest)
                return ParseError{reader.Line(), "the recording is damaged: its lines do not match the digest of the end line"};
            if (!reader.AtEnd()) return ParseError{reader.Line() + 1, "nothing may follow the end line"};
            recording.exitStatus = *status;
            return recording;
        }
        Wait wait;
        wait.line = reader.Line();
        if (auto error = ReadWait(words, wait)) return ParseError{reader.Line(), *error};
        stepped += wait.step.value_or(0);
        if (stepped > kMaxStep) return ParseError{reader.Line(), "the clock steps add up to more than a hundred days"};
        recording.totalWaits += wait.count;
        if (wait.screen) recording.hasScreens = true;
        recording.waits.push_back(std::move(wait));
    }
}

}  // namespace vorka::recording
