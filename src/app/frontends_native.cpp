// The frontends of a build for this machine: the terminal (the default), the
// window when the build has SDL2, plain lines. Sound comes with SDL2 too: the
// speaker wraps the terminal's device as well as the window's.
#include "app/frontends.hpp"

#include <functional>
#include <memory>

#include "app/options.hpp"
#include "app/session.hpp"
#include "devices/lines/plain_device.hpp"
#include "devices/terminal/curses_device.hpp"
#include "devices/terminal/terminal_guard.hpp"
#ifdef VORKA_HAVE_SDL
#include "devices/sound/audible_device.hpp"
#include "devices/sound/sdl_audio.hpp"
#include "devices/window/sdl_device.hpp"
#endif

namespace vorka::app {

namespace {

constexpr Words kWindowHelp =
    "pelaa omassa ikkunassa VGA-fontilla ja -väreillä (tarvitsee\n"
    "SDL2:lla käännetyn pelin ja Debianin fonts-pc:n)"_cl;

#ifdef VORKA_HAVE_SDL
// The sound card, opened before the device (before curses owns the
// terminal), and the game played through it.
class Speaker {
public:
    explicit Speaker(bool mute) : audio_(mute ? nullptr : SdlAudio::Open()) {}
    int Run(Device& device, Session& session, std::string& message, const std::function<void()>& lastScreen = {}) {
        AudibleDevice audible(device, audio_.get());
        return session.Run(audible, message, lastScreen);
    }

private:
    std::unique_ptr<SdlAudio> audio_;
};

int RunWindow(const Options& options, Session& session, std::string& message) {
    Speaker speaker(options.mute);
    SdlDevice screen;
    return speaker.Run(screen, session, message);
}

constexpr Frontend kWindow{
    .option = "--window", .help = kWindowHelp, .run = RunWindow, .missing = {}, .tell = nullptr, .end = nullptr};
#else
// No sound in this build: the tones still take their time in the console.
class Speaker {
public:
    explicit Speaker(bool) {}
    int Run(Device& device, Session& session, std::string& message, const std::function<void()>& lastScreen = {}) {
        return session.Run(device, message, lastScreen);
    }
};

constexpr Frontend kWindow{.option = "--window",
                           .help = kWindowHelp,
                           .run = nullptr,
                           .missing = "tämä vorka on käännetty ilman SDL2:ta, joten siinä ei ole ikkunaa"_cl,
                           .tell = nullptr,
                           .end = nullptr};
#endif

int RunTerminal(const Options& options, Session& session, std::string& message) {
    Speaker speaker(options.mute);
    CursesDevice terminal(CursesOptions{options.mute});
    return speaker.Run(terminal, session, message, [&] { terminal.LeaveLastScreen(); });
}

int RunPlain(const Options& options, Session& session, std::string& message) {
    PlainDevice lines(PlainOptions{.mute = options.mute, .language = session.GameLanguage()});
    return session.Run(lines, message, [&] { lines.Finish(); });
}

// A signal that asked the game to quit ends the program as that signal, now
// that the terminal is back, so that whoever started it knows.
void EndAsTheSignalAsked(int status) { tty::EndAsQuitSignalAsked(status); }

constexpr Frontend kPlain{
    .option = "--plain",
    .help =
        "pelaa tavallisina tekstiriveinä ruudunlukijalla, pistenäytöllä\n"
        "tai putken läpi: ruudun uusi teksti kirjoitetaan joka kehotteella\n"
        "ja yksi rivi vastaa siihen (tyhjä rivi on Enter; <ylös> <alas>\n"
        "<vasen> <oikea> <esc> ovat ne näppäimet); kuvat ovat [kuva],\n"
        "piippaus [piippaus]; syötteen loppu lopettaa pelin tallentamatta"_cl,
    .run = RunPlain,
    .missing = {},
    .tell = nullptr,
    .end = nullptr};

const Frontend kFrontends[] = {
    {.option = "", .help = {}, .run = RunTerminal, .missing = {}, .tell = nullptr, .end = EndAsTheSignalAsked},
    kWindow,
    kPlain,
};

}  // namespace

std::span<const Frontend> Frontends() { return kFrontends; }

}  // namespace vorka::app
