// The frontends of a build for this machine: the terminal (the default), the
// window when the build has SDL2, plain lines. Sound comes with SDL2 too: the
// speaker wraps the terminal's device as well as the window's.
#include "app/frontends.hpp"

#include <functional>
#include <memory>

#include "app/options.hpp"
#include "app/session.hpp"
#include "devices/terminal/asciicast_device.hpp"
#include "base/stop_signals.hpp"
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

// What SDL2 brings when the build has it: the window, and the sound card
// the speaker plays through, under the terminal as well. Without it the
// window's row says why it cannot be had, and the tones take their time in
// silence (the console waits them out either way).
#ifdef VORKA_HAVE_SDL
using SoundCard = SdlAudio;
std::unique_ptr<SoundCard> OpenSoundCard() { return SdlAudio::Open(); }
int PlayAloud(SoundCard* card, Device& device, const std::function<int(Device&)>& play) {
    AudibleDevice audible(device, card);
    return play(audible);
}
int RunWindow(const Options& options, Session& session, std::string& message);
constexpr Words kNoWindow{};
#else
struct SoundCard {};
std::unique_ptr<SoundCard> OpenSoundCard() { return nullptr; }
int PlayAloud(SoundCard*, Device& device, const std::function<int(Device&)>& play) { return play(device); }
constexpr int (*RunWindow)(const Options&, Session&, std::string&) = nullptr;
constexpr Words kNoWindow = "tämä vorka on käännetty ilman SDL2:ta, joten siinä ei ole ikkunaa"_cl;
#endif

// The sound card, opened before the device (before curses owns the
// terminal), and the game played through it.
class Speaker {
public:
    explicit Speaker(bool mute) : card_(mute ? nullptr : OpenSoundCard()) {}
    int Run(Device& device, Session& session, std::string& message, const std::function<void()>& lastScreen = {}) {
        return PlayAloud(card_.get(), device, [&](Device& heard) { return session.Run(heard, message, lastScreen); });
    }

private:
    std::unique_ptr<SoundCard> card_;
};

#ifdef VORKA_HAVE_SDL
int RunWindow(const Options& options, Session& session, std::string& message) {
    Speaker speaker(options.mute);
    SdlDevice screen;
    return speaker.Run(screen, session, message);
}
#endif

int RunTerminal(const Options& options, Session& session, std::string& message) {
    Speaker speaker(options.mute);
    CursesDevice terminal(CursesOptions{options.mute});
    return speaker.Run(terminal, session, message, [&] { terminal.LeaveLastScreen(); });
}

int RunPlain(const Options& options, Session& session, std::string& message) {
    // A signal from outside quits the game at its next wait, so that a
    // recording gets its end line; main then ends the program by it.
    StopSignals stop;
    PlainDevice lines(PlainOptions{.mute = options.mute, .language = session.GameLanguage()});
    return session.Run(lines, message, [&] { lines.Finish(); });
}

// A signal that asked the game to quit ends the program as that signal, now
// that the terminal is back, so that whoever started it knows.
void EndAsTheSignalAsked(int status) { tty::EndAsQuitSignalAsked(status); }

// The table: the default first, then a row per option, each with its lines
// in --help and, when the build left it out, why.
const Frontend kFrontends[] = {
    {.option = "", .help = {}, .run = RunTerminal, .missing = {}, .tell = nullptr, .end = EndAsTheSignalAsked},
    {.option = "--window",
     .help =
         "pelaa omassa ikkunassa VGA-fontilla ja -väreillä (tarvitsee\n"
         "SDL2:lla käännetyn pelin ja Debianin fonts-pc:n)"_cl,
     .run = RunWindow,
     .missing = kNoWindow,
     .tell = nullptr,
     .end = nullptr},
    {.option = "--plain",
     .help =
         "pelaa tavallisina tekstiriveinä ruudunlukijalla, pistenäytöllä\n"
         "tai putken läpi: ruudun uusi teksti kirjoitetaan joka kehotteella\n"
         "ja yksi rivi vastaa siihen (tyhjä rivi on Enter; <ylös> <alas>\n"
         "<vasen> <oikea> <esc> tarkoittavat samannimisiä näppäimiä); kuvat\n"
         "ovat [kuva], piippaus [piippaus]; syötteen loppu lopettaa pelin\n"
         "tallentamatta"_cl,
     .run = RunPlain,
     .missing = {},
     .tell = nullptr,
     .end = nullptr},
};

}  // namespace

std::span<const Frontend> Frontends() { return kFrontends; }

int RunAsciicast(const Options&, Session& session, std::string& message) {
    AsciicastDevice cast(*session.AsciicastFile());
    const int status = session.Run(cast, message);
    cast.Finish();
    return status;  // the file is closed, and told of, with the session
}

}  // namespace vorka::app
