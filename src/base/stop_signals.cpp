#include "base/stop_signals.hpp"

#include <signal.h>
#include <unistd.h>

namespace vorka {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t gCaught = 0;
struct sigaction gBefore[3]{};

void Note(int sig) {
    if (gCaught == 0) gCaught = sig;
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction noted {};
    sigemptyset(&noted.sa_mask);
    noted.sa_handler = Note;
    noted.sa_flags = SA_RESETHAND;  // the second one ends the program
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], nullptr, &gBefore[i]);
        // A signal the shell ignores (nohup, a background job) stays ignored.
        if (gBefore[i].sa_handler == SIG_IGN) continue;
        sigaction(kSignals[i], &noted, nullptr);
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &gBefore[i], nullptr);
}

int StopSignals::Caught() { return gCaught; }

void StopSignals::EndAsCaught() {
    if (gCaught != 0) EndBySignal(gCaught);
}

void EndBySignal(int sig) {
    struct sigaction byDefault {};
    sigemptyset(&byDefault.sa_mask);
    byDefault.sa_handler = SIG_DFL;
    sigaction(sig, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    // Inside its own handler the signal is blocked; let it through at once.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace vorka
