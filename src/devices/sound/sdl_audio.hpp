// The PC speaker, played through the sound card: square waves made in SDL's
// audio callback.
//
// A tone starts at once (within one short audio buffer) and sounds for its
// length counted in samples; a new tone cuts the one playing. The caller
// waits out the length itself, so the game's pace never depends on the card.
//
// An open sound stream wakes its thread a hundred times a second even when
// silent, so the card is let go after a quiet while and taken again for the
// next tone: a game waiting for a key then costs nothing.
#pragma once

#include <memory>
#include <optional>

namespace vorka {

class SdlAudio {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kQuietMillis = 2000;   // silence after which the card is let go

    // The default sound output, or nullptr when there is none (no card, no
    // sound server). The sound libraries' complaints about a missing card go
    // to /dev/null, never onto a curses screen.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Frequency 0 (or one no sample rate can carry) is a rest.
    void StartTone(double hertz, int milliseconds);
    void Beep();

    // How long until the card may be let go: nothing while it is not held,
    // 0 when it may be let go now.
    std::optional<int> MillisUntilRelease() const;
    // Lets the card go when the quiet while is over.
    void ReleaseIfQuiet();
    bool Holding() const;

private:
    SdlAudio();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorka
