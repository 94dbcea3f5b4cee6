// The signals that end a program from outside (SIGINT, SIGTERM, SIGHUP, and
// the others whose default action ends it: SIGQUIT, SIGPIPE, SIGUSR1, ...),
// while the program has something to put right before it ends (a replay's
// temporary folder with copies of the player's saves, a recording's end
// line): while a StopSignals lives, such a signal is noted instead of
// ending the program at once. Whoever waits asks Caught() and ends the run
// its usual way, and the program then ends as the signal asked. A second
// signal ends the program at once, as it would have without us. The faults
// of the program itself (SIGSEGV and the like) are not among them: nothing
// can be put right safely after one (a replay's folder left then goes with
// the next replay).
#pragma once

namespace vorka {

class StopSignals {
public:
    // One inside another is the outer one: the handlers are set once.
    StopSignals();
    ~StopSignals();  // the handlers from before come back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal noted, or 0.
    static int Caught();
    // Whether a living StopSignals notes sig (it was not left ignored).
    static bool Noting(int sig);
    // Readable once a signal was noted (and from then on), for a wait to
    // poll beside what it waits for; -1 while no StopSignals lives.
    static int WakeFd();
    // When a signal was noted: ends the program by that signal (its default
    // action), so that whoever started it learns how it ended.
    static void EndAsCaught();
};

// Ends the program by sig, as its default action would have ended it, also
// from inside a handler of it (everything it calls is safe there).
[[noreturn]] void EndBySignal(int sig);

}  // namespace vorka
