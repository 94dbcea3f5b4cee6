/*
 * Cuts a long wait short at the moment the sound card falls due for release, so the card can be
 * closed while the game sits idle; tones and beeps go to the card when there is one.
 */
#include "devices/sound/audible_device.hpp"

#include "devices/sound/sdl_audio.hpp"

namespace vorka {

std::optional<Input> AudibleDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    if (audio_) {
        if (const auto release = audio_->MillisUntilRelease()) {
            const std::int64_t releaseMicros = std::int64_t{*release} * 1000;
            if (*release == 0) {
                audio_->ReleaseIfQuiet();
            } else if (timeoutMicros < 0 || timeoutMicros > releaseMicros) {
                // Wake when the card may go, so that a long wait holds no sound stream.
                auto input = Inner().WaitInput(releaseMicros, kind);
                // A key that came early leaves quiet time still to run, and then this call does
                // nothing.
                audio_->ReleaseIfQuiet();
                return input;
            }
        }
    }
    return Inner().WaitInput(timeoutMicros, kind);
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
