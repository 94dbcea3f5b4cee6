// One run of the program around the game: where its files are, and the
// wrappers the options ask for around whichever frontend plays it.
//
// --transcript FILE, --record FILE and --replay FILE wrap the frontend's
// device, so they work with every frontend: the transcript outermost (it
// hears what the game hears, a replay's keys too), then the recorder or the
// replayer. --check has no frontend at all: the replayer is the device.
//
// Opening the session does what must be settled before a terminal is taken
// over: the recording loaded and its data checked, the replay's folder
// entered, the data files found, the recording's start gathered. A failure
// then is told on the standard error, not on a screen half set up.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/options.hpp"
#include "base/file_places.hpp"
#include "screen/device.hpp"
#include "wrappers/recording/record_format.hpp"
#include "wrappers/recording/replay_folder.hpp"

namespace vorka {
class OutputFile;
class StopSignals;
}  // namespace vorka

namespace vorka::app {

// Every message for the player's terminal goes out here, with whatever came
// from outside (a path, an option, a library's words) made harmless.
void Say(std::FILE* to, std::string_view text);

// Why a session could not be had: the exit status and what to say.
struct SessionFailure {
    int status;
    std::string message;
};

class Session {
public:
    static std::variant<std::unique_ptr<Session>, SessionFailure> Open(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one game on the frontend's device, through the wrappers, and
    // gives its exit status; message gets what to say on the way out.
    // lastScreen, when given, keeps the final screen readable after a
    // normal end. A replay shown on the frontend follows `steering` when
    // one is given, else --replay-speed.
    int Run(Device& frontend, std::string& message, const std::function<void()>& lastScreen = {},
            ReplaySteering* steering = nullptr);

    // A replay's number of waits, all of them; 0 for a game played.
    long ReplayWaits() const;

    // The language the game speaks: --lang, the environment, or a replay's
    // recording. The frontend's device says its own marks in it.
    Language GameLanguage() const { return language_; }

    // --asciicast FILE, opened with the session (before a replay enters its
    // folder); null without the option. Closed and told of by Close().
    OutputFile* AsciicastFile() const { return cast_.get(); }

    // --check: the replay without a screen, its verdict on the standard
    // output; the exit status.
    int Check();

    // After the frontend: the replay's folder is left, a replay that went
    // its own way is told in message and makes a clean end status 1, a
    // transcript or recording that could not be written whole is told and
    // makes it kExitNotWritten.
    int Close(int status, std::string& message);

    // A game stopped by a signal from outside (SIGINT, SIGTERM, SIGPIPE ...),
    // its replay folder gone and its recording ended: the
    // program ends as that signal asked. Nothing otherwise.
    static void EndAsStopSignalAsked();

private:
    explicit Session(const Options& options);
    std::variant<std::monostate, SessionFailure> LoadReplay();
    std::variant<std::monostate, SessionFailure> PrepareRecording(const FileLookup& files);
    int PlayWithTranscript(Device& device, std::string& message, const std::function<void()>& lastScreen);
    int Written(int status, std::string& message);

    Options options_;
    Language language_;          // the game's: --lang, the environment, or the recording's
    std::optional<Language> told_;  // the program's own words': --lang or the environment, else none
    FilePlaces places_;          // where the data was found and the saves go
    std::unique_ptr<OutputFile> transcript_;
    std::unique_ptr<OutputFile> record_;
    std::unique_ptr<OutputFile> cast_;
    recording::Header recordHeader_;
    std::unique_ptr<StopSignals> stopSignals_;
    std::unique_ptr<recording::RecordingFile> replay_;
    std::unique_ptr<recording::ReplayFolder> replayFolder_;
    bool replayAgrees_ = true;
    std::optional<Phrase> replayRefusal_;  // in every language
    Phrase replayReport_;
};

}  // namespace vorka::app
