#include "base/stop_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <iterator>

namespace vorka {

namespace {

// Sent from outside, each ending the program by default: a key (Ctrl-C,
// Ctrl-\), a closed terminal, kill, a reader that went away (SIGPIPE), a
// timer or a limit.
constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                            SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
                            SIGPOLL,
#endif
#ifdef SIGPWR
                            SIGPWR,
#endif
};
constexpr int kCount = static_cast<int>(std::size(kSignals));
volatile sig_atomic_t gCaught = 0;
struct sigaction gBefore[kCount]{};
bool gNoted[kCount]{};
int gDepth = 0;
// A signal noted makes this pipe readable, so that a wait that began just
// before it (too late to be interrupted) ends too.
int gWakeRead = -1;
int gWakeWrite = -1;

void Note(int sig) {
    if (gCaught == 0) gCaught = sig;
    if (gWakeWrite >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(gWakeWrite, &byte, 1);
        errno = savedErrno;
    }
}

}  // namespace

StopSignals::StopSignals() {
    if (gDepth++ > 0) return;
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
        gWakeRead = wake[0];
        gWakeWrite = wake[1];
    }
    struct sigaction noted {};
    sigemptyset(&noted.sa_mask);
    noted.sa_handler = Note;
    for (int i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], nullptr, &gBefore[i]);
        // A signal the shell ignores (nohup, a background job) stays ignored.
        gNoted[i] = gBefore[i].sa_handler != SIG_IGN;
        // The second one ends the program; but every write to a reader that
        // has gone brings another SIGPIPE, and those are no one's insisting.
        noted.sa_flags = kSignals[i] == SIGPIPE ? 0 : SA_RESETHAND;
        if (gNoted[i]) sigaction(kSignals[i], &noted, nullptr);
    }
}

StopSignals::~StopSignals() {
    if (--gDepth > 0) return;
    for (int i = 0; i < kCount; ++i) {
        if (gNoted[i]) sigaction(kSignals[i], &gBefore[i], nullptr);
        gNoted[i] = false;
    }
    if (gWakeRead >= 0) {
        ::close(gWakeRead);
        ::close(gWakeWrite);
    }
    gWakeRead = gWakeWrite = -1;
}

int StopSignals::WakeFd() { return gWakeRead; }

int StopSignals::Caught() { return gCaught; }

bool StopSignals::Noting(int sig) {
    for (int i = 0; i < kCount; ++i)
        if (kSignals[i] == sig) return gDepth > 0 && gNoted[i];
    return false;
}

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
