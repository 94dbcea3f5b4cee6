// Reading a recording: every line checked, with the line number of the
// first that is wrong. Writing one is record_format.cpp.
#include "wrappers/recording/record_format.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/file_places.hpp"
#include "base/game_files.hpp"

namespace vorka::recording {

namespace {

constexpr std::int64_t kMaxStep = 100LL * kMicrosPerDay;  // a hundred days in one wait is damage
// Small enough for the 32-bit int that ReadWait casts a count to, and for NextWait to add one to
// its total before it compares that with kMaxWaits.
constexpr long kMaxCount = 1'000'000'000;

// Capital A to F are refused along with everything else that is no digit, since the writer uses
// small letters.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of EscapeBytes: "\x00H" gives the two bytes NUL and H. A raw blank, control byte or
// byte above "~" is refused, because the writer would have escaped it.
std::optional<std::string> Unescape(std::string_view token) {
    std::string bytes;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c != '\\') {
            if (c <= ' ' || c > '~') return std::nullopt;
            bytes.push_back(c);
            continue;
        }
        // An escape takes four characters, so the second digit at i + 3 must still lie inside the
        // token; "\x4" is refused.
        if (i + 3 >= token.size() || token[i + 1] != 'x') return std::nullopt;
        const int high = HexValue(token[i + 2]);
        const int low = HexValue(token[i + 3]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 3;
    }
    return bytes;
}

// Takes a number only in the form std::to_string gives it: "0" and "12" pass, while "", "007",
// "+5", "-1" and "12a" do not, nor does a value too large for T. As no result is negative, callers
// check just the upper bound.
template <class T>
std::optional<T> Number(std::string_view token) {
    T value{};
    if (token.empty() || (token.size() > 1 && token[0] == '0') || token[0] == '-' || token[0] == '+')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc{} || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// Sixteen digits fill 64 bits exactly, so the multiplication below cannot overflow.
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

// Splits at each single blank and keeps empty words, so a doubled or trailing blank shows up as a
// word that the callers can refuse. An empty line gives one empty word, which is why callers may
// read words[0] unchecked. The views point into the line and go stale when the next one is read.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    // The comparison includes the end itself, so "n " gives "n" and an empty word rather than "n"
    // alone.
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

constexpr std::size_t kChunkBytes = 64 << 10;

// The language codes in each language's words: "fi tai en", "fi or en".
Phrase Codes() {
    const Phrase orWord = "tai"_cl;
    Phrase codes;
    for (std::size_t i = 0; i < kLanguageCount; ++i) codes.text[i] = LanguageCodes(orWord.text[i]);
    return codes;
}

}  // namespace

// The lines of the text or the file, one at a time, with the digest of
// every byte before the line last given.
class Reader::Lines {
public:
    // End means nothing was left, Cut that bytes were left without a line feed after them, TooLong
    // that the limit was passed, and Failed that the file could not be read.
    enum class Got { Line, End, Cut, TooLong, Failed };

    explicit Lines(std::string_view text) : text_(text) {}
    explicit Lines(InputFile& file) : file_(&file) {}

    // Gathers a line across as many chunks as it spans. The line number and the two digests move
    // only when a whole line is found, so after any other result they still describe the line
    // before.
    Got Next(std::string& line) {
        line.clear();
        bool partial = false;
        for (;;) {
            if (at_ == chunk_.size() && !Refill()) {
                // Refill reports a read error and the end of the file alike, so the file is asked
                // which of them it was.
                if (file_ && file_->ReadFailed()) return Got::Failed;
                return partial ? Got::Cut : Got::End;
            }
            // Set only after a chunk with unread bytes is at hand, so an input that ends right
            // after a line feed gives End and not Cut.
            partial = true;
            // Only a line feed ends a line. A carriage return before it stays in the line and
            // makes its last word wrong.
            const std::size_t lf = chunk_.find('\n', at_);
            const std::size_t stop = lf == std::string_view::npos ? chunk_.size() : lf;
            // Checked before the bytes are added, so `line` stays within 4096 bytes even when the
            // input has no line feed at all.
            if (line.size() + (stop - at_) > kMaxLineBytes) return Got::TooLong;
            line.append(chunk_.substr(at_, stop - at_));
            at_ = stop;
            if (lf == std::string_view::npos) continue;
            ++at_;
            ++number_;
            // The end line holds the digest of what stands above it, so the value from before this
            // line is kept aside.
            before_ = hash_;
            // The line feed was cut from `line` but the recorder hashed it, so it is added back
            // here.
            hash_ = Fnv1a64("\n", Fnv1a64(line, hash_));
            return Got::Line;
        }
    }
    int Number() const { return number_; }
    // The digest of every byte before the line last given.
    std::uint64_t DigestBefore() const { return before_; }
    // Whether anything at all follows the line last given.
    bool AtEnd() {
        // May load the next chunk to find out. Nothing is lost by that, as it happens only when
        // the current one is used up.
        return at_ == chunk_.size() && !Refill();
    }

private:
    // Replaces the used-up chunk and returns false when there is nothing more. A text in memory is
    // handed over whole, once; a file comes in pieces of up to 64 KiB.
    bool Refill() {
        if (!file_) {
            if (given_) return false;
            given_ = true;
            chunk_ = text_;
            at_ = 0;
            return !chunk_.empty();
        }
        buffer_.resize(kChunkBytes);
        const std::size_t n = file_->Read(std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()), buffer_.size()));
        buffer_.resize(n);
        // The view must be set anew after each resize, since the buffer's storage may have moved
        // and its length has changed. Next copies its bytes into `line`, so no line depends on the
        // old buffer.
        chunk_ = buffer_;
        at_ = 0;
        return n > 0;
    }

    std::string_view text_;
    InputFile* file_ = nullptr;
    bool given_ = false;
    std::string buffer_;
    std::string_view chunk_;
    std::size_t at_ = 0;
    int number_ = 0;
    std::uint64_t hash_ = kFnvOffset;
    std::uint64_t before_ = kFnvOffset;
};

namespace {

// The fields after a wait's kind: a clock step and a screen digest, in
// that order, each at most once.
std::optional<Phrase> ReadWaitFields(std::span<const std::string_view> words, Wait& wait) {
    for (std::string_view word : words) {
        // Asking for neither field yet enforces the order: "@6000" after a digest, or a second
        // step, falls through to the refusal below and is named in its message.
        if (word.size() > 1 && word[0] == '@' && !wait.step && !wait.screen) {
            const auto step = Number<std::int64_t>(word.substr(1));
            if (!step || *step > kMaxStep) return "kellon askeleen on oltava kokonainen määrä mikrosekunteja"_cl;
            wait.step = *step;
        } else if (word.size() > 1 && word[0] == '=' && !wait.screen) {
            const auto digest = HexNumber(word.substr(1));
            if (!digest) return "ruudun tiivisteen on oltava 16 heksadesimaalinumeroa"_cl;
            wait.screen = *digest;
        } else {
            return Fill("odotuksessa on ylimääräinen '{1}'"_cl, {word});
        }
    }
    return std::nullopt;
}

std::optional<Phrase> ReadWait(std::span<const std::string_view> words, Wait& wait) {
    const std::string_view kind = words[0];
    if (kind == "n") {
        wait.kind = Wait::Kind::Nothing;
        // The second word decides between a run and a single wait: "n 5" is five plain waits, "n
        // @6000" is one wait with a step. A run takes no further fields, so "n 5 @6000" goes to
        // ReadWaitFields, which refuses the "5".
        if (words.size() == 2 && !words[1].empty() && words[1][0] != '@' && words[1][0] != '=') {
            const auto count = Number<long>(words[1]);
            if (!count || *count < 1 || *count > kMaxCount) return "odotusten jakson on oltava vähintään 1 odotus"_cl;
            wait.count = static_cast<int>(*count);
            return std::nullopt;
        }
        return ReadWaitFields(words.subspan(1), wait);
    }
    if (kind == "k") {
        if (words.size() < 2) return "näppäinodotuksen on nimettävä näppäimensä"_cl;
        const auto key = Unescape(words[1]);
        // The size is that of the bytes after unescaping, so "\x00H" counts as two. An empty key
        // is refused because the recorder writes such a wait as a plain one.
        if (!key || key->empty() || key->size() > kMaxKeyBytes) return "näppäin on 1-16 tavua"_cl;
        wait.kind = Wait::Kind::Key;
        wait.key = *key;
        return ReadWaitFields(words.subspan(2), wait);
    }
    if (kind == "q") {
        if (words.size() < 2) return "lopetuksen on nimettävä paluuarvonsa"_cl;
        const auto status = Number<int>(words[1]);
        if (!status || *status > 255) return "paluuarvo on 0-255"_cl;
        wait.kind = Wait::Kind::Quit;
        wait.status = *status;
        return ReadWaitFields(words.subspan(2), wait);
    }
    return Fill("'{1}' ei ole odotuksen laji (n, k, q) eikä end-rivi"_cl, {kind});
}

// The name must be one entry inside a folder, so separators and the two dot names are refused. NUL
// can get here through an escape such as "\x00", and would end the name early wherever it is used
// as a C string.
bool SafeFileName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameBytes && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Only the names a recorder writes: the game's data files, and the player's
// saves and best score. Whatever else a line names would be placed in the
// replay's folder (and kept with --replay-dir) for nobody.
bool DataFileName(std::string_view name) {
    return std::find(kDataFiles.begin(), kDataFiles.end(), name) != kDataFiles.end();
}

bool PlayerFileName(std::string_view name) { return SafeFileName(name) && IsPlayerFile(name); }

}  // namespace

Reader::Reader(std::string_view text) : lines_(std::make_unique<Lines>(text)) {}
Reader::Reader(InputFile& file) : lines_(std::make_unique<Lines>(file)) {}
Reader::~Reader() = default;

// Keeps the first failure and ignores later ones, so a caller may report an error that is already
// noted. It returns false so that NextWait can return its result directly.
bool Reader::Fail(int line, Phrase what) {
    if (!failure_) failure_ = ParseError{line, std::move(what)};
    return false;
}

// The next whole line, or nothing with the failure noted: the file ends
// before `what`, its last line is cut, a line is too long or unreadable.
std::optional<std::string_view> Reader::Next(const Phrase& what) {
    if (failure_) return std::nullopt;
    const int next = lines_->Number() + 1;
    switch (lines_->Next(line_)) {
        // The view is into `line_`, which the next call overwrites. Words split from it must be
        // used or copied before then.
        case Lines::Got::Line: return std::string_view(line_);
        case Lines::Got::End: Fail(next, Fill("tallenne loppuu liian aikaisin: {1}"_cl, {what})); break;
        case Lines::Got::Cut:
            Fail(next, Fill("tallenne katkeaa tähän (sen viimeinen rivi ei ole kokonainen): {1}"_cl, {what}));
            break;
        case Lines::Got::TooLong:
            Fail(next, Fill("yli {1} tavun rivi ei ole tallenteen rivi"_cl, {std::to_string(kMaxLineBytes)}));
            break;
        case Lines::Got::Failed: Fail(next, "tallennetta ei voitu lukea tästä kohdasta"_cl); break;
    }
    return std::nullopt;
}

// The `x` lines that follow a file's line, up to its size and digest.
std::optional<ParseError> Reader::ReadHexBytes(const std::string& name, std::uint64_t size, std::uint64_t hash,
                                               std::string& bytes) {
    // A wrong digest shows only after the last `x` line, yet it is reported on the line that named
    // the file.
    const int fileLine = lines_->Number();
    // A file of size 0 has no `x` lines; its digest must then be the one for no bytes, kFnvOffset.
    while (bytes.size() < size) {
        const auto line = Next(Fill("tiedoston {1} tavut puuttuvat"_cl, {name}));
        if (!line) return failure_;
        // A line brings at least one byte ("x " and two digits), so the loop always moves on, and
        // at most 64, which makes 130 characters. It may not run past the size the file's line
        // gave.
        if (line->size() < 4 || line->substr(0, 2) != "x " || line->size() % 2 != 0 ||
            (line->size() - 2) / 2 > kBytesPerHexLine || bytes.size() + (line->size() - 2) / 2 > size)
            return ParseError{lines_->Number(),
                              Fill("odotettiin x:ää ja enintään 64 tavua tiedostoa {1} heksadesimaaleina"_cl, {name})};
        for (std::size_t i = 2; i < line->size(); i += 2) {
            const int high = HexValue((*line)[i]);
            const int low = HexValue((*line)[i + 1]);
            if (high < 0 || low < 0) return ParseError{lines_->Number(), "tämä ei ole heksadesimaalinen tavu"_cl};
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
    }
    if (Fnv1a64(bytes) != hash)
        return ParseError{fileLine, Fill("tiedoston {1} tavut eivät vastaa tiivistettään"_cl, {name})};
    return std::nullopt;
}

std::optional<ParseError> Reader::ReadHeader(Header& header, const Carried& carried) {
    // Notes the failure as well as returning it, so that NextWait gives nothing after a refused
    // header. What comes back is the first failure noted.
    const auto refuse = [this](int line, Phrase what) {
        Fail(line, std::move(what));
        return failure_;
    };
    auto line = Next("ensimmäinen rivi puuttuu"_cl);
    if (!line) return failure_;
    const auto first = Words(*line);
    if (first.size() != 2 || first[0] != kMagic)
        return refuse(1, Fill("tämä ei ole VORKAn tallenne (se ei ala sanalla {1})"_cl, {kMagic}));
    const auto format = Number<int>(first[1]);
    if (!format) return refuse(1, "tallennemuodon version on oltava luku"_cl);
    // Checked before the lines below are read, so a recording in another format gets this message
    // and not one about a line it lays out differently.
    if (*format != kFormatVersion)
        return refuse(1, Fill("tallenne on muotoa {1}, ja tämä vorka lukee muotoa {2}"_cl,
                              {std::to_string(*format), std::to_string(kFormatVersion)}));

    line = Next("pelin versio puuttuu"_cl);
    if (!line) return failure_;
    auto words = Words(*line);
    // An empty version passes: "game " splits into two words, and the empty one unescapes to an
    // empty text.
    const auto game = words.size() == 2 && words[0] == "game" ? Unescape(words[1]) : std::nullopt;
    if (!game) return refuse(lines_->Number(), "odotettiin sanaa game ja tallentaneen pelin versiota"_cl);
    header.game = *game;

    line = Next("alun kello puuttuu"_cl);
    if (!line) return failure_;
    words = Words(*line);
    const auto clock = words.size() == 2 && words[0] == "clock" ? Number<std::int64_t>(words[1]) : std::nullopt;
    // The start must lie within one day; later waits may carry the clock beyond it, and TimeOfDay
    // wraps it.
    if (!clock || *clock >= kMicrosPerDay)
        return refuse(lines_->Number(), "odotettiin sanaa clock ja alun aikaa mikrosekunteina keskiyöstä"_cl);
    header.startClock = *clock;

    // The language, the data files, then the player's files, then the
    // waits. A name comes once: the replay's folder holds one file under it.
    bool languageSeen = false;
    // Looks through both lists, so a name cannot come back as the other kind of file either.
    const auto named = [&header](const std::string& name) {
        for (const DataFile& data : header.data)
            if (data.name == name) return true;
        for (const KeptFile& file : header.files)
            if (file.name == name) return true;
        return false;
    };
    for (;;) {
        line = Next("events-rivi puuttuu"_cl);
        if (!line) return failure_;
        const int at = lines_->Number();
        words = Words(*line);
        if (words[0] == "events" && words.size() == 1) break;
        // A second lang line, or one after a file, does not match here and ends at the refusal at
        // the bottom of the loop. With no such line the header keeps its default language.
        if (words[0] == "lang" && !languageSeen && header.data.empty() && header.files.empty()) {
            const auto language = words.size() == 2 ? LanguageFromCode(words[1]) : std::nullopt;
            if (!language) return refuse(at, Fill("odotettiin sanaa lang ja koodia {1}"_cl, {Codes()}));
            header.language = *language;
            languageSeen = true;
            continue;
        }
        // Once a player's file has been read, a data line no longer matches and is refused at the
        // bottom of the loop.
        if (words[0] == "data" && header.files.empty()) {
            DataFile data;
            const auto name = words.size() >= 3 ? Unescape(words[1]) : std::nullopt;
            if (!name || !SafeFileName(*name)) return refuse(at, "data-rivin on nimettävä tiedosto"_cl);
            if (!DataFileName(*name))
                return refuse(at, Fill("{1} ei ole mikään pelin datatiedostoista (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)"_cl,
                                       {EscapeBytes(*name)}));
            if (named(*name)) return refuse(at, Fill("tallenne nimeää tiedoston {1} kahdesti"_cl, {EscapeBytes(*name)}));
            data.name = *name;
            if (words.size() == 3 && words[2] == "missing") {
                header.data.push_back(data);
                continue;
            }
            // The line has four words for a file known by its digest and a fifth, carried, when
            // its bytes follow. The size and digest are taken out of the words here, before
            // ReadHexBytes reads over the line they point into.
            const bool isCarried = words.size() == 5 && words[4] == "carried";
            const bool fields = words.size() == 4 || isCarried;
            const auto size = fields ? Number<std::uint64_t>(words[2]) : std::nullopt;
            const auto hash = fields ? HexNumber(words[3]) : std::nullopt;
            if (!size || !hash) return refuse(at, "data-rivillä on oltava koko ja tiiviste tai sana missing"_cl);
            data.present = true;
            data.size = *size;
            data.hash = *hash;
            if (isCarried) {
                // The size is checked before the first byte is read, so the line cannot ask for
                // more memory than the limit.
                if (*size > kMaxCarriedDataBytes) return refuse(at, "tallenteen mukana kulkeva datatiedosto saa olla enintään 4 MiB"_cl);
                // Having a value, even an empty one, marks the file as carried.
                data.bytes.emplace();
                if (auto error = ReadHexBytes(data.name, *size, *hash, *data.bytes)) return refuse(error->line, error->what);
                // Hands the bytes over and leaves an empty text behind, so the header still tells
                // a carried file from one known by its digest. This comes after the digest check,
                // so the callback gets only bytes that match.
                if (carried) carried(data.name, true, std::exchange(*data.bytes, std::string()));
            }
            header.data.push_back(std::move(data));
            continue;
        }
        // A player's file is carried without exception, so there is no fifth word and the `x`
        // lines follow at once.
        if (words[0] == "file") {
            const auto name = words.size() == 4 ? Unescape(words[1]) : std::nullopt;
            const auto size = words.size() == 4 ? Number<std::uint64_t>(words[2]) : std::nullopt;
            const auto hash = words.size() == 4 ? HexNumber(words[3]) : std::nullopt;
            if (!name || !SafeFileName(*name) || !size || !hash)
                return refuse(at, "file-rivillä on oltava nimi, koko ja tiiviste"_cl);
            if (!PlayerFileName(*name))
                return refuse(at, Fill("{1} ei ole tallennettu peli (NIMI.VSF) eikä ennätys (TOPONE.DAT)"_cl,
                                       {EscapeBytes(*name)}));
            if (named(*name)) return refuse(at, Fill("tallenne nimeää tiedoston {1} kahdesti"_cl, {EscapeBytes(*name)}));
            // As with data files, the limit comes before the bytes are read.
            if (*size > kMaxKeptFileBytes) return refuse(at, "tallenteen mukana kulkeva tiedosto saa olla enintään 1 MiB"_cl);
            KeptFile file{*name, {}};
            if (auto error = ReadHexBytes(file.name, *size, *hash, file.bytes)) return refuse(error->line, error->what);
            if (carried) carried(file.name, false, std::exchange(file.bytes, std::string()));
            header.files.push_back(std::move(file));
            continue;
        }
        return refuse(at, "odotettiin data- tai file-riviä tai events-riviä"_cl);
    }
    return std::nullopt;
}

bool Reader::NextWait(Wait& wait) {
    // Further calls after the end or a failure keep returning false without reading on; Failure()
    // tells the two apart.
    if (ended_ || failure_) return false;
    static const Phrase kNoEnd = "end-rivi puuttuu, eli peliä ei tallennettu loppuun"_cl;
    const auto line = Next(kNoEnd);
    if (!line) return false;
    const int at = lines_->Number();
    const auto words = Words(*line);
    if (words[0] == "end") {
        // Set before the checks, so an end line that turns out wrong ends the reading too.
        ended_ = true;
        const auto status = words.size() == 4 ? Number<int>(words[1]) : std::nullopt;
        const auto waits = words.size() == 4 ? Number<long>(words[2]) : std::nullopt;
        const auto digest = words.size() == 4 ? HexNumber(words[3]) : std::nullopt;
        if (!status || *status > 255 || !waits || !digest)
            return Fail(at, "odotettiin sanaa end, paluuarvoa, odotusten määrää ja tiivistettä"_cl);
        // The total counts waits and not lines: "n 3" and "k a" make 4.
        if (*waits != totalWaits_)
            return Fail(at, Fill("end-rivin mukaan odotuksia on {1}, riveillä niitä on {2}"_cl,
                                 {std::to_string(*waits), std::to_string(totalWaits_)}));
        // The recorder took its digest before writing the end line, so the comparison leaves this
        // line out.
        if (lines_->DigestBefore() != *digest)
            return Fail(at, "tallenne on vioittunut: sen rivit eivät vastaa end-rivin tiivistettä"_cl);
        if (!lines_->AtEnd()) return Fail(at + 1, "end-rivin jälkeen ei saa olla mitään"_cl);
        // Stored only once each check has passed; after a refused end line ExitStatus() still
        // gives 0.
        exitStatus_ = *status;
        return false;
    }
    // The caller may pass the same object again. A step or digest left from the last wait would
    // make ReadWaitFields refuse this line's fields as repeated.
    wait = Wait{};
    wait.line = at;
    if (auto error = ReadWait(words, wait)) return Fail(at, *error);
    // Both the sum so far and the new step are at most a hundred days, so adding them cannot
    // overflow before the check on the next line.
    stepped_ += wait.step.value_or(0);
    if (stepped_ > kMaxStep) return Fail(at, "kellon askeleet ovat yhteensä yli sata päivää"_cl);
    // A run adds its whole count, so one line such as "n 20000000" is enough to pass the limit.
    totalWaits_ += wait.count;
    if (totalWaits_ > kMaxWaits)
        return Fail(at, Fill("odotuksia on yhteensä yli {1}, enemmän kuin yhdessäkään pelissä"_cl,
                             {std::to_string(kMaxWaits)}));
    if (wait.screen) hasScreens_ = true;
    return true;
}

std::variant<Recording, ParseError> Parse(std::string_view text) {
    Reader reader(text);
    Recording recording;
    if (auto error = reader.ReadHeader(recording.header)) return *error;
    // Moving from `wait` is fine here, because NextWait resets it before filling it again.
    for (Wait wait; reader.NextWait(wait);) recording.waits.push_back(std::move(wait));
    // The loop stops in the same way at a good end line and at a wrong line, so the failure must
    // be asked for before the totals are used.
    if (reader.Failure()) return *reader.Failure();
    recording.exitStatus = reader.ExitStatus();
    recording.totalWaits = reader.TotalWaits();
    recording.hasScreens = reader.HasScreens();
    return recording;
}

}  // namespace vorka::recording
