// While one of these lives, standard error goes nowhere.
//
// The libraries under SDL (ALSA without a sound card, Wayland without
// XDG_RUNTIME_DIR, X11 without a server) print their complaints on standard
// error, which is the player's terminal: in the middle of a curses screen,
// or as stray lines before the game's own clear message. Whatever they had
// to say, the game says itself.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vorka {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace vorka
