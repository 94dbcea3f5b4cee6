// The frontends: one row each, the option that picks it, its lines in --help
// and the function that opens its device and plays the session on it. The
// first row is the default and has no option. A row the build left out (the
// window without SDL2) stays in the table, so that its option is known, and
// says why it cannot be had.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/messages.hpp"
#include "screen/device.hpp"

namespace vorka::app {

struct Options;
class Session;

struct Frontend {
    std::string_view option;  // "--window"; "" for the default
    // Its description in --help in every language, without the option;
    // lines after the first are indented by HelpText.
    Words help{};
    // Opens the device and runs the session on it; the exit status, and in
    // message what to say on the way out. Null in a row the build left out.
    int (*run)(const Options& options, Session& session, std::string& message) = nullptr;
    // Why the build left it out; empty when it is in.
    Words missing{};
    // How the player hears of a failure before the game starts (the data not
    // found); null: on the standard error.
    void (*tell)(const std::string& failure) = nullptr;
    // The very last thing, once everything is said: the terminal ends the
    // program as the signal that asked it to quit. May be null.
    void (*end)(int status) = nullptr;

    bool Built() const { return missing.text[0].empty(); }

    // Runs the session on it: a call through its pointer that may wait (see
    // MayWait in screen/device.hpp).
    int Run(const Options& options, Session& session, std::string& message) const {
        return CallWaiting(run, options, session, message);
    }
};

// This build's table.
std::span<const Frontend> Frontends();

// --asciicast FILE: the replay played on no screen, written into FILE as
// the terminal would have shown it; the exit status, as a frontend's run.
int RunAsciicast(const Options& options, Session& session, std::string& message);

}  // namespace vorka::app
