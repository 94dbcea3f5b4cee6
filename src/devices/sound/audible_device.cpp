#include "devices/sound/audible_device.hpp"

#include "devices/sound/sdl_audio.hpp"

namespace vorka {

std::optional<Input> AudibleDevice::WaitInput(int timeoutMs, WaitKind kind) {
    if (audio_) {
        if (const auto release = audio_->MillisUntilRelease()) {
            if (*release == 0) {
                audio_->ReleaseIfQuiet();
            } else if (timeoutMs < 0 || timeoutMs > *release) {
                // Wake when the card may go, so that a long wait holds no sound stream.
                auto input = Inner().WaitInput(*release, kind);
                audio_->ReleaseIfQuiet();
                return input;
            }
        }
    }
    return Inner().WaitInput(timeoutMs, kind);
}

void AudibleDevice::StartTone(double hertz, int milliseconds) {
    if (audio_) audio_->StartTone(hertz, milliseconds);
}

void AudibleDevice::Beep() {
    if (audio_)
        audio_->Beep();
    else
        Inner().Beep();
}

}  // namespace vorka
