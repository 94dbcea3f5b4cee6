// The terminal: the game shown in an ncursesw window of at least 80x25 cells.
//
// What the player sees. Code page 437 bytes are drawn as their Unicode
// characters (bytes 0-31 as their glyphs, never as control codes), or as a
// readable ASCII stand-in when the locale is not UTF-8 (lines and blocks
// from the terminal's own line-drawing set where it has one). The sixteen DOS
// colours go through the nearest of a 256-colour terminal's, the exact ones
// of a direct-colour terminal, or the terminal's sixteen colours, or eight
// and bold; a palette entry that differs from the standard one is shown by
// redefining a terminal colour where the terminal allows it, else by the
// nearest colour it has. The graphics screen is shown as its text grid plus a coloured disc in
// the blank cells where something is lit.
//
// What the terminal gets back. Whatever happens (a normal end, Ctrl-C,
// SIGTERM, SIGHUP, a crash) the terminal is handed back in the mode it was in.
// Ctrl-C, SIGTERM, SIGHUP and SIGINT reach the game as an Input of kind Quit.
//
// One CursesDevice at a time: the signal handlers serve the live one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen/device.hpp"
#include "devices/terminal/terminal_picture.hpp"

namespace vorka {

struct CursesOptions {
    bool mute = false;  // no terminal bell
};

class CursesDevice : public Device {
public:
    // Takes over the terminal; throws std::runtime_error when the terminal
    // cannot be used (unknown TERM, no terminal at all).
    explicit CursesDevice(CursesOptions options = {});
    ~CursesDevice() override;
    CursesDevice(const CursesDevice&) = delete;
    CursesDevice& operator=(const CursesDevice&) = delete;

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    std::int64_t MonotonicMicros() override;
    double SecondsSinceMidnight() override;
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

    // Hands the terminal back and prints the last frame into it (UTF-8 or
    // ASCII with colours), so that the final screen stays readable after the
    // program has ended. For the normal end only; afterwards the device shows
    // nothing and every wait answers Quit.
    void LeaveLastScreen();

    // Puts the terminal back into the mode it had before the device took it
    // over, from anywhere, signal handlers included (async-signal-safe). Does
    // nothing when no device is live.
    static void RestoreTerminalNow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};


}  // namespace vorka
