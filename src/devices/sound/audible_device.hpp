// A device with a voice: everything goes to the wrapped device except the
// speaker, which goes to the sound card when one was opened. Without a card
// the beep is the wrapped device's own (the terminal bell) and tones are
// silent; the console waits out every tone either way, so the game keeps its
// pace with or without sound.
#pragma once

#include "screen/device.hpp"

namespace vorka {

class SdlAudio;

class AudibleDevice : public ForwardingDevice {
public:
    // audio may be null: no card, or the sound turned off.
    AudibleDevice(Device& inner, SdlAudio* audio) : ForwardingDevice(inner), audio_(audio) {}

    // May return nothing before the time runs out, when the card's quiet
    // while ends first and the card is let go.
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override;
    void StartTone(double hertz, int milliseconds) override;
    void Beep() override;

private:
    SdlAudio* audio_;
};

}  // namespace vorka
