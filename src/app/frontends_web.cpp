// The frontend of the web page: the one there is, with no option to pick it.
#include "app/frontends.hpp"

#include <exception>

#include "app/options.hpp"
#include "app/session.hpp"
#include "devices/web/web_device.hpp"

namespace vorka::app {

namespace {

// The page plays one game after another; the tab is never left.
int RunWebPage(const Options&, Session& session, std::string&) {
    try {
        WebDevice device(session.GameLanguage());
        for (;;) {
            std::string said;
            const int status = session.Run(device, said);
            device.AwaitNextGame(status, said);
        }
    } catch (const std::exception& e) {
        ShowPageFailure(e.what());
    }
    return kExitCannotRun;
}

const Frontend kFrontends[] = {
    {.option = "", .help = {}, .run = RunWebPage, .missing = {}, .tell = ShowPageFailure, .end = nullptr},
};

}  // namespace

std::span<const Frontend> Frontends() { return kFrontends; }

}  // namespace vorka::app
