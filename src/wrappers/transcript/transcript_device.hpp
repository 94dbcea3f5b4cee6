// A transcript of the game: wraps whichever device runs and appends to a file
// the same text the plain frontend would write (ScreenText's reading of the
// screen at every prompt, and while the game runs by itself at most once a
// second) and every answer the player typed, each on its line after its
// prompt. The file is flushed at every prompt, so a crash loses at most the
// last screen, and it never holds a control character but the line break.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "screen/device.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka {

class TranscriptDevice : public ForwardingDevice {
public:
    // Opens the file for appending and writes `heading` (a line of its own)
    // first; throws std::runtime_error when the file cannot be opened.
    TranscriptDevice(Device& inner, const std::string& path, const std::string& heading, bool mute);
    ~TranscriptDevice() override;
    TranscriptDevice(const TranscriptDevice&) = delete;
    TranscriptDevice& operator=(const TranscriptDevice&) = delete;

    void Present(const Frame& frame, std::span<const CellRun> changed) override;
    std::optional<Input> WaitInput(int timeoutMs, WaitKind kind) override;
    void Beep() override;

    // Writes what is left of the last screen; the game has ended.
    void Finish();

private:
    void Write(const std::string& text);
    void Waiting(WaitKind kind);
    void Typed(const std::string& key);

    std::FILE* file_ = nullptr;
    bool mute_ = false;
    WaitKind kind_ = WaitKind::Key;
    ScreenText screen_;
    std::string line_;         // the line being typed (code page 437)
    bool inLine_ = false;      // keys of a line came since its prompt was written
    std::int64_t lastWritten_ = 0;
    bool finished_ = false;
};

}  // namespace vorka
