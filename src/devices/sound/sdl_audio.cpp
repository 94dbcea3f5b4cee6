#include "devices/sound/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/quiet_stderr.hpp"
#include "screen/device.hpp"

namespace vorka {

namespace {

constexpr std::int16_t kAmplitude = 6000;  // a speaker is loud enough at a fifth of full scale
constexpr int kBufferSamples = 512;        // about 11 ms: a tone starts at once

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SdlAudio::Impl {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    std::int64_t quietFrom = 0;  // steady milliseconds when the last sound ends

    // Shared with the audio thread; SDL holds the device lock around Fill.
    double hertz = 0;
    std::int64_t played = 0;  // samples of the current tone played
    std::int64_t length = 0;  // samples it lasts

    static void Fill(void* user, Uint8* stream, int bytes) {
        auto& d = *static_cast<Impl*>(user);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int samples = bytes / static_cast<int>(sizeof(std::int16_t));
        for (int i = 0; i < samples; ++i) {
            if (d.played >= d.length) {
                out[i] = 0;
                continue;
            }
            // Which half-period this sample falls in, counted from the tone's start.
            const auto half = static_cast<std::int64_t>(std::floor(2.0 * static_cast<double>(d.played) * d.hertz / kSampleRate));
            out[i] = half % 2 == 0 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            ++d.played;
        }
    }

    bool Take() {
        if (device) return true;
        QuietStderr quiet;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kBufferSamples;
        want.callback = &Impl::Fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
        if (!device) return false;
        played = length = 0;
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void LetGo() {
        if (!device) return;
        QuietStderr quiet;
        SDL_CloseAudioDevice(device);
        device = 0;
    }

    ~Impl() {
        LetGo();
        if (subsystem) {
            QuietStderr quiet;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    Impl& d = *audio->impl_;
    {
        QuietStderr quiet;
        // The terminal's own Ctrl-C handling stays in charge.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    }
    d.subsystem = true;
    if (!d.Take()) return nullptr;
    d.quietFrom = NowMillis();
    return audio;
}

void SdlAudio::StartTone(double hertz, int milliseconds) {
    Impl& d = *impl_;
    milliseconds = std::max(milliseconds, 0);
    const bool sound = hertz > 0 && hertz < kSampleRate / 2.0 && milliseconds > 0;
    if (sound && !d.Take()) return;
    if (!d.device) return;  // a rest while the card is let go needs nothing
    SDL_LockAudioDevice(d.device);
    d.hertz = sound ? hertz : 0;
    d.played = 0;
    d.length = sound ? static_cast<std::int64_t>(milliseconds) * kSampleRate / 1000 : 0;
    SDL_UnlockAudioDevice(d.device);
    d.quietFrom = NowMillis() + milliseconds;
}

void SdlAudio::Beep() { StartTone(kBeepHertz, kBeepMillis); }

std::optional<int> SdlAudio::MillisUntilRelease() const {
    const Impl& d = *impl_;
    if (!d.device) return std::nullopt;
    return static_cast<int>(std::max<std::int64_t>(0, d.quietFrom + kQuietMillis - NowMillis()));
}

void SdlAudio::ReleaseIfQuiet() {
    if (MillisUntilRelease() == 0) impl_->LetGo();
}

bool SdlAudio::Holding() const { return impl_->device != 0; }

}  // namespace vorka
