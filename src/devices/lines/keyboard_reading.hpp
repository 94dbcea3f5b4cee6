// What the plain frontend would say for a game played at a keyboard (a
// terminal, a window, the web page): ScreenText's reading of the screen at
// every prompt, and while the game runs by itself its new words at most once
// a second and the rows that move in their place at most every ten seconds,
// the door game's field as door_reading says it, each wait for a key cued, every answer the player typed on its line after
// its prompt. The transcript writes it to a file; the web page hands it to
// the browser's screen reader.
#pragma once

#include <cstdint>
#include <string>

#include "base/language.hpp"
#include "screen/device.hpp"
#include "devices/lines/door_reading.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka {

class KeyboardReading {
public:
    // The marks and the keys' names are said in the game's language.
    explicit KeyboardReading(bool mute, Language language = kOriginalLanguage)
        : mute_(mute), screen_(language), door_(language) {}

    // Each call returns the text to say now (UTF-8, possibly empty); `now`
    // is the device's clock in microseconds.

    // The frame the device is about to show.
    std::string Present(const Frame& frame, std::int64_t now);
    // The game waits for input of `kind` ...
    std::string Waiting(WaitKind kind, std::int64_t now);
    // ... and the device delivered this key for it.
    std::string Typed(const std::string& key);
    std::string Beep();
    // What is left of the last screen and the end's words; the game has ended.
    std::string Finish();

private:
    bool mute_ = false;
    WaitKind kind_ = WaitKind::Key;
    class ScreenText screen_;  // the class, not base's function of that name
    DoorReading door_;
    std::string line_;         // the line being typed (code page 437)
    bool inLine_ = false;      // keys of a line came since its prompt was said
    std::int64_t lastSaid_ = 0;
    std::int64_t lastWhole_ = 0;  // ... with the rows that move in their place
    bool finished_ = false;
};

}  // namespace vorka
