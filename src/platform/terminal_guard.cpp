#include "platform/terminal_guard.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace vorka::tty {

// What the signal handlers share with the device: only flags, descriptors
// and a prepared byte string, so that a handler needs nothing but write(2)
// and tcsetattr(3).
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
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGTSTP,
                                   SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gOriginal[std::size(kHandledSignals)];
struct sigaction gCursesWinch {};  // the library's own resize handler, chained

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
        _exit(128 + sig);
    }
    gQuitSignal = sig;
    Wake();
    errno = savedErrno;
}

void OnCrash(int sig, siginfo_t* info, void*) {
    RestoreTerminalFromAnywhere();
    // Whatever handled the signal before (the default core dump, or a
    // sanitizer's report) takes over again.
    for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
        if (kHandledSignals[k] == sig) sigaction(sig, &gOriginal[k], nullptr);
    // A fault of the program comes back by itself when the instruction runs
    // again; a sent signal (abort) has to be sent once more.
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) std::raise(sig);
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

}  // namespace

bool TerminalHeld() { return gLive != 0; }

void PrepareGuard(int ttyFd) {
    gTtyFd = ttyFd;
    gHaveShellMode = tcgetattr(gTtyFd, &gShellMode) == 0;
    gLeaveLength = 0;
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("herätysputkea ei voi avata (pipe2 failed)");
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
    for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
        sigaction(kHandledSignals[k], nullptr, &gOriginal[k]);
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
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the game's own reads and writes go on; poll wakes regardless
    action.sa_handler = OnQuitSignal;
    for (int sig : kQuitSignals) sigaction(sig, &action, nullptr);
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
    struct sigaction crash {};
    sigemptyset(&crash.sa_mask);
    crash.sa_sigaction = OnCrash;
    crash.sa_flags = SA_SIGINFO;
    for (int sig : kCrashSignals) sigaction(sig, &crash, nullptr);
    gQuitSignal = 0;
    gResized = 0;
    gLive = 1;
}

void MarkHandedBack() { gLive = 0; }

void RestoreSignalHandlers() {
    for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
        sigaction(kHandledSignals[k], &gOriginal[k], nullptr);
}

void CloseGuard() {
    close(gWakeRead);
    close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

void RestoreTerminalFromAnywhere() {
    if (!gLive) return;
    gLive = 0;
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
}

int QuitSignal() { return gQuitSignal; }

bool TakeResized() {
    if (!gResized) return false;
    gResized = 0;
    return true;
}

int TerminalFd() { return gTtyFd; }

bool WaitForTerminal(int waitMs) {
    pollfd fds[2] = {{gTtyFd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    const int ready = poll(fds, 2, waitMs);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(gWakeRead, drain, sizeof drain) > 0) {
        }
    }
    return !(ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)));
}

}  // namespace vorka::tty
