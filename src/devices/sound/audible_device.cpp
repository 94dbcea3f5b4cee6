#include "devices/sound/audible_device.hpp"

#include "devices/sound/sdl_audio.hpp"

namespace vorka {

void AudibleDevice::Present(const Frame& frame, std::span<const CellRun> changed) { inner_.Present(frame, changed); }

std::optional<Input> AudibleDevice::WaitInput(int timeoutMs) {
    if (audio_) {
        if (const auto release = audio_->MillisUntilRelease()) {
            if (*release == 0) {
                audio_->ReleaseIfQuiet();
            } else if (timeoutMs < 0 || timeoutMs > *release) {
                // Wake when the card may go, so that a long wait holds no sound stream.
                auto input = inner_.WaitInput(*release);
                audio_->ReleaseIfQuiet();
                return input;
            }
        }
    }
    return inner_.WaitInput(timeoutMs);
}

void AudibleDevice::StartTone(double hertz, int milliseconds) {
    if (audio_) audio_->StartTone(hertz, milliseconds);
}

void AudibleDevice::Beep() {
    if (audio_)
        audio_->Beep();
    else
        inner_.Beep();
}

}  // namespace vorka
