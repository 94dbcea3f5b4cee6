// The frontend of the web page: the one there is, with no option to pick it.
#include "app/frontends.hpp"

#include <memory>
#include <variant>

#include "app/options.hpp"
#include "app/session.hpp"
#include "devices/web/web_device.hpp"

namespace vorka::app {

namespace {

// The page's replay controls, as the replayer asks for them.
class PageSteering : public ReplaySteering {
public:
    explicit PageSteering(WebDevice& device) : device_(device) {}
    void At(long wait, std::int64_t clock) override { device_.ShowReplayPlace(wait, clock); }
    std::optional<double> Speed() override { return device_.ReplaySpeed(); }
    bool TakeStep() override { return device_.TakeReplayStep(); }

private:
    WebDevice& device_;
};

// A recording the player opened, played on the page: a session of its own,
// in a folder of its own (the data checked, the saves it writes kept there
// and gone with it), so the player's saves are never touched. A recording
// that is refused is refused as on the command line, with the same words.
int Replay(const Options& pageOptions, Language pageLanguage, const std::string& path, WebDevice& device,
           std::string& said) {
    // The replay speaks as the game it replays spoke; a refusal is told in
    // the page's language, as the command line's --lang tells it.
    Options options = pageOptions;
    options.replay = path;
    options.replaySpeed = 1;
    auto opened = Session::Open(options);
    if (const auto* failure = std::get_if<SessionFailure>(&opened)) {
        device.Begin(pageLanguage);  // nothing of the game it ended stays behind the refusal
        said = failure->message;
        return failure->status;
    }
    Session& session = *std::get<std::unique_ptr<Session>>(opened);
    device.Begin(session.GameLanguage());
    device.ShowReplay(session.ReplayWaits());
    PageSteering steering(device);
    int status = session.Run(device, said, {}, &steering);
    status = session.Close(status, said);
    device.ShowReplay(0);
    return status;
}

// The page plays one game after another, or a recording the player asked
// for in between; the tab is never left.
int RunWebPage(const Options& options, Session& session, std::string&) {
    WebDevice device(session.GameLanguage());
    if (!device.Failure().empty()) {
        ShowPageFailure(device.Failure());
        return kExitCannotRun;
    }
    std::string replay = device.TakeReplay();  // one the page's address names
    for (;;) {
        std::string said;
        const int status = replay.empty() ? session.Run(device, said)
                                          : Replay(options, session.GameLanguage(), replay, device, said);
        // A recording opened during a game or a replay ends it and plays at once.
        replay = device.TakeReplay();
        if (!replay.empty()) continue;
        device.AwaitNextGame(status, said);
        replay = device.TakeReplay();
    }
}

const Frontend kFrontends[] = {
    {.option = "", .help = {}, .run = RunWebPage, .missing = {}, .tell = ShowPageFailure, .end = nullptr},
};

}  // namespace

std::span<const Frontend> Frontends() { return kFrontends; }

// The page takes no command line.
int RunAsciicast(const Options&, Session&, std::string&) { return kExitRefused; }

}  // namespace vorka::app
