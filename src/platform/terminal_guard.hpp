// The terminal's way back, kept where a signal handler can reach it.
//
// Whatever ends the program (its own end, Ctrl-C, SIGTERM, SIGHUP, a crash)
// must leave the shell's terminal in the mode it had. A handler may only do
// what is async-signal-safe, so everything it needs is prepared beforehand:
// the shell's terminal mode, the bytes that leave full-screen mode, and a
// pipe that wakes the device's poll. Quit signals and resizes are only
// noted; the device picks them up at its next wait. There is one terminal,
// so this is one set of globals, serving the live CursesDevice.
#pragma once

namespace vorka::tty {

// Whether a device holds the terminal.
bool TerminalHeld();

// Notes the mode of ttyFd and the signal handlers as the shell left them,
// forgets any earlier leave bytes and opens the wake pipe. Throws
// std::runtime_error when no pipe can be had.
void PrepareGuard(int ttyFd);

// Adds a terminfo string to the bytes a hand-back writes, without its
// padding marks.
void AddLeaveBytes(const char* text);

// Installs the handlers and marks the terminal as held. Call after the
// terminal library has put in its own resize handler, which is chained.
void ArmGuard();

// The device gave the terminal back itself: nothing is left to restore.
void MarkHandedBack();

// Puts back the signal handlers PrepareGuard found.
void RestoreSignalHandlers();

// Closes the wake pipe.
void CloseGuard();

// Writes the leave bytes and puts back the shell's mode, once, and only
// while the terminal is held. Async-signal-safe.
void RestoreTerminalFromAnywhere();

// The quit signal (SIGTERM, SIGHUP or SIGINT) that arrived, or 0.
int QuitSignal();

// Whether the terminal was resized since the last call.
bool TakeResized();

// The terminal's descriptor, as PrepareGuard was given it.
int TerminalFd();

// Blocks for at most waitMs milliseconds (negative: without limit) until the
// terminal has input or a signal wakes the wait. False when the terminal
// went away (hung up, closed).
bool WaitForTerminal(int waitMs);

}  // namespace vorka::tty
