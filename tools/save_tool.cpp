/*
 * Shows a saved game as name=value lines, or makes a new player's save from such fields given as
 * arguments. SaveCommand picks Show or Make by the first word and passes on the rest. Both work
 * through a GameState: Show decodes one from the file's record, while Make starts from a fresh
 * one, changes it and encodes it. The kCounters table ties field names to members for both, so
 * what Show prints is what Make accepts. Wrong arguments return kToolUsage and trouble with a file
 * kToolFailed; Make writes only after every check has passed.
 */
#include "save_tool.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string_view>

#include "base/cp437.hpp"
#include "base/game_files.hpp"
#include "base/replace_file.hpp"
#include "core/game_state.hpp"
#include "core/saved_games.hpp"
#include "core/text_cipher.hpp"
#include "hub/start_up.hpp"
#include "school/keypad_lock.hpp"
#include "tool.hpp"

namespace vorka {

namespace {

// Pairs a printed name with a pointer to member, so one table serves to read and to set the field
// in whichever GameState is at hand.
struct Counter {
    std::string_view name;
    std::int16_t GameState::*field;
};

// Every 16-bit field by its name, in the record's order.
constexpr Counter kCounters[] = {
    {"infected", &GameState::infected},
    {"busTickets", &GameState::busTickets},
    {"officeKey", &GameState::officeKey},
    {"disks", &GameState::disks},
    {"card", &GameState::card},
    {"screwdriver", &GameState::screwdriver},
    {"gunpowder", &GameState::gunpowder},
    {"fuse10A", &GameState::fuse10A},
    {"marker", &GameState::marker},
    {"lives", &GameState::lives},
    {"heroin", &GameState::heroin},
    {"idPapers", &GameState::idPapers},
    {"wires", &GameState::wires},
    {"cashBoxEmptied", &GameState::cashBoxEmptied},
    {"computerCrashed", &GameState::computerCrashed},
    {"condoms", &GameState::condoms},
    {"orangeSlips", &GameState::orangeSlips},
    {"logo", &GameState::logo},
    {"fuse5A", &GameState::fuse5A},
    {"sheathKnife", &GameState::sheathKnife},
    {"money", &GameState::money},
    {"toyRat", &GameState::toyRat},
    {"tobacco", &GameState::tobacco},
    {"knife", &GameState::knife},
    {"killerOnDisk", &GameState::killerOnDisk},
};

constexpr std::string_view kCodeField = "code";
constexpr std::size_t kCodeLength = 4;

// The pointer leads into the constant table, so it stays valid for the whole run; null means no
// such field.
const Counter* FindCounter(std::string_view name) {
    for (const Counter& c : kCounters)
        if (c.name == name) return &c;
    return nullptr;
}

// Parsed as int first, so 40000 is read whole and then refused by the range test rather than
// wrapped. from_chars takes a minus sign but no plus sign or leading blanks, and the test against
// end refuses leftovers such as the x in "12x".
std::optional<std::int16_t> ParseInt16(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

int Show(std::span<const std::string> args, std::ostream& out, std::ostream& messages) {
    if (args.size() != 1) {
        messages << "vorka-data save show: one file, please\n";
        return kToolUsage;
    }
    const std::string& path = args[0];
    InputFile file(path);
    std::array<std::uint8_t, kStateBytes> record{};
    // A file that did not open counts as 0 bytes here, but the next test reports it as unreadable
    // before the length is judged.
    const std::size_t got = file.IsOpen() ? file.Read(record) : 0;
    if (!file.IsOpen() || file.ReadFailed()) {
        messages << "vorka-data: cannot read " << path << '\n';
        return kToolFailed;
    }
    if (got < kStateBytes) {
        messages << "vorka-data: " << path << " has " << got << " bytes; a save has " << kStateBytes << '\n';
        return kToolFailed;
    }
    // Extra bytes are only a notice: the record in front of them is complete, so it is still shown
    // and the command succeeds.
    if (file.Size() > kStateBytes) {
        // The game keeps at most kKeptTailLimit of them when it saves again.
        const std::uint64_t past = file.Size() - kStateBytes;
        messages << "vorka-data: " << path << " has " << past << " bytes past the record (saving keeps ";
        if (past <= kKeptTailLimit)
            messages << "them)\n";
        else
            messages << "the first " << kKeptTailLimit << " of them)\n";
    }

    const GameState state = Decode(record);
    // Cp437ToUtf8 shows control bytes as their glyphs: a damaged file
    // cannot send escapes to the terminal.
    out << "name=" << Cp437ToUtf8(TrimmedName(state)) << '\n';
    out << kCodeField << '=' << Cp437ToUtf8(KeypadCodeOf(state)) << '\n';
    for (const Counter& c : kCounters) out << c.name << '=' << state.*c.field << '\n';
    return kToolDone;
}

std::string RandomCode() {
    std::random_device seed;
    // Both bounds are inclusive, hence the size less one. Each key is drawn on its own, so a code
    // may repeat a key.
    std::uniform_int_distribution<std::size_t> key(0, kKeyAlphabet.size() - 1);
    std::string code;
    for (std::size_t i = 0; i < kCodeLength; ++i) code.push_back(kKeyAlphabet[key(seed)]);
    return code;
}

constexpr std::string_view kMakeUsage =
    "usage: vorka-data save make [--dir <folder>] [--] <name> [field=value ...] [code=<code>]\n"
    "  a new player's save with the fields given (vorka-data save show names them)\n";

int Make(std::span<const std::string> args, std::ostream& out, std::ostream& messages) {
    std::filesystem::path folder = ".";
    std::size_t at = 0;
    // The options come first; "--" ends them, for a name that begins with "-".
    for (; at < args.size() && args[at].starts_with("-"); ++at) {
        if (args[at] == "--") {
            ++at;
            break;
        }
        if (args[at] == "--help" || args[at] == "-h") {
            out << kMakeUsage;
            return kToolDone;
        }
        if (args[at] != "--dir") {
            messages << "vorka-data save make: unknown option " << args[at] << "\n" << kMakeUsage;
            return kToolUsage;
        }
        if (at + 1 >= args.size()) {
            messages << "vorka-data save make: --dir needs a folder\n";
            return kToolUsage;
        }
        // Steps onto the folder, and the loop's own step then passes it. With "--dir saves Ann
        // lives=3", at goes from 0 to 1 here and to 2 in the loop, where "Ann" ends the options. A
        // later --dir replaces an earlier one.
        folder = args[++at];
    }
    if (at >= args.size()) {
        messages << "vorka-data save make: the player's name is missing\n";
        return kToolUsage;
    }
    // The length is measured after conversion, where each character is one byte: "Äiti" is five
    // bytes in UTF-8 but counts as four. A character outside the code page gives no value, which
    // has to be tested before the name is looked into.
    const auto name = Utf8ToCp437(args[at]);
    if (!name || name->empty() || name->size() > kNameWidth || name->find_first_not_of(' ') == std::string::npos ||
        name->back() == ' ') {
        messages << "vorka-data save make: a name is 1 to " << kNameWidth
                 << " characters of code page 437, not blank and without trailing blanks: " << args[at] << '\n';
        return kToolUsage;
    }
    // Where char is signed, letters above 127 are negative and would pass for control characters
    // without the cast: Ä is 0x8E, or -114.
    for (const char c : *name)
        if (static_cast<unsigned char>(c) < 32) {
            messages << "vorka-data save make: no control characters in a name\n";
            return kToolUsage;
        }

    GameState state = FreshState();
    SetName(state, *name);
    // Stands unless a code= argument replaces it below.
    std::string code = RandomCode();
    std::set<std::string, std::less<>> given;
    for (++at; at < args.size(); ++at) {
        const std::string& arg = args[at];
        const auto equals = arg.find('=');
        const std::string_view field = std::string_view(arg).substr(0, equals);
        // Without "=", equals is npos and equals + 1 wraps to 0, which would make the whole
        // argument the value; hence the empty view until the test below refuses it.
        const std::string_view value =
            equals == std::string::npos ? std::string_view() : std::string_view(arg).substr(equals + 1);
        if (equals == std::string::npos) {
            messages << "vorka-data save make: field=value expected: " << arg << '\n';
            return kToolUsage;
        }
        // emplace reports false for a name already in the set, so a repeated field is an error
        // rather than the last one winning; code counts as a field here too.
        if (!given.emplace(field).second) {
            messages << "vorka-data save make: " << field << " given twice\n";
            return kToolUsage;
        }
        if (field == kCodeField) {
            // The length and the alphabet are both checked on the plain keys as typed, before
            // TextCipher is applied to them.
            if (value.size() != kCodeLength || value.find_first_not_of(kKeyAlphabet) != std::string_view::npos) {
                messages << "vorka-data save make: a code is " << kCodeLength << " of the keys " << kKeyAlphabet
                         << ": " << value << '\n';
                return kToolUsage;
            }
            code = std::string(value);
        } else if (const Counter* counter = FindCounter(field)) {
            const auto number = ParseInt16(value);
            if (!number) {
                messages << "vorka-data save make: " << field << " is a whole number from " << INT16_MIN << " to "
                         << INT16_MAX << ": " << value << '\n';
                return kToolUsage;
            }
            // The arrow binds tighter than .*, so this takes the member pointer from the table
            // entry and applies it to state.
            state.*counter->field = *number;
        } else {
            messages << "vorka-data save make: no field " << field << "; the fields are " << kCodeField;
            for (const Counter& c : kCounters) messages << ' ' << c.name;
            messages << '\n';
            return kToolUsage;
        }
    }
    // What the game would call damaged is no save to make.
    if (state.lives < kFewestSavedLives) {
        messages << "vorka-data save make: lives is " << kFewestSavedLives
                 << " or more (a save with no lives left is one the game calls damaged): " << state.lives << '\n';
        return kToolUsage;
    }
    // Run once the arguments are done, so a random code and a given one take the same path. It
    // must come before SetKeypadCode, which puts the result into the state.
    TextCipher(code, 1);
    SetKeypadCode(state, code);
    // Needs the finished state, with name, fields and code all set, because it judges the record
    // as a whole.
    if (Impossible(state)) {
        messages << "vorka-data save make: the game would call this save damaged\n";
        return kToolUsage;
    }

    // The file name comes from the code page 437 form of the name, the same bytes that went into
    // the record, not from the UTF-8 argument.
    const std::filesystem::path target = folder / SaveFileName(*name);
    const auto record = Encode(state);
    if (!ReplaceFile(target, record)) {
        messages << "vorka-data: cannot write " << target.string() << '\n';
        return kToolFailed;
    }
    // Only the path goes to standard output, so a script can pick up the new file's name.
    out << target.string() << '\n';
    return kToolDone;
}

}  // namespace

int SaveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages) {
    if (!args.empty() && args[0] == "show") return Show(args.subspan(1), out, messages);
    if (!args.empty() && args[0] == "make") return Make(args.subspan(1), out, messages);
    messages << "vorka-data save: show or make\n";
    return kToolUsage;
}

}  // namespace vorka
