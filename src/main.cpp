// VORKA: reads the options, opens the session around the game, plays it on
// the chosen frontend, and turns the end of the program into an exit status
// once the terminal is restored.
#include <cstdio>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/frontends.hpp"
#include "app/options.hpp"
#include "app/session.hpp"

int main(int argc, char** argv) {
    using namespace vorka::app;
    const std::span<const Frontend> frontends = Frontends();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = ParseOptions(args, frontends);
    if (const auto* refusal = std::get_if<Refusal>(&parsed)) {
        Say(stderr, RefusalText(*refusal) + "\n");
        return kExitRefused;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.ask != Options::Ask::Play) {
        const std::string text =
            options.ask == Options::Ask::Help ? HelpText(frontends, TellingLanguage(options.language))
                                              : "vorka " + std::string(kVersion) + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    const Frontend& frontend = frontends[options.frontend];
    auto opened = Session::Open(options);
    if (const auto* failure = std::get_if<SessionFailure>(&opened)) {
        if (frontend.tell)
            frontend.tell(failure->message);
        else
            Say(stderr, failure->message + "\n");
        return failure->status;
    }
    Session& session = *std::get<std::unique_ptr<Session>>(opened);
    if (options.check) {
        // A signal that comes once the replay is over still ends the program
        // by that signal, as it would a game.
        const int checked = session.Check();
        Session::EndAsStopSignalAsked();
        return checked;
    }

    int status = 0;
    std::string message;
    try {
        status = options.asciicast.empty() ? frontend.Run(options, session, message)
                                           : RunAsciicast(options, session, message);
    } catch (const vorka::PhraseError& e) {  // a terminal or window the game cannot use, in the player's words
        status = kExitCannotRun;
        message = "vorka: " + vorka::Told(e.Said(), TellingLanguage(options.language));
    } catch (const std::exception& e) {  // the device restored the terminal (or closed the window) on its way out
        status = kExitCannotRun;
        message = std::string("vorka: ") + e.what();
    }
    status = session.Close(status, message);
    if (!message.empty()) Say(stderr, message + "\n");
    if (frontend.end) frontend.end(status);
    Session::EndAsStopSignalAsked();
    return status;
}
