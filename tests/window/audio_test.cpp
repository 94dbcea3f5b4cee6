// The speaker through SDL's disk audio driver, which writes every sample the
// game makes into a file: the keypad's click and the wrong code's one-second
// tone must have the right period and length. And where the sound goes with
// and without a card.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "devices/sound/audible_device.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "devices/sound/sdl_audio.hpp"
#include "screen/console.hpp"

namespace vorka {
namespace {

// The stretch of sound in a recording: from its first to its last non-zero
// sample, with the lengths of its runs of one sign.
struct Sound {
    std::size_t length = 0;
    std::vector<std::size_t> runs;
    int silentInside = 0;  // zero samples within the stretch
};

Sound Analyse(const std::vector<std::int16_t>& samples) {
    Sound sound;
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    std::size_t last = samples.size();
    while (last > first && samples[last - 1] == 0) --last;
    sound.length = last - first;
    for (std::size_t i = first; i < last; ++i) {
        if (samples[i] == 0) ++sound.silentInside;
        const bool sameRun = i > first && (samples[i] > 0) == (samples[i - 1] > 0);
        if (sameRun)
            ++sound.runs.back();
        else
            sound.runs.push_back(1);
    }
    return sound;
}

class SpeakerTest : public ::testing::Test {
protected:
    SpeakerTest() {
        folder_ = std::filesystem::absolute(std::filesystem::temp_directory_path()) / ("vorka-speaker-" + std::to_string(::getpid()) + "-" +
                                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        recording_ = (folder_ / "speaker.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    }
    ~SpeakerTest() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Waits while the card plays (the scripted clock does not), then lets
    // the card go so that the recording is complete.
    std::vector<std::int16_t> Recording(std::unique_ptr<SdlAudio>& audio, int playMillis) {
        std::this_thread::sleep_for(std::chrono::milliseconds(playMillis + 250));
        audio.reset();
        std::ifstream file(recording_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::filesystem::path folder_;
    std::string recording_;
    ScriptedDevice device;
};

TEST_F(SpeakerTest, KeypadClickIsOneTickOf2000Hz) {
    auto audio = SdlAudio::Open();
    ASSERT_NE(audio, nullptr) << "the disk driver opens";
    AudibleDevice audible(device, audio.get());
    Console console(audible);
    console.Tone(2000, 1);
    EXPECT_TRUE(device.Tones().empty()) << "the tone went to the card, not to the screen's device";

    const Sound click = Analyse(Recording(audio, 55));
    EXPECT_EQ(click.length, 2640u) << "55 ms at 48 kHz";
    EXPECT_EQ(click.silentInside, 0);
    ASSERT_EQ(click.runs.size(), 220u);
    for (std::size_t run : click.runs) ASSERT_EQ(run, 12u) << "half a period of 2000 Hz";
}

TEST_F(SpeakerTest, WrongCodeToneIsOneSecondOf50Hz) {
    auto audio = SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    AudibleDevice audible(device, audio.get());
    Console console(audible);
    console.Tone(50, 18.2);

    const Sound tone = Analyse(Recording(audio, 1000));
    EXPECT_EQ(tone.length, 48000u) << "one second at 48 kHz";
    EXPECT_EQ(tone.silentInside, 0);
    ASSERT_EQ(tone.runs.size(), 100u);
    for (std::size_t run : tone.runs) ASSERT_EQ(run, 480u) << "half a period of 50 Hz";
}

TEST_F(SpeakerTest, BeepGoesToTheCardWhenThereIsOne) {
    auto audio = SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    AudibleDevice audible(device, audio.get());
    Console console(audible);
    console.Beep();
    EXPECT_EQ(device.Beeps(), 0) << "no terminal bell besides the card";

    const Sound beep = Analyse(Recording(audio, kBeepMillis));
    EXPECT_EQ(beep.length, static_cast<std::size_t>(kBeepMillis * 48));
    ASSERT_FALSE(beep.runs.empty());
    EXPECT_EQ(beep.runs.front(), static_cast<std::size_t>(SdlAudio::kSampleRate / kBeepHertz / 2));
}

TEST_F(SpeakerTest, WithoutACardTheBellBeepsAndTonesTakeTheirTimeSilently) {
    AudibleDevice audible(device, nullptr);
    Console console(audible);
    console.Beep();
    EXPECT_EQ(device.Beeps(), 1);
    const std::int64_t before = device.Now();
    console.Tone(50, 18.2);
    EXPECT_TRUE(device.Tones().empty());
    EXPECT_GE(device.Now() - before, 1'000'000) << "the game keeps its pace";
}

TEST_F(SpeakerTest, NoCardMeansNoAudioAndNothingOnStderr) {
    // The card-less ALSA of a server is the noisy case: it complains on stderr.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const std::string caught = (folder_ / "stderr").string();
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    auto audio = SdlAudio::Open();
    audio.reset();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    EXPECT_EQ(std::filesystem::file_size(caught), 0u);

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudio::Open(), nullptr);
}

// Answers every wait at once and notes how long it was asked to wait.
class WaitRecorder : public Device {
public:
    std::vector<std::int64_t> timeouts;
    void Present(const Frame&) override {}
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind) override {
        timeouts.push_back(timeoutMicros);
        return std::nullopt;
    }
    std::int64_t MonotonicMicros() override { return 0; }
    double SecondsSinceMidnight() override { return 0; }
    void StartTone(double, int) override {}
    void Beep() override {}
};

TEST_F(SpeakerTest, CardIsLetGoAfterAQuietWhileAndTakenAgainForTheNextTone) {
    auto audio = SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    WaitRecorder inner;
    AudibleDevice audible(inner, audio.get());

    // A key wait without end wakes when the card may go.
    EXPECT_FALSE(audible.WaitInput(-1, WaitKind::Key).has_value());
    ASSERT_EQ(inner.timeouts.size(), 1u);
    EXPECT_GT(inner.timeouts[0], 0);
    EXPECT_LE(inner.timeouts[0], std::int64_t{SdlAudio::kQuietMillis} * 1000);
    EXPECT_TRUE(audio->Holding());

    std::this_thread::sleep_for(std::chrono::milliseconds(SdlAudio::kQuietMillis + 50));
    audible.WaitInput(-1, WaitKind::Key);
    EXPECT_FALSE(audio->Holding());
    EXPECT_EQ(inner.timeouts.back(), -1) << "with the card gone the wait has no end again";

    audible.StartTone(2000, 55);
    EXPECT_TRUE(audio->Holding());
    const Sound click = Analyse(Recording(audio, 55));
    EXPECT_EQ(click.length, 2640u);
}

}  // namespace
}  // namespace vorka
