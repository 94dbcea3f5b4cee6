#include "devices/terminal/terminal_guard.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "base/stop_signals.hpp"

namespace vorka::tty {

// What the signal handlers share with the device: only flags, descriptors
// and a prepared byte string, so that a handler needs nothing but write(2),
// tcsetattr(3), sigaction(2) and raise(3).
namespace {

volatile std::sig_atomic_t gLive = 0;        // a device holds the terminal
volatile std::sig_atomic_t gQuitSignal = 0;  // SIGTERM, SIGHUP or SIGINT arrived
volatile std::sig_atomic_t gResized = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
int gTtyFd = -1;
termios gShellMode{};
bool gHaveShellMode = false;
char gLeaveBytes[1024];
std::size_t gLeaveLength = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Every other signal whose default action ends the process (with or
// without a core), in the order of signal(7).
constexpr int kFatalSignals[] = {
    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
    SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The faults the processor reports for an instruction: when one of these is
// the program's own (not sent by someone), returning from the handler runs
// the instruction again, which faults again under the handler that was
// there before us (the default core dump, or a sanitizer's report).
bool IsInstructionFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

// Besides these, the resize is chained and a stop is left to the library;
// both are put back with the rest.
constexpr int kOtherSavedSignals[] = {SIGWINCH, SIGTSTP};

std::vector<int> gGuarded;            // quit signals, then the fatal ones; made before any handler runs
struct sigaction gOriginal[NSIG]{};   // as the shell left them, by signal number
bool gSaved[NSIG]{};
struct sigaction gCursesWinch {};  // the library's own resize handler, chained

bool LeftIgnored(int sig) { return sig > 0 && sig < NSIG && gSaved[sig] && gOriginal[sig].sa_handler == SIG_IGN &&
                                   !(gOriginal[sig].sa_flags & SA_SIGINFO); }

void Wake() {
    if (gWakeWrite < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(gWakeWrite, &byte, 1);
}

void OnQuitSignal(int sig) {
    const int savedErrno = errno;
    if (gQuitSignal != 0) {
        // Asked twice: the game is not reaching a wait, so leave without it.
        RestoreTerminalFromAnywhere();
        EndBySignal(sig);
    }
    gQuitSignal = sig;
    Wake();
    errno = savedErrno;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    RestoreTerminalFromAnywhere();
    if (IsInstructionFault(sig) && info != nullptr && info->si_code > 0) {
        sigaction(sig, &gOriginal[sig], nullptr);
        return;
    }
    EndBySignal(sig);
}

void OnResize(int sig) {
    const int savedErrno = errno;
    if (!(gCursesWinch.sa_flags & SA_SIGINFO) && gCursesWinch.sa_handler != SIG_DFL &&
        gCursesWinch.sa_handler != SIG_IGN && gCursesWinch.sa_handler != nullptr)
        gCursesWinch.sa_handler(sig);
    gResized = 1;
    Wake();
    errno = savedErrno;
}

void Save(int sig) {
    if (sig <= 0 || sig >= NSIG) return;
    gSaved[sig] = sigaction(sig, nullptr, &gOriginal[sig]) == 0;
}

}  // namespace

bool TerminalHeld() { return gLive != 0; }

std::span<const int> GuardedSignals() {
    if (gGuarded.empty()) {
        gGuarded.assign(std::begin(kQuitSignals), std::end(kQuitSignals));
        gGuarded.insert(gGuarded.end(), std::begin(kFatalSignals), std::end(kFatalSignals));
        // The real-time signals end a process too; the C library keeps the
        // first few for itself and SIGRTMIN starts after them.
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) gGuarded.push_back(sig);
    }
    return gGuarded;
}

void PrepareGuard(int ttyFd) {
    gTtyFd = ttyFd;
    gHaveShellMode = tcgetattr(gTtyFd, &gShellMode) == 0;
    gLeaveLength = 0;
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("herätysputkea ei voi avata (pipe2 failed)");
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
    for (int sig : GuardedSignals()) Save(sig);
    for (int sig : kOtherSavedSignals) Save(sig);
}

void AddLeaveBytes(const char* text) {
    // Without the padding marks ($<5> and the like): a modern terminal needs
    // no delay, and a signal handler cannot wait for one.
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        if (gLeaveLength < sizeof gLeaveBytes) gLeaveBytes[gLeaveLength++] = *p;
    }
}

void ArmGuard() {
    sigaction(SIGWINCH, nullptr, &gCursesWinch);
    struct sigaction quit {};
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = SA_RESTART;  // the game's own reads and writes go on; poll wakes regardless
    quit.sa_handler = OnQuitSignal;
    struct sigaction fatal {};
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = SA_SIGINFO | SA_RESTART;
    fatal.sa_sigaction = OnFatalSignal;
    for (int sig : GuardedSignals()) {
        const bool isQuit = std::find(std::begin(kQuitSignals), std::end(kQuitSignals), sig) != std::end(kQuitSignals);
        // An ignored signal stays ignored (nohup, a job started in the
        // background), but a fault of the program can never be ignored.
        if (LeftIgnored(sig) && !IsInstructionFault(sig)) continue;
        // A replay notes the other signals from outside itself, so that its
        // folder goes before the program ends: the replay stops at its next
        // wait, and the terminal is given back the usual way.
        if (!isQuit && StopSignals::Noting(sig)) continue;
        sigaction(sig, isQuit ? &quit : &fatal, nullptr);
    }
    struct sigaction resize {};
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    resize.sa_handler = OnResize;
    sigaction(SIGWINCH, &resize, nullptr);
    gQuitSignal = 0;
    gResized = 0;
    gLive = 1;
}

void MarkHandedBack() { gLive = 0; }

void RestoreSignalHandlers() {
    for (int sig = 1; sig < NSIG; ++sig)
        if (gSaved[sig]) sigaction(sig, &gOriginal[sig], nullptr);
}

void CloseGuard() {
    close(gWakeRead);
    close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

void RestoreTerminalFromAnywhere() {
    if (!gLive) return;
    gLive = 0;
    const int savedErrno = errno;
    std::size_t done = 0;
    while (done < gLeaveLength) {
        const ssize_t n = write(gTtyFd, gLeaveBytes + done, gLeaveLength - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (gHaveShellMode) tcsetattr(gTtyFd, TCSANOW, &gShellMode);
    errno = savedErrno;
}

int QuitSignal() { return gQuitSignal; }

void EndAsQuitSignalAsked(int status) {
    const int sig = gQuitSignal;
    if (sig == 0 || status != 128 + sig) return;
    std::fflush(nullptr);
    EndBySignal(sig);
}

bool TakeResized() {
    if (!gResized) return false;
    gResized = 0;
    return true;
}

int TerminalFd() { return gTtyFd; }

bool WaitForTerminal(std::int64_t waitMicros) {
    pollfd fds[2] = {{gTtyFd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    // ppoll takes the time to the microsecond, where poll would round it to
    // whole milliseconds, and a frame of the door game to one too long.
    timespec wait{static_cast<time_t>(waitMicros / 1'000'000), static_cast<long>(waitMicros % 1'000'000) * 1000};
    const int ready = ppoll(fds, 2, waitMicros < 0 ? nullptr : &wait, nullptr);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(gWakeRead, drain, sizeof drain) > 0) {
        }
    }
    return !(ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)));
}

}  // namespace vorka::tty
