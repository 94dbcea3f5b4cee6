#include "app/session.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/visible_text.hpp"
#include "core/game.hpp"
#include "hub/start_up.hpp"
#include "screen/console.hpp"
#include "wrappers/recording/record_device.hpp"
#include "wrappers/recording/replay_device.hpp"
#include "wrappers/transcript/transcript_device.hpp"

namespace vorka::app {

namespace {

// "=== VORKA 1.2.0, 2026-12-23 10:40 ===": where one game's transcript begins.
std::string TranscriptHeading() {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", local);
    return "=== VORKA " + std::string(kVersion) + ", " + when + " ===";
}

// Runs the game on the device and gives the exit status; lastScreen, when
// given, keeps the final screen readable after a normal end.
int Play(Device& device, const FilePlaces& places, std::string& message, const std::function<void()>& lastScreen) {
    Console console(device);
    console.SetPlaces(places);
    Game game(console);
    try {
        StartUp(game);
    } catch (const ProgramEnd& end) {
        message = end.message;
        const bool readable = end.status == 0 || end.status == kExitStopped || end.status == kExitDamagedData;
        if (readable && lastScreen) lastScreen();  // the last words, the STOP report, the fatal error
        return end.status;
    }
}

// An existing file is replaced only when it is an older recording.
bool MayRecordInto(const std::string& path, std::string& error) {
    std::FILE* old = std::fopen(path.c_str(), "rb");
    if (!old) return true;
    char start[recording::kMagic.size()] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, old);
    std::fclose(old);
    if (std::string_view(start, got) == recording::kMagic) return true;
    error = "vorka: " + path + " on jo olemassa eikä ole tallenne, joten sitä ei korvata (" + path +
            " exists and is not a recording; not overwritten)";
    return false;
}

// The recording's own reasons are for whoever reads the file format, so
// they stay in English after a lead in both languages.
SessionFailure Refused(std::string_view finnish, std::string_view english, const std::string& reason) {
    return SessionFailure{kExitRefused, "vorka: " + std::string(finnish) + " (" + std::string(english) + "): " + reason};
}

SessionFailure NotReplayed(const std::string& reason) {
    return Refused("tallennetta ei voi toistaa", "the recording cannot be replayed", reason);
}

}  // namespace

void Say(std::FILE* to, std::string_view text) {
    const std::string shown = VisibleLines(text);
    std::fwrite(shown.data(), 1, shown.size(), to);
}

Session::Session(const Options& options) : options_(options) {
    if (!options_.transcript.empty()) {
        // Absolute, since a replay plays in a folder of its own.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(options_.transcript, ec);
        transcriptPath_ = ec ? options_.transcript : absolute.string();
    }
}

Session::~Session() = default;

std::variant<std::unique_ptr<Session>, SessionFailure> Session::Open(const Options& options) {
    std::unique_ptr<Session> session(new Session(options));
    if (!options.replay.empty())
        if (auto failed = session->LoadReplay(); auto* failure = std::get_if<SessionFailure>(&failed)) return *failure;
    if (options.check) return session;  // the replay's folder holds its data

    // The data before the first question: a missing file is told at once,
    // with every place looked in, before the terminal is taken over.
    const FileLookup files = LocateGameFiles(FileSearchOfThisProcess());
    if (!files.found) return SessionFailure{kExitNoData, files.Report()};
    session->places_ = files.places;
    if (!options.record.empty())
        if (auto failed = session->PrepareRecording(files); auto* failure = std::get_if<SessionFailure>(&failed))
            return *failure;
    return session;
}

std::variant<std::monostate, SessionFailure> Session::LoadReplay() {
    const std::string& path = options_.replay;
    auto loaded = recording::LoadRecording(path);
    if (auto* error = std::get_if<std::string>(&loaded)) return NotReplayed(*error);
    replay_ = std::make_unique<recording::Recording>(std::get<recording::Recording>(std::move(loaded)));
    if (replay_->header.game != kVersion)
        Say(stderr, "vorka: " + path + " on tallennettu vorkan versiolla " + replay_->header.game + ", tämä on " +
                        std::string(kVersion) + ", joten toisto voi erota (" + path + " was recorded by vorka " +
                        replay_->header.game + ", this is " + std::string(kVersion) +
                        "; it may not replay the same)\n");
    auto data = recording::CheckData(*replay_);
    if (auto* error = std::get_if<std::string>(&data)) return NotReplayed(path + ": " + *error);
    auto entered = recording::ReplayFolder::Enter(*replay_, std::get<std::vector<std::filesystem::path>>(data),
                                                  options_.replayDir);
    if (auto* error = std::get_if<std::string>(&entered)) return NotReplayed(*error);
    replayFolder_ = std::move(std::get<std::unique_ptr<recording::ReplayFolder>>(entered));
    return std::monostate{};
}

std::variant<std::monostate, SessionFailure> Session::PrepareRecording(const FileLookup& files) {
    // The saves and the best score the game could read, from the folders it
    // reads them from, so that a replay starts with the same ones.
    std::vector<std::filesystem::path> playerFolders;
    if (!files.places.saveFolder.empty()) playerFolders.push_back(files.places.saveFolder);
    for (const auto& folder : files.places.alsoLoadFrom) playerFolders.push_back(folder);
    auto header = recording::GatherStart(kVersion, kDataFiles, IsPlayerFile, options_.recordData, playerFolders);
    if (auto* error = std::get_if<std::string>(&header))
        return Refused("peliä ei tallenneta", "not recording", *error);
    std::string error;
    if (!MayRecordInto(options_.record, error)) return SessionFailure{kExitRefused, error};
    recordHeader_ = std::get<recording::Header>(std::move(header));
    return std::monostate{};
}

int Session::PlayWithTranscript(Device& device, std::string& message, const std::function<void()>& lastScreen) {
    if (transcriptPath_.empty()) return Play(device, places_, message, lastScreen);
    TranscriptDevice transcript(device, transcriptPath_, TranscriptHeading(), options_.mute);
    return Play(transcript, places_, message, [&] {
        transcript.Finish();
        if (lastScreen) lastScreen();
    });
}

int Session::Run(Device& frontend, std::string& message, const std::function<void()>& lastScreen) {
    if (!options_.record.empty()) {
        // Opened only now that the frontend is there: a terminal that cannot
        // be used leaves an older recording as it was.
        const std::string& path = options_.record;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            const std::string why = std::strerror(errno);
            message = "vorka: tallennetta " + path + " ei voi kirjoittaa: " + why + " (cannot write the recording " +
                      path + ": " + why + ")";
            return kExitRefused;
        }
        int status = 0;
        bool whole = false;
        {
            RecordDevice recorder(frontend, file, recordHeader_);
            status = PlayWithTranscript(recorder, message, lastScreen);
            whole = recorder.Finish(status);
        }
        if (std::fclose(file) != 0) whole = false;
        if (!whole)
            message += std::string(message.empty() ? "" : "\n") + "vorka: tallennetta " + path +
                       " ei voitu kirjoittaa kokonaan (the recording " + path + " could not be written whole)";
        return status;
    }
    if (replay_) {
        ReplayDevice replayer(*replay_, &frontend, options_.replaySpeed.value_or(0));
        const int status = PlayWithTranscript(replayer, message, lastScreen);
        replayAgrees_ = replayer.Agrees(status);
        replayReport_ = replayer.Report();
        return status;
    }
    return PlayWithTranscript(frontend, message, lastScreen);
}

int Session::Check() {
    // No screen at all: the replayer is the device, in the replay's folder,
    // which holds the data and takes the saves.
    ReplayDevice replayer(*replay_, nullptr, 0, stdout);
    std::string message;
    const int status = PlayWithTranscript(replayer, message, {});
    replayFolder_.reset();
    if (replayer.Agrees(status)) {
        if (replay_->hasScreens)
            Say(stdout, "vorka: " + options_.replay + " replays as recorded: " + std::to_string(replayer.Waits()) +
                            " waits, " + std::to_string(replayer.Screens()) + " screens, exit status " +
                            std::to_string(status) + "\n");
        return 0;
    }
    Say(stdout, "vorka: " + options_.replay + ": " + replayer.Report() + "\n");
    return 1;
}

int Session::Close(int status, std::string& message) {
    replayFolder_.reset();
    if (replayAgrees_) return status;
    message += std::string(message.empty() ? "" : "\n") + "vorka: " + options_.replay + ": " + replayReport_;
    return status == 0 ? 1 : status;
}

}  // namespace vorka::app
