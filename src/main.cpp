// VORKA: picks the device, builds the game, runs it, and turns the end of the
// program into an exit status once the terminal is restored.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/start_up.hpp"
#include "platform/curses_device.hpp"
#include "screen/console.hpp"

#ifndef VORKA_VERSION
#define VORKA_VERSION "1.2"
#endif

namespace {

constexpr const char* kUsage =
    "Käyttö: vorka [--mute]\n"
    "Usage:  vorka [--mute]\n"
    "\n"
    "VORKA, tekstiseikkailu 80x25-merkin päätteelle. A Finnish text adventure\n"
    "for an 80x25 colour terminal (use a UTF-8 locale).\n"
    "\n"
    "  --mute      no sound (no terminal bell)\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "Files: the game reads its data (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB) from the\n"
    "current folder, or when they are not there from share/games/vorka next to\n"
    "the installed binary. Saved games (<Name>.VSF) and the door game's best\n"
    "score (TOPONE.DAT) are written in the current folder.\n";

}  // namespace

int main(int argc, char** argv) {
    bool mute = false;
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
        std::fprintf(stderr, "vorka: tuntematon valitsin / unknown option: %s\n\n%s", argv[i], kUsage);
        return 2;
    }

    int status = 0;
    std::string message;
    try {
        vorka::CursesDevice device(vorka::CursesOptions{mute});
        vorka::Console console(device);
        vorka::Game game(console);
        try {
            vorka::StartUp(game);
        } catch (const vorka::ProgramEnd& end) {
            status = end.status;
            message = end.message;
            if (status == 0 || status == 1) device.LeaveLastScreen();  // the last words, or the STOP report
        }
    } catch (const std::exception& e) {  // the device restored the terminal on its way out
        status = 70;
        message = std::string("vorka: ") + e.what();
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
