// VORKA: picks the device, builds the game, runs it, and turns the end of the
// program into an exit status once the terminal is restored.
//
// A frontend is one row of the table below: the option that picks it and the
// function that opens its device and plays on it. Whatever wraps a device (a
// transcript, a recorder, a replayer) goes on in Wrapping, so it works with
// every frontend.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.hpp"
#include "core/saved_games.hpp"
#include "hub/start_up.hpp"
#include "wrappers/recording/record_device.hpp"
#include "wrappers/recording/replay_device.hpp"
#include "wrappers/recording/replay_folder.hpp"
#include "screen/console.hpp"
#include "base/file_places.hpp"
#include "screen/screen_script.hpp"
#include "base/visible_text.hpp"
#include "shop/picture_viewer.hpp"
#include "shop/quiz.hpp"
#include "terminal/door_game.hpp"
#ifdef __EMSCRIPTEN__
#include "devices/web/web_device.hpp"
#else
#include "devices/terminal/curses_device.hpp"
#include "devices/lines/plain_device.hpp"
#include "devices/terminal/terminal_guard.hpp"
#include "wrappers/transcript/transcript_device.hpp"
#endif
#ifdef VORKA_HAVE_SDL
#include "devices/sound/audible_device.hpp"
#include "devices/sound/sdl_audio.hpp"
#include "devices/window/sdl_device.hpp"
#endif

#ifndef VORKA_VERSION
#define VORKA_VERSION "1.2"
#endif

namespace {

constexpr const char* kUsage =
    "Käyttö: vorka [--window | --plain] [--mute] [--transcript FILE]\n"
    "        vorka [--window | --plain] [--mute] --record FILE [--record-data]\n"
    "        vorka --replay FILE [--replay-speed N] [--replay-dir DIR] [--check]\n"
    "        vorka [-h | --help] [--version]\n"
    "Usage:  vorka [--window | --plain] [--mute] [--transcript FILE]\n"
    "        vorka [--window | --plain] [--mute] --record FILE [--record-data]\n"
    "        vorka --replay FILE [--replay-speed N] [--replay-dir DIR] [--check]\n"
    "        vorka [-h | --help] [--version]\n"
    "\n"
    "VORKA, tekstiseikkailu 80x25-merkin päätteelle. A Finnish text adventure\n"
    "for an 80x25 colour terminal (use a UTF-8 locale).\n"
    "\n"
    "  --window    play in a window of its own: the VGA font and colours\n"
    "              (needs a build with SDL2 and Debian's fonts-pc)\n"
    "  --plain     play by lines of plain text, for a screen reader, a braille\n"
    "              display or a pipe: what is new on the screen is written at\n"
    "              each prompt, one input line answers it (an empty line is\n"
    "              Enter; <ylös> <alas> <vasen> <oikea> <esc> are those keys);\n"
    "              pictures are [kuva], the beep [piippaus]; the end of the\n"
    "              input ends the game without saving\n"
    "  --transcript FILE  append to FILE the text --plain would show and\n"
    "              what you typed, as you play, with any of the frontends\n"
    "  --mute      no sound (no speaker tones, no terminal bell)\n"
    "  --record FILE  play as usual and write everything needed to play the\n"
    "              game again exactly into FILE (a text file, see\n"
    "              doc/recording-format.md)\n"
    "  --record-data  with --record: keep the data files in the recording too,\n"
    "              so that it replays on any data (tests use this)\n"
    "  --replay FILE  play a recording back, as fast as it goes; the replay's\n"
    "              saves go to a temporary folder, never over yours\n"
    "  --replay-speed N  replay at N times the recorded pace (1: as played)\n"
    "  --replay-dir DIR  replay in DIR (empty or new) and keep its files\n"
    "  --check     with --replay: no screen; compare every screen with the\n"
    "              recording's, report the first that differs (exit status 1)\n"
    "  -h, --help  this text\n"
    "  --version   the version\n"
    "\n"
    "Exit status: 0 the game ended in one of its own ways; 1 the picture viewer\n"
    "stopped (STOP), or --check found the replay differs; 2 a data file is\n"
    "missing, a recording is refused, or a wrong option; 3 MAIN.DAT lost a\n"
    "section during the game (the game is saved first); 70 the game cannot run\n"
    "here (no usable terminal or window, or an internal error); 128+N ended by\n"
    "signal N (130 also for Ctrl-C, 129 when the terminal closed).\n"
    "\n"
    "Example: printf 'Matti\\n\\n\\n9\\n3\\n' | vorka --plain\n"
    "\n"
    "Files: the game reads its data (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB) from the\n"
    "first of these folders that holds all three: the current folder, the\n"
    "binary's folder, share/games/vorka beside the binary's folder (an\n"
    "installation). Saved games (<Name>.VSF) and the door game's best score\n"
    "(TOPONE.DAT) go beside the data, or for an installed game to\n"
    "$XDG_DATA_HOME/vorka (~/.local/share/vorka); saves in the current folder\n"
    "are still found there.\n";

#ifndef __EMSCRIPTEN__
// "=== VORKA 1.2.0, 2026-12-23 10:40 ===": where one game's transcript begins.
std::string TranscriptHeading() {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", local);
    return std::string("=== VORKA ") + VORKA_VERSION + ", " + when + " ===";
}
#endif

// Runs the game on the device and gives the exit status; lastScreen, when
// given, keeps the final screen readable after a normal end.
int Play(vorka::Device& device, const vorka::FilePlaces& places, std::string& message,
         const std::function<void()>& lastScreen = {}) {
    vorka::Console console(device);
    console.SetPlaces(places);
    vorka::Game game(console);
    try {
        vorka::StartUp(game);
    } catch (const vorka::ProgramEnd& end) {
        message = end.message;
        const bool readable = end.status == 0 || end.status == vorka::kExitStopped || end.status == vorka::kExitDamagedData;
        if (readable && lastScreen) lastScreen();  // the last words, the STOP report, the fatal error
        return end.status;
    }
}

// The files the game reads, and the player's files a recording carries.
constexpr std::string_view kDataFiles[] = {vorka::kScreenScriptFile, vorka::kPictureFile, vorka::kQuizFile};

bool IsPlayerFile(std::string_view name) {
    if (name == vorka::kBestScoreFile) return true;
    const std::string_view extension = vorka::kSaveExtension;
    if (name.size() <= extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(tail[i])) != extension[i]) return false;
    return true;
}

// An existing file is replaced only when it is an older recording.
bool MayRecordInto(const std::string& path, std::string& error) {
    std::FILE* old = std::fopen(path.c_str(), "rb");
    if (!old) return true;
    char start[vorka::recording::kMagic.size()] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, old);
    std::fclose(old);
    if (std::string_view(start, got) == vorka::recording::kMagic) return true;
    error = "vorka: " + path + " exists and is not a recording; not overwritten";
    return false;
}

// --transcript FILE, --record FILE and --replay FILE: the wrappers around
// whichever frontend runs.
struct Wrapping {
    bool mute = false;
    vorka::FilePlaces places;    // where the data was found and the saves go
    std::string transcriptPath;  // empty: no transcript
    std::string recordPath;      // empty: no recording
    vorka::recording::Header recordHeader;

    const vorka::recording::Recording* replay = nullptr;
    double speed = 0;
    bool replayAgrees = true;
    std::string replayReport;

    // The transcript is the outermost wrapper: it hears what the game hears,
    // a replay's keys too.
    int PlayWithTranscript(vorka::Device& device, std::string& message, const std::function<void()>& lastScreen) {
#ifndef __EMSCRIPTEN__  // the page has no command line to ask for one
        if (!transcriptPath.empty()) {
            vorka::TranscriptDevice transcript(device, transcriptPath, TranscriptHeading(), mute);
            return Play(transcript, places, message, [&] {
                transcript.Finish();
                if (lastScreen) lastScreen();
            });
        }
#endif
        return Play(device, places, message, lastScreen);
    }

    // Runs the game on the frontend, through the recorder or the replayer.
    int Run(vorka::Device& frontend, std::string& message, const std::function<void()>& lastScreen = {}) {
        if (!recordPath.empty()) {
            // Opened only now that the frontend is there: a terminal that
            // cannot be used leaves an older recording as it was.
            std::FILE* file = std::fopen(recordPath.c_str(), "wb");
            if (!file) {
                message = "vorka: cannot write the recording " + recordPath + ": " + std::strerror(errno);
                return 2;
            }
            int status = 0;
            bool whole = false;
            {
                vorka::RecordDevice recorder(frontend, file, recordHeader);
                status = PlayWithTranscript(recorder, message, lastScreen);
                whole = recorder.Finish(status);
            }
            if (std::fclose(file) != 0) whole = false;
            if (!whole)
                message += (message.empty() ? "" : "\n") + std::string("vorka: the recording ") + recordPath +
                           " could not be written whole";
            return status;
        }
        if (replay) {
            vorka::ReplayDevice replayer(*replay, &frontend, speed);
            const int status = PlayWithTranscript(replayer, message, lastScreen);
            replayAgrees = replayer.Agrees(status);
            replayReport = replayer.Report();
            return status;
        }
        return PlayWithTranscript(frontend, message, lastScreen);
    }
};

// Every message for the player's terminal goes out here, with whatever came
// from outside (a path, an option, a library's words) made harmless.
void Say(std::FILE* to, std::string_view text) {
    const std::string shown = vorka::VisibleLines(text);
    std::fwrite(shown.data(), 1, shown.size(), to);
}

struct Options {
    bool mute = false;
};

// --- the frontends: each builds its device and runs the game on it ---

#ifdef __EMSCRIPTEN__
// The web page plays one game after another; the tab is never left.
int RunWebPage(const Options&, Wrapping& wrapping, std::string&) {
    try {
        vorka::WebDevice device;
        for (;;) {
            std::string said;
            const int status = wrapping.Run(device, said);
            device.AwaitNextGame(status, said);
        }
    } catch (const std::exception& e) {
        vorka::ShowPageFailure(e.what());
    }
    return 70;
}
#else
int RunTerminal(const Options& options, Wrapping& wrapping, std::string& message) {
#ifdef VORKA_HAVE_SDL
    // The sound card first, before curses owns the terminal.
    const std::unique_ptr<vorka::SdlAudio> audio = options.mute ? nullptr : vorka::SdlAudio::Open();
    vorka::CursesDevice terminal(vorka::CursesOptions{options.mute});
    vorka::AudibleDevice device(terminal, audio.get());
    return wrapping.Run(device, message, [&] { terminal.LeaveLastScreen(); });
#else
    vorka::CursesDevice terminal(vorka::CursesOptions{options.mute});
    return wrapping.Run(terminal, message, [&] { terminal.LeaveLastScreen(); });
#endif
}
#endif

#ifndef __EMSCRIPTEN__
int RunPlain(const Options& options, Wrapping& wrapping, std::string& message) {
    vorka::PlainDevice lines(vorka::PlainOptions{options.mute});
    return wrapping.Run(lines, message, [&] { lines.Finish(); });
}
#endif

#ifdef VORKA_HAVE_SDL
int RunWindow(const Options& options, Wrapping& wrapping, std::string& message) {
    const std::unique_ptr<vorka::SdlAudio> audio = options.mute ? nullptr : vorka::SdlAudio::Open();
    vorka::SdlDevice screen;
    vorka::AudibleDevice device(screen, audio.get());
    return wrapping.Run(device, message);
}
#endif

struct Frontend {
    std::string_view option;  // the command-line option that picks it; "" for the default
    int (*run)(const Options&, Wrapping&, std::string& message);
};

// The first one is the default.
constexpr Frontend kFrontends[] = {
#ifdef __EMSCRIPTEN__
    {"", RunWebPage},
#else
    {"", RunTerminal},
#endif
#ifdef VORKA_HAVE_SDL
    {"--window", RunWindow},
#endif
#ifndef __EMSCRIPTEN__
    {"--plain", RunPlain},
#endif
};

const Frontend* FrontendOf(std::string_view option) {
    const auto found = std::find_if(std::begin(kFrontends), std::end(kFrontends),
                                    [&](const Frontend& f) { return !f.option.empty() && f.option == option; });
    return found == std::end(kFrontends) ? nullptr : found;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const Frontend* frontend = &kFrontends[0];
    std::string transcriptPath;
    bool check = false;
    bool carryData = false;
    std::string recordPath;
    std::string replayPath;
    std::string replayDir;
    double speed = 0;
    bool speedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vorka %s\n", VORKA_VERSION);
            return 0;
        }
        if (arg == "--mute") {
            options.mute = true;
            continue;
        }
        if (arg == "--check") {
            check = true;
            continue;
        }
        if (arg == "--record-data") {
            carryData = true;
            continue;
        }
        if (arg == "--record" || arg == "--replay" || arg == "--replay-speed" || arg == "--replay-dir" ||
            arg == "--transcript") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                Say(stderr, "vorka: " + std::string(argv[i]) + " needs a value\n\n" + kUsage);
                return 2;
            }
            const std::string value = argv[++i];
            if (arg == "--transcript") transcriptPath = value;
            if (arg == "--record") recordPath = value;
            if (arg == "--replay") replayPath = value;
            if (arg == "--replay-dir") replayDir = value;
            if (arg == "--replay-speed") {
                char* end = nullptr;
                speed = std::strtod(value.c_str(), &end);
                if (*end != '\0' || !std::isfinite(speed) || speed < 0) {
                    std::fprintf(stderr, "vorka: --replay-speed wants a number of 0 or more (1: as played)\n");
                    return 2;
                }
                speedGiven = true;
            }
            continue;
        }
        if (const Frontend* picked = FrontendOf(arg)) {
            if (frontend != &kFrontends[0] && frontend != picked) {
                Say(stderr, "vorka: " + std::string(frontend->option) + " and " + std::string(arg) +
                                " do not go together\n");
                return 2;
            }
            frontend = picked;
            continue;
        }
        if (arg == "--window") {
            Say(stderr, "vorka: tämä vorka on käännetty ilman SDL2:ta, joten siinä ei ole ikkunaa "
                        "(this vorka was built without SDL2, so it has no window)\n");
            return 2;
        }
        Say(stderr, "vorka: tuntematon valitsin / unknown option: " + std::string(argv[i]) + "\n\n" + kUsage);
        return 2;
    }
    if (!recordPath.empty() && !replayPath.empty()) {
        std::fputs("vorka: --record and --replay do not go together\n", stderr);
        return 2;
    }
    if (recordPath.empty() && carryData) {
        std::fputs("vorka: --record-data goes with --record FILE\n", stderr);
        return 2;
    }
    if (replayPath.empty() && (check || speedGiven || !replayDir.empty())) {
        std::fputs("vorka: --check, --replay-speed and --replay-dir go with --replay FILE\n", stderr);
        return 2;
    }
    if (check && (frontend != &kFrontends[0] || speedGiven)) {
        std::fputs("vorka: --check replays without a screen, at full speed\n", stderr);
        return 2;
    }

    Wrapping wrapping;
    wrapping.mute = options.mute;
    if (!transcriptPath.empty()) {
        // Absolute, since a replay plays in a folder of its own.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(transcriptPath, ec);
        wrapping.transcriptPath = ec ? transcriptPath : absolute.string();
    }
    std::unique_ptr<vorka::recording::Recording> recording;
    std::unique_ptr<vorka::recording::ReplayFolder> replayFolder;
    if (!replayPath.empty()) {
        auto loaded = vorka::recording::LoadRecording(replayPath);
        if (auto* error = std::get_if<std::string>(&loaded)) {
            Say(stderr, "vorka: " + *error + "\n");
            return 2;
        }
        recording = std::make_unique<vorka::recording::Recording>(std::get<vorka::recording::Recording>(std::move(loaded)));
        if (recording->header.game != VORKA_VERSION)
            Say(stderr, "vorka: " + replayPath + " was recorded by vorka " + recording->header.game + ", this is " +
                            VORKA_VERSION + "; it may not replay the same\n");
        auto data = vorka::recording::CheckData(*recording);
        if (auto* error = std::get_if<std::string>(&data)) {
            Say(stderr, "vorka: " + replayPath + ": " + *error + "\n");
            return 2;
        }
        auto entered = vorka::recording::ReplayFolder::Enter(
            *recording, std::get<std::vector<std::filesystem::path>>(data), replayDir);
        if (auto* error = std::get_if<std::string>(&entered)) {
            Say(stderr, "vorka: " + *error + "\n");
            return 2;
        }
        replayFolder = std::move(std::get<std::unique_ptr<vorka::recording::ReplayFolder>>(entered));
        wrapping.replay = recording.get();
        wrapping.speed = speed;
    }
    if (check) {
        // No screen at all: the replayer is the device, in the replay's
        // folder, which holds the data and takes the saves.
        vorka::ReplayDevice replayer(*recording, nullptr, 0, stdout);
        std::string message;
        const int status = wrapping.PlayWithTranscript(replayer, message, {});
        replayFolder.reset();
        if (replayer.Agrees(status)) {
            if (recording->hasScreens)
                Say(stdout, "vorka: " + replayPath + " replays as recorded: " + std::to_string(replayer.Waits()) +
                                " waits, " + std::to_string(replayer.Screens()) + " screens, exit status " +
                                std::to_string(status) + "\n");
            return 0;
        }
        Say(stdout, "vorka: " + replayPath + ": " + replayer.Report() + "\n");
        return 1;
    }

    // The data before the first question: a missing file is told at once,
    // with every place looked in, before the terminal is taken over.
    const vorka::FileLookup files = vorka::LocateGameFiles(vorka::FileSearchOfThisProcess());
    if (!files.found) {
#ifdef __EMSCRIPTEN__
        vorka::ShowPageFailure(files.Report());
#else
        std::fprintf(stderr, "%s\n", files.Report().c_str());  // made visible already
#endif
        return vorka::kExitNoData;
    }
    wrapping.places = files.places;
    if (!recordPath.empty()) {
        // The saves and the best score the game could read, from the folders
        // it reads them from, so that a replay starts with the same ones.
        std::vector<std::filesystem::path> playerFolders;
        if (!files.places.saveFolder.empty()) playerFolders.push_back(files.places.saveFolder);
        for (const auto& folder : files.places.alsoLoadFrom) playerFolders.push_back(folder);
        auto header = vorka::recording::GatherStart(VORKA_VERSION, kDataFiles, IsPlayerFile, carryData, playerFolders);
        if (auto* error = std::get_if<std::string>(&header)) {
            Say(stderr, "vorka: " + *error + "; not recording\n");
            return 2;
        }
        std::string error;
        if (!MayRecordInto(recordPath, error)) {
            Say(stderr, error + "\n");
            return 2;
        }
        wrapping.recordPath = recordPath;
        wrapping.recordHeader = std::get<vorka::recording::Header>(std::move(header));
    }

    int status = 0;
    std::string message;
    try {
        status = frontend->run(options, wrapping, message);
    } catch (const std::exception& e) {  // the device restored the terminal (or closed the window) on its way out
        status = 70;
        message = std::string("vorka: ") + e.what();
    }
    replayFolder.reset();
    if (!message.empty()) Say(stderr, message + "\n");
    if (!wrapping.replayAgrees) {
        Say(stderr, "vorka: " + replayPath + ": " + wrapping.replayReport + "\n");
        if (status == 0) status = 1;
    }
#ifndef __EMSCRIPTEN__
    // A signal that asked the game to quit ends the program as that signal,
    // now that the terminal is back, so that whoever started it knows.
    vorka::tty::EndAsQuitSignalAsked(status);
#endif
    return status;
}
