#include "app/session.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/game_files.hpp"
#include "base/phrase.hpp"
#include "base/stop_signals.hpp"
#include "base/visible_text.hpp"
#include "core/game.hpp"
#include "hub/start_up.hpp"
#include "screen/console.hpp"
#include "wrappers/recording/record_device.hpp"
#include "wrappers/recording/replay_device.hpp"
#include "wrappers/transcript/transcript_device.hpp"

namespace vorka::app {

namespace fs = std::filesystem;

namespace {

// "=== VORKA 1.2.0, 2026-12-23 10:40 ===": where one game's transcript begins.
std::string TranscriptHeading() {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", local);
    return "=== VORKA " + std::string(kVersion) + ", " + when + " ===";
}

// Plays the game from its start to the end it comes to (Console::End).
ProgramEnd PlayToEnd(Game& game) {
#ifdef __EMSCRIPTEN__
    std::jmp_buf end;
    if (setjmp(end) != 0) return game.console.TakeEnd();
    game.console.EndsAt(&end);
    StartUp(game);
#else
    try {
        StartUp(game);
    } catch (ProgramEnd& end) {
        return std::move(end);
    }
#endif
}

// Runs the game on the device and gives the exit status; lastScreen, when
// given, keeps the final screen readable after a normal end.
int Play(Device& device, const FilePlaces& places, Language language, std::optional<Language> told,
         std::string& message, const std::function<void()>& lastScreen) {
    Console console(device);
    console.SetPlaces(places);
    console.SetLanguage(language);
    Game game(console);
    const ProgramEnd end = PlayToEnd(game);
    message = end.message + (end.said ? Told(*end.said, told) : "");
    const bool readable = end.status == 0 || end.status == kExitStopped || end.status == kExitDamagedData;
    if (readable && lastScreen) lastScreen();  // the last words, the STOP report, the fatal error (natively: the page has none)
    return end.status;
}

// A replay that found, once under way, that no game recorded its lines.
Phrase Stopped(const std::string& path, const Phrase& reason) {
    return Fill("toisto keskeytyi: {1}, {2}; ei toisteta pidemmälle"_cl, {path, reason});
}

SessionFailure NotReplayed(std::optional<Language> told, const Phrase& reason) {
    return SessionFailure{kExitRefused, "vorka: " + Told(Phrase("tallennetta ei voi toistaa"_cl) + ": " + reason, told)};
}

// A file the program writes: the transcript or the recording, with what is
// said when it cannot be opened and when it lost bytes.
struct WrittenFile {
    Words cannotWrite;
    Words notWhole;
};
constexpr WrittenFile kTranscriptFile{"tekstilokia {1} ei voi kirjoittaa"_cl,
                                      "tekstilokia {1} ei voitu kirjoittaa kokonaan"_cl};
constexpr WrittenFile kRecordingFile{"tallennetta {1} ei voi kirjoittaa"_cl,
                                     "tallennetta {1} ei voitu kirjoittaa kokonaan"_cl};
constexpr WrittenFile kAsciicastFile{"asciicastia {1} ei voi kirjoittaa"_cl,
                                     "asciicastia {1} ei voitu kirjoittaa kokonaan"_cl};

// Why a file the program writes cannot be opened: what stands there, or the
// system's words.
std::string CannotWrite(WrittenFile what, const std::string& path, const OutputFile& file,
                        std::optional<Language> told) {
    const auto there = WhatStandsAt(path, Links::Refuse);
    if (!there) return "vorka: " + Told(Fill(what.cannotWrite, {path}), told, file.Error());
    return "vorka: " +
           Told(Fill(what.cannotWrite, {path}) + ": " + Fill("se on {1} eikä tavallinen tiedosto"_cl, {Phrase(*there)}),
                told);
}

std::string NotOverwritten(const std::string& path, std::optional<Language> told) {
    return "vorka: " + Told(Fill("{1} on jo olemassa eikä ole tallenne, joten sitä ei korvata"_cl, {path}), told);
}

// Whether two options name one file: the same file when it is there (a
// link or another spelling too), the same path when it is not yet.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code ec;
    const fs::path one = fs::weakly_canonical(FullPath(a), ec);
    const fs::path other = fs::weakly_canonical(FullPath(b), ec);
    return one == other;
}

}  // namespace

void Say(std::FILE* to, std::string_view text) {
    const std::string shown = VisibleLines(text);
    std::fwrite(shown.data(), 1, shown.size(), to);
}

Session::Session(const Options& options)
    : options_(options),
      language_(options.language.value_or(LanguageOfThisProcess())),
      told_(TellingLanguage(options.language)) {}

Session::~Session() = default;

std::variant<std::unique_ptr<Session>, SessionFailure> Session::Open(const Options& options) {
    std::unique_ptr<Session> session(new Session(options));
    // One file under two options would be written by both, or read while written.
    const std::pair<const std::string*, std::string_view> others[] = {{&options.replay, "--replay"},
                                                                      {&options.record, "--record"}};
    for (const auto& [other, name] : others)
        if (!options.transcript.empty() && !other->empty() && SameFile(options.transcript, *other))
            return SessionFailure{kExitRefused, "vorka: " +
                                                    Told(Fill("--transcript ja {1} osoittavat samaan tiedostoon"_cl, {name}),
                                                         session->told_) +
                                                    ": " + options.transcript};
    const std::pair<const std::string*, std::string_view> castOthers[] = {
        {&options.replay, "--replay"}, {&options.transcript, "--transcript"}};
    for (const auto& [other, name] : castOthers)
        if (!options.asciicast.empty() && !other->empty() && SameFile(options.asciicast, *other))
            return SessionFailure{kExitRefused, "vorka: " +
                                                    Told(Fill("--asciicast ja {1} osoittavat samaan tiedostoon"_cl, {name}),
                                                         session->told_) +
                                                    ": " + options.asciicast};

    bool transcriptMade = false;
    if (!options.transcript.empty()) {
        // Appended to in place: a file under two names would change under both.
        struct stat there {};
        if (::lstat(options.transcript.c_str(), &there) == 0 && S_ISREG(there.st_mode) && there.st_nlink > 1)
            return SessionFailure{
                kExitRefused,
                "vorka: " + Told(Fill("{1} on myös toisen nimen takana (kova linkki), joten siihen ei kirjoiteta"_cl,
                                      {options.transcript}),
                                 session->told_)};
        transcriptMade = ProbeRegular(options.transcript, Links::Refuse) == OpenFailure::Missing;
        session->transcript_ = std::make_unique<OutputFile>(options.transcript, OutputFile::Mode::Append);
        if (!session->transcript_->IsOpen())
            return SessionFailure{kExitRefused,
                                  CannotWrite(kTranscriptFile, options.transcript, *session->transcript_, session->told_)};
    }
    const auto refuse = [&](SessionFailure failure) {
        // The transcript this run made, empty, goes with it.
        session->transcript_.reset();
        if (transcriptMade) ::unlink(options.transcript.c_str());
        return failure;
    };
    if (!options.asciicast.empty()) {
        // Written beside FILE and renamed over it when whole: a cast that
        // could not be written leaves nothing, an older one stays as it was.
        session->cast_ = std::make_unique<OutputFile>(options.asciicast, OutputFile::Mode::Replace);
        if (!session->cast_->IsOpen()) {
            const SessionFailure failure{
                kExitRefused, session->cast_->Busy()
                                  ? "vorka: " + Told(Fill("{1} on jo toisen vorkan kirjoitettavana, joten siihen "
                                                          "ei kirjoiteta"_cl,
                                                          {options.asciicast}),
                                                     session->told_)
                                  : CannotWrite(kAsciicastFile, options.asciicast, *session->cast_, session->told_)};
            session->cast_.reset();
            return refuse(failure);
        }
    }
    if (!options.replay.empty()) {
        if (auto failed = session->LoadReplay(); auto* failure = std::get_if<SessionFailure>(&failed))
            return refuse(*failure);
        return session;  // the replay's folder holds its data and takes its saves
    }

    // The data before the first question: a missing file is told at once,
    // with every place looked in, before the terminal is taken over.
    const FileLookup files = LocateGameFiles(FileSearchOfThisProcess(), session->language_);
    if (!files.found) return refuse(SessionFailure{kExitNoData, files.Report(session->told_)});
    session->places_ = files.places;
    if (!options.record.empty())
        if (auto failed = session->PrepareRecording(files); auto* failure = std::get_if<SessionFailure>(&failed))
            return refuse(*failure);
    return session;
}

std::variant<std::monostate, SessionFailure> Session::LoadReplay() {
    const std::string& path = options_.replay;
    auto opened = recording::RecordingFile::Open(path);
    if (auto* error = std::get_if<Phrase>(&opened)) return NotReplayed(told_, *error);
    replay_ = std::move(std::get<std::unique_ptr<recording::RecordingFile>>(opened));
    const recording::Header& header = replay_->Start();
    language_ = header.language;  // a replay speaks as the game it replays spoke
    if (header.game != kVersion)
        Say(stderr, "vorka: " +
                        Told(Fill("{1} on tallennettu VORKAn versiolla {2}, tämä on {3}, joten toisto voi poiketa tallenteesta"_cl,
                                  {path, header.game, kVersion}),
                             told_) +
                        "\n");
    auto data = recording::CheckData(header);
    if (auto* error = std::get_if<Phrase>(&data)) return NotReplayed(told_, path + ": " + *error);
    // From here a stop by a signal is heeded, so that the folder goes too.
    stopSignals_ = std::make_unique<StopSignals>();
    auto entered = recording::ReplayFolder::Enter(*replay_, std::get<std::vector<fs::path>>(data), options_.replayDir);
    if (auto* error = std::get_if<Phrase>(&entered)) return NotReplayed(told_, *error);
    replayFolder_ = std::move(std::get<std::unique_ptr<recording::ReplayFolder>>(entered));
    places_ = replayFolder_->Places();
    return std::monostate{};
}

std::variant<std::monostate, SessionFailure> Session::PrepareRecording(const FileLookup& files) {
    const std::string& path = options_.record;
    // Only an older recording is replaced, never through a link.
    if (ProbeRegular(path, Links::Refuse) != OpenFailure::Missing) {
        if (const auto there = WhatStandsAt(path, Links::Refuse))
            return SessionFailure{
                kExitRefused,
                "vorka: " + Told(Fill("{1} on {2} eikä tavallinen tiedosto, joten se ei kelpaa tallenteeksi"_cl,
                                      {path, Phrase(*there)}),
                                 told_)};
        InputFile old(path, Links::Refuse, recording::kMagic.size());
        std::string start(recording::kMagic.size(), '\0');
        start.resize(old.Read(std::span(reinterpret_cast<std::uint8_t*>(start.data()), start.size())));
        // An empty file holds nothing to lose: what a recording that was
        // killed before its first line leaves.
        if (old.IsOpen() && start != recording::kMagic && !(start.empty() && old.Size() == 0))
            return SessionFailure{kExitRefused, NotOverwritten(path, told_)};
    }
    // The saves and the best score the game could read, from the folders it
    // reads them from, so that a replay starts with the same ones.
    std::vector<fs::path> playerFolders;
    if (!files.places.saveFolder.empty()) playerFolders.push_back(files.places.saveFolder);
    for (const auto& folder : files.places.alsoLoadFrom) playerFolders.push_back(folder);
    std::vector<Phrase> leftOut;
    auto header =
        recording::GatherStart(kVersion, kDataFiles, IsPlayerFile, options_.recordData, playerFolders, &leftOut,
                               language_);
    if (auto* error = std::get_if<Phrase>(&header))
        return SessionFailure{kExitRefused,
                              "vorka: " + Told(Phrase("peliä ei tallenneta"_cl) + ": " + path + ": " + *error, told_)};
    for (const Phrase& line : leftOut)
        Say(stderr, "vorka: " + Told(Phrase("tallenteesta jää pois"_cl) + ": " + line, told_) + "\n");
    recordHeader_ = std::get<recording::Header>(std::move(header));
    return std::monostate{};
}

int Session::PlayWithTranscript(Device& device, std::string& message, const std::function<void()>& lastScreen) {
    if (!transcript_) return Play(device, places_, language_, told_, message, lastScreen);
    TranscriptDevice transcript(device, *transcript_, TranscriptHeading(), options_.mute, language_);
    return Play(transcript, places_, language_, told_, message, [&] {
        transcript.Finish();
        if (lastScreen) lastScreen();
    });
}

int Session::Run(Device& frontend, std::string& message, const std::function<void()>& lastScreen,
                 ReplaySteering* steering) {
    if (!options_.record.empty()) {
        // Opened only now that the frontend is there: a terminal that cannot
        // be used leaves an older recording as it was. Written beside it and
        // renamed over it at the end, so that the old one (or a file under
        // another name of it) changes only for a whole recording; the name
        // is locked meanwhile against a second game recording into it.
        const std::string& path = options_.record;
        record_ = std::make_unique<OutputFile>(path, OutputFile::Mode::Replace);
        if (!record_->IsOpen()) {
            message = record_->Busy()
                          ? "vorka: " +
                                Told(Fill("{1} on jo toisen pelin tallennettavana, joten tätä peliä ei tallenneta"_cl,
                                          {path}),
                                     told_)
                          : CannotWrite(kRecordingFile, path, *record_, told_);
            record_.reset();
            return kExitRefused;
        }
        const std::string start = record_->Start(recording::kMagic.size());
        if (!start.empty() && start != recording::kMagic) {
            message = NotOverwritten(path, told_);
            record_.reset();
            return kExitRefused;
        }
        RecordDevice recorder(frontend, *record_, recordHeader_);
        const int status = PlayWithTranscript(recorder, message, lastScreen);
        recorder.Finish(status);
        return status;
    }
    if (replay_) {
        // An asciicast keeps the recorded pace, on its own clock.
        const double speed = options_.replaySpeed.value_or(options_.asciicast.empty() ? 0 : 1);
        ReplayDevice replayer(replay_->Replay(), replay_->Waits(), &frontend, speed);
        replayer.Steer(steering);
        const int status = PlayWithTranscript(replayer, message, lastScreen);
        replayAgrees_ = replayer.Agrees(status);
        replayRefusal_ = replayer.Refusal();
        replayReport_ = replayer.Report();
        return status;
    }
    return PlayWithTranscript(frontend, message, lastScreen);
}

long Session::ReplayWaits() const { return replay_ ? replay_->TotalWaits() : 0; }

int Session::Check() {
    // No screen at all: the replayer is the device, in the replay's folder,
    // which holds the data and takes the saves.
    ReplayDevice replayer(replay_->Replay(), replay_->Waits(), nullptr, 0, stdout);
    std::string message;
    const int played = PlayWithTranscript(replayer, message, {});
    replayFolder_.reset();
    if (replayer.StopSignal() != 0) EndAsStopSignalAsked();
    message.clear();  // the game's own last words are not the check's
    int status = 0;
    if (const auto& refusal = replayer.Refusal()) {
        Say(stderr, "vorka: " + Told(Stopped(options_.replay, *refusal), told_) + "\n");
        status = kExitRefused;
    } else if (replayer.Agrees(played)) {
        if (replay_->Replay().hasScreens)
            Say(stdout, "vorka: " +
                            Told(Fill("{1} toistuu kuten tallennettiin: {2} odotusta, {3} ruutua, paluuarvo {4}"_cl,
                                      {options_.replay, std::to_string(replayer.Waits()),
                                       std::to_string(replayer.Screens()), std::to_string(played)}),
                                 told_) +
                            "\n");
    } else {
        Say(stdout, "vorka: " + options_.replay + ": " + ToldInTurn(replayer.Report(), told_, "\n") + "\n");
        status = 1;
    }
    // The verdict is the point of a check: one that could not be written is told.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const std::string why = std::strerror(errno);
        message = "vorka: " + Told("tarkistuksen tulosta ei voitu kirjoittaa"_cl, told_, why);
        status = kExitNotWritten;
    }
    status = Written(status, message);
    if (!message.empty()) Say(stderr, message + "\n");
    return status;
}

// A transcript or a recording that lost bytes is told, and the end is not
// a clean one.
int Session::Written(int status, std::string& message) {
    const auto tell = [&](std::unique_ptr<OutputFile>& file, WrittenFile what, const std::string& path) {
        if (!file) return;
        const bool whole = file->Close();
        if (!whole) {
            message += std::string(message.empty() ? "" : "\n") + "vorka: " +
                       Told(Fill(what.notWhole, {path}), told_, file->Error());
            if (status == 0 || status == 1) status = kExitNotWritten;
        }
        file.reset();
    };
    tell(record_, kRecordingFile, options_.record);
    tell(cast_, kAsciicastFile, options_.asciicast);
    tell(transcript_, kTranscriptFile, options_.transcript);
    return status;
}

int Session::Close(int status, std::string& message) {
    replayFolder_.reset();
    if (replayRefusal_) {
        message += std::string(message.empty() ? "" : "\n") + "vorka: " +
                   Told(Stopped(options_.replay, *replayRefusal_), told_);
        status = kExitRefused;
    } else if (!replayAgrees_) {
        message += std::string(message.empty() ? "" : "\n") + "vorka: " + options_.replay + ": " +
                   ToldInTurn(replayReport_, told_, "\n");
        if (status == 0) status = 1;
    }
    return Written(status, message);
}

void Session::EndAsStopSignalAsked() { StopSignals::EndAsCaught(); }

}  // namespace vorka::app
