// VORKA: picks the device, builds the game, runs it, and turns the end of the
// program into an exit status once the terminal is restored.
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/start_up.hpp"
#include "platform/curses_device.hpp"
#include "screen/console.hpp"
#ifdef VORKA_HAVE_SDL
#include "platform/audible_device.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_device.hpp"
#endif

#ifndef VORKA_VERSION
#define VORKA_VERSION "1.2"
#endif

namespace {

constexpr const char* kUsage =
    "Käyttö: vorka [--window] [--mute]\n"
    "Usage:  vorka [--window] [--mute]\n"
    "\n"
    "VORKA, tekstiseikkailu 80x25-merkin päätteelle. A Finnish text adventure\n"
    "for an 80x25 colour terminal (use a UTF-8 locale).\n"
    "\n"
    "  --window    play in a window of its own: the VGA font and colours\n"
    "              (needs a build with SDL2 and Debian's fonts-pc)\n"
    "  --mute      no sound (no speaker tones, no terminal bell)\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "Files: the game reads its data (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB) from the\n"
    "current folder, or when they are not there from share/games/vorka next to\n"
    "the installed binary. Saved games (<Name>.VSF) and the door game's best\n"
    "score (TOPONE.DAT) are written in the current folder.\n";

// Runs the game on the device and gives the exit status; lastScreen, when
// given, keeps the final screen readable after a normal end.
int Play(vorka::Device& device, std::string& message, const std::function<void()>& lastScreen = {}) {
    vorka::Console console(device);
    vorka::Game game(console);
    try {
        vorka::StartUp(game);
    } catch (const vorka::ProgramEnd& end) {
        message = end.message;
        if ((end.status == 0 || end.status == 1) && lastScreen) lastScreen();  // the last words, or the STOP report
        return end.status;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool mute = false;
    bool window = false;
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
            mute = true;
            continue;
        }
        if (arg == "--window") {
#ifdef VORKA_HAVE_SDL
            window = true;
            continue;
#else
            std::fputs("vorka: this vorka was built without SDL2, so it has no window\n", stderr);
            return 2;
#endif
        }
        std::fprintf(stderr, "vorka: tuntematon valitsin / unknown option: %s\n\n%s", argv[i], kUsage);
        return 2;
    }

    int status = 0;
    std::string message;
    try {
#ifdef VORKA_HAVE_SDL
        // The sound card first, before curses owns the terminal.
        const std::unique_ptr<vorka::SdlAudio> audio = mute ? nullptr : vorka::SdlAudio::Open();
        if (window) {
            vorka::SdlDevice screen;
            vorka::AudibleDevice device(screen, audio.get());
            status = Play(device, message);
        } else {
            vorka::CursesDevice terminal(vorka::CursesOptions{mute});
            vorka::AudibleDevice device(terminal, audio.get());
            status = Play(device, message, [&] { terminal.LeaveLastScreen(); });
        }
#else
        (void)window;
        vorka::CursesDevice terminal(vorka::CursesOptions{mute});
        status = Play(terminal, message, [&] { terminal.LeaveLastScreen(); });
#endif
    } catch (const std::exception& e) {  // the device restored the terminal (or closed the window) on its way out
        status = 70;
        message = std::string("vorka: ") + e.what();
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
