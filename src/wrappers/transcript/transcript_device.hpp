// A transcript of the game: wraps whichever device runs and appends to a file
// the same text the plain frontend would write (KeyboardReading: the screen
// read at every prompt, and while the game runs by itself at most once a
// second, each key wait cued) and every answer the player typed, each on its
// line after its prompt. The file is flushed at every prompt, so a crash
// loses at most the last screen, and it never holds a control character but
// the line break.
#pragma once

#include <string>

#include "base/game_files.hpp"
#include "base/language.hpp"
#include "devices/lines/keyboard_reading.hpp"
#include "screen/device.hpp"

namespace vorka {

class TranscriptDevice : public ForwardingDevice {
public:
    // Appends to the file (open, and the caller's) with `heading` (a line of
    // its own) first. A write that fails stays in the file's Failed(). The
    // marks and the names of the keys typed are in the game's language.
    TranscriptDevice(Device& inner, OutputFile& file, const std::string& heading, bool mute, Language language);
    ~TranscriptDevice() override;
    TranscriptDevice(const TranscriptDevice&) = delete;
    TranscriptDevice& operator=(const TranscriptDevice&) = delete;

    void Present(const Frame& frame) override;
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    void Beep() override;

    // Writes what is left of the last screen; the game has ended.
    void Finish();

private:
    void Write(const std::string& text);

    OutputFile& file_;
    KeyboardReading reading_;
    bool finished_ = false;
};

}  // namespace vorka
