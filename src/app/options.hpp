// The command line, read into a value: what the player asked for, or why it
// cannot be done. Nothing here opens a file or writes a word; main() says
// what a refusal says and the session does what the options ask. The words
// are the command line's catalogue's (base/phrase.hpp), told in the language
// of --lang or the environment, and in every language before one is known.
//
// Options are GNU style (getopt_long): `--record FILE` and `--record=FILE`
// alike, an unambiguous start of a long name for the whole, `--` ends the
// options. The program takes no other arguments. An option given twice is
// refused like two that do not go together, so a script that says one thing
// twice learns of it instead of getting the last one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/language.hpp"
#include "base/phrase.hpp"

namespace vorka::app {

struct Frontend;

// The version this program says it is (--version, transcripts, recordings).
extern const std::string_view kVersion;

// The exit statuses of the program's own; the game's are beside the console.
inline constexpr int kExitRefused = 2;     // an unknown option, or a recording refused
inline constexpr int kExitCannotRun = 70;  // no usable terminal or window, or an internal error
inline constexpr int kExitNotWritten = 74;  // a transcript or a recording could not be written whole

// --replay-speed: 0 for as fast as it goes, else a pace from slow motion to
// a blur; outside these the replay's clock arithmetic has no meaning.
inline constexpr double kSlowestReplay = 0.01;
inline constexpr double kFastestReplay = 1000;

struct Options {
    enum class Ask { Play, Help, Version };
    Ask ask = Ask::Play;
    std::size_t frontend = 0;  // its row in the frontend table; row 0 is the default
    bool mute = false;
    std::string transcript;    // --transcript FILE; empty: none
    std::string record;        // --record FILE; empty: none
    bool recordData = false;
    std::string replay;        // --replay FILE; empty: none
    std::optional<double> replaySpeed;
    std::string replayDir;
    bool check = false;
    std::string asciicast;     // --asciicast FILE: the replay written as an asciicast; empty: none
    // --lang fi|en; without it the environment decides (LanguageFromEnvironment),
    // and a replay speaks the language it was recorded in.
    std::optional<Language> language;

    bool operator==(const Options&) const = default;
};

struct Refusal {
    Phrase message;            // for the player, without the "vorka: " and the final line break
    bool withHelp = false;   // a second line points at --help
    std::optional<Language> language;  // --lang, when it was read before the refusal

    bool operator==(const Refusal&) const = default;
};

// Reads the arguments after the program's name. frontends is the frontend
// table: each row with an option adds that option; a row that is not in this
// build refuses it with its own words.
std::variant<Options, Refusal> ParseOptions(std::span<const std::string> args, std::span<const Frontend> frontends);

// The language the program's own words are told in: the one asked for by
// --lang, else the one the environment names, else none (every language).
std::optional<Language> TellingLanguage(std::optional<Language> asked);

// "vorka: ...", in the language --lang or the environment gives, and the
// line that points at --help when the refusal asks for it.
std::string RefusalText(const Refusal& refusal);

// --help: the usage lines and the options, the frontends' from their rows,
// in the language given, or in every language.
std::string HelpText(std::span<const Frontend> frontends, std::optional<Language> language);

}  // namespace vorka::app
