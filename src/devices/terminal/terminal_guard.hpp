// The terminal's way back, kept where a signal handler can reach it.
//
// Whatever ends the program (its own end, Ctrl-C, any signal whose default
// action ends a process, a crash) must leave the shell's terminal in the
// mode it had: echo and line editing on, the normal screen, the cursor
// shown, the terminal's own colours. A handler may only do what is
// async-signal-safe, so everything it needs is prepared beforehand: the
// shell's terminal mode, the bytes that leave full-screen mode, and a pipe
// that wakes the device's poll.
//
// The signals come in two kinds. SIGTERM, SIGHUP and SIGINT ask the game to
// quit: they are noted, the device ends the game at its next wait, and once
// the terminal is back the program ends of that signal (EndBySignal). Every
// other signal that would end the process, a fault of the program included,
// restores the terminal in the handler and then ends the process by that
// same signal, so the parent sees the status it would have seen without us.
// A signal the shell left ignored stays ignored. There is one terminal, so
// this is one set of globals, serving the live CursesDevice.
#pragma once

#include <cstdint>
#include <span>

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

// For the end of the program, once the terminal is back: when a quit signal
// asked for the end that gave status, ends the process by that signal, so
// that whoever started the game sees it ended by the signal. Returns
// otherwise.
void EndAsQuitSignalAsked(int status);

// The signals that end the process by default and that the guard catches:
// the three quit signals first, then the rest (real-time signals included).
std::span<const int> GuardedSignals();

// Whether the terminal was resized since the last call.
bool TakeResized();

// The terminal's descriptor, as PrepareGuard was given it.
int TerminalFd();

// Blocks for at most waitMicros microseconds (negative: without limit) until
// the terminal has input or a signal wakes the wait. False when the terminal
// went away (hung up, closed).
bool WaitForTerminal(std::int64_t waitMicros);

}  // namespace vorka::tty
