/*
 * Turns the device's stream of inputs into keys, timed pauses, sounds and typed lines. Bytes
 * collect in keys_: WaitFor appends what arrives and leaves it there, and TakeKey removes one key,
 * so a reader calls the first and then the second. Time spans are measured on the monotonic clock,
 * while TickCount and TimeOfDay use the wall clock. A Quit input leaves through End, which does
 * not return to its caller. The number readers build on ReadTyped and ask again until the text
 * fits their type.
 */
#include "screen/console.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/game_files.hpp"
#include "screen/number_text.hpp"

// The console's waits and its keyboard: every wait of the game comes through
// WaitFor, which blocks in the device with a timeout and serves the countdown;
// the line reader echoes, edits and answers "Redo from start".

namespace vorka {

namespace {

// The PC timer: 1193182 Hz divided by 65536.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr std::size_t kMaxLineLength = 255;  // what a line read holds, as DOS did

// Rounds up where MicrosToTick rounds down, so a deadline made from a tick never falls before that
// tick begins: tick 1 starts at 54925.4 µs, becomes 54926, and converts back to 1.
std::int64_t TickToMicros(std::int64_t tick) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(tick) * 1e6 / kTicksPerSecond));
}

std::int64_t MicrosToTick(std::int64_t micros) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(micros) * kTicksPerSecond / 1e6));
}

}  // namespace

// --- waiting ---

void Console::TakeInput(const Input& input) {
    if (input.kind == Input::Kind::Quit) {
        Present();
        End(ProgramEnd{input.status, {}});
    }
    keys_ += input.key;
}

void Console::ServeCountdown() {
    if (!countdown_.Due(device_.MonotonicMicros())) return;
    auto action = countdown_.Take();
    if (action) action();
}

void Console::TakeWaitingInput() {
    for (;;) {
        auto input = device_.WaitInput(0, WaitKind::Time);  // a look at what was typed ahead, not a question
        if (!input) return;
        TakeInput(*input);
    }
}

// Returns true when a key ended the wait and false once the deadline has passed; a negative
// deadline means none. The key stays in keys_ for the caller to take.
bool Console::WaitFor(std::int64_t deadline, KeyStop stop, bool serveCountdown, WaitKind kind) {
    paceDeadline_ = -1;  // Pause sets it again after its own wait
    Present();
    std::size_t waiting = 0;
    if (stop == KeyStop::NewKey) {
        // What the keyboard already holds is not pressed during this wait.
        TakeWaitingInput();
        waiting = keys_.size();
    }
    for (;;) {
        // Runs before the clock is read, so time spent in the countdown's action counts against
        // the deadline.
        if (serveCountdown) ServeCountdown();
        if (stop == KeyStop::AnyKey && !keys_.empty()) return true;
        if (stop == KeyStop::NewKey && keys_.size() > waiting) return true;
        const std::int64_t now = device_.MonotonicMicros();
        if (deadline >= 0 && now >= deadline) return false;
        // Sleeps to the nearer of the two deadlines. With the wait ending at 5,000,000, the
        // countdown at 3,000,000 and now at 2,900,000, the timeout is 100,000; the loop then
        // serves the countdown and waits out the rest.
        std::int64_t until = deadline;
        if (serveCountdown && countdown_.Running())
            until = until < 0 ? countdown_.Deadline() : std::min(until, countdown_.Deadline());
        // A countdown may fall due after the check above; without the clamp to 0 its negative
        // difference would mean a wait with no limit.
        const std::int64_t timeout = until < 0 ? -1 : std::max<std::int64_t>(0, until - now);
        if (auto input = device_.WaitInput(timeout, kind)) TakeInput(*input);
        Present();  // a key may have been echoed by nobody, but the cursor or a resize may matter
    }
}

std::string Console::TakeKey() {
    if (keys_.empty()) {
        Present();
        if (auto input = device_.WaitInput(0, WaitKind::Poll)) TakeInput(*input);
    }
    if (keys_.empty()) return {};
    // An extended key is two bytes, NUL and a scan letter, and must leave the buffer whole, or its
    // letter would later read as a typed character.
    const std::size_t n = (keys_[0] == '\0' && keys_.size() >= 2) ? 2 : 1;
    std::string key = keys_.substr(0, n);
    keys_.erase(0, n);
    return key;
}

std::string Console::PollKey() {
    ServeCountdown();
    return TakeKey();
}

// The result can be longer than n bytes, since an extended key adds two.
std::string Console::ReadKeys(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) {
        WaitFor(-1, KeyStop::AnyKey, true, WaitKind::Key);
        keys += TakeKey();
    }
    return keys;
}

void Console::WaitKey() {
    WaitFor(-1, KeyStop::AnyKey, true, WaitKind::Key);
    TakeKey();
}

// Keys typed ahead do not cut the sleep short; a new one does, and stays buffered for the next
// read.
void Console::Sleep(int seconds) {
    const std::int64_t deadline = device_.MonotonicMicros() + static_cast<std::int64_t>(seconds) * 1'000'000;
    WaitFor(deadline, KeyStop::NewKey, true, WaitKind::Time);
}

// Counts tick boundaries, not full ticks, so the first may be partial: one tick asked for at
// 50,000 µs ends at 54,926.
void Console::DelayTicks(std::uint16_t n) {
    if (n == 0) return;
    const std::int64_t start = MicrosToTick(device_.MonotonicMicros());
    WaitFor(TickToMicros(start + n), KeyStop::Never, true, WaitKind::Time);
}

void Console::DelaySeconds(std::uint16_t n) {
    if (n == 0) return;
    // Uses 18 ticks a second, not 18.2, so 10 seconds give 180 ticks, about 9.89 s. The product
    // needs 32 bits: 65535 * 18 is 1,179,630.
    const std::uint32_t ticks = static_cast<std::uint32_t>(n) * 18u;
    const std::int64_t start = MicrosToTick(device_.MonotonicMicros());
    WaitFor(TickToMicros(start + ticks), KeyStop::Never, true, WaitKind::Time);
}

void Console::Pause(long iterations) {
    if (iterations <= 0) {
        ServeCountdown();
        return;
    }
    const std::int64_t micros = iterations * 1000 / kPauseIterationsPerMilli;
    const std::int64_t now = device_.MonotonicMicros();
    // Back-to-back pauses chain from the previous deadline, so short work between them does not
    // add up. After a deadline of 100,000, a 20,000 µs pause asked for at 103,000 ends at 120,000
    // if 3,000 is within the slack. This must be read before WaitFor resets paceDeadline_.
    const bool onPace = paceDeadline_ >= 0 && now >= paceDeadline_ && now - paceDeadline_ <= kPaceSlackMicros;
    const std::int64_t deadline = (onPace ? paceDeadline_ : now) + micros;
    WaitFor(deadline, KeyStop::Never, true, WaitKind::Time);
    paceDeadline_ = deadline;
}

std::uint32_t Console::TickCount() {
    return static_cast<std::uint32_t>(std::floor(device_.SecondsSinceMidnight() * kTicksPerSecond));
}

float Console::TimeOfDay() { return static_cast<float>(device_.SecondsSinceMidnight()); }

void Console::Beep() {
    Present();
    device_.Beep();
    WaitFor(device_.MonotonicMicros() + kBeepMillis * 1000, KeyStop::Never, true, WaitKind::Time);
}

void Console::Tone(double hertz, double ticks) {
    const int millis = static_cast<int>(std::lround(ticks * 1000.0 / kTicksPerSecond));
    Present();
    device_.StartTone(hertz, millis);
    WaitFor(device_.MonotonicMicros() + static_cast<std::int64_t>(millis) * 1000, KeyStop::Never, true, WaitKind::Time);
}

void Console::PlayTune(std::string_view tune) {
    Present();
    for (const TuneStep& step : ParseTune(tune, tune_)) {
        // Taken before the tone starts, so time spent starting it is part of the step. A step
        // without a pitch only waits.
        const std::int64_t start = device_.MonotonicMicros();
        if (step.hertz > 0)
            device_.StartTone(step.hertz, static_cast<int>(std::lround(step.soundSeconds * 1000)));
        WaitFor(start + static_cast<std::int64_t>(std::llround(step.totalSeconds * 1e6)), KeyStop::Never, true, WaitKind::Time);
    }
}

bool Console::FileExists(std::string_view name) { return RegularFileReadable(std::string(name)); }

void Console::EndProgram() {
    Present();
    End(ProgramEnd{0, {}});
}

void Console::StopProgram(std::string_view report) {
    WriteLine();
    WriteLine(report);
    Present();
    End(ProgramEnd{kExitStopped, std::string(report)});
}

void Console::End(ProgramEnd end) {
#ifdef __EMSCRIPTEN__
    // longjmp carries only an int, so the ending is stored first for the code at endsAt_ to find.
    ending_ = std::move(end);
    std::longjmp(*endsAt_, 1);
#else
    throw end;
#endif
}

// --- the line reader ---

std::string Console::ReadTyped(std::string_view prompt, bool question) {
    Write(prompt);
    if (question) Write("? ");
    std::string typed;
    for (;;) {
        // The countdown is held back while a line is typed; one that falls due runs after Enter,
        // below.
        WaitFor(-1, KeyStop::AnyKey, false, WaitKind::Line);
        const std::string key = TakeKey();
        if (key == "\r" || key == "\n") break;
        if (key == "\b") {
            if (typed.empty()) continue;
            typed.pop_back();
            // The cursor is 1-based: from column 1 it steps back to the last column of the row
            // above, but not past the window's top.
            if (col_ > 1) {
                --col_;
            } else if (row_ > windowTop_) {
                --row_;
                col_ = kColumns;
            }
            cells_[static_cast<std::size_t>(row_ - 1) * kColumns + (col_ - 1)] =
                Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
            wrapped_ = false;
            continue;
        }
        if (key.size() != 1) continue;  // arrows and other keys without a character
        const auto ch = static_cast<unsigned char>(key[0]);
        // At 255 characters further ones are dropped without echo; Enter and Backspace are handled
        // earlier and still work.
        if (ch < 32 || typed.size() >= kMaxLineLength) continue;
        typed.push_back(static_cast<char>(ch));
        Put(ch);
    }
    WriteLine();
    ServeCountdown();
    return typed;
}

std::string Console::ReadText(std::string_view prompt, bool question) {
    return std::string(TrimBlanks(ReadTyped(prompt, question)));
}

// The field takes the line as typed, blanks in front included: cut to the
// width or filled up with blanks.
std::string Console::ReadFixed(std::string_view prompt, bool question, int width) {
    std::string text = ReadTyped(prompt, question);
    // A negative width counts as 0; cast directly, it would become a huge size.
    text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return text;
}

int Console::ReadInteger(std::string_view prompt, bool question) {
    for (;;) {
        const std::string typed = ReadTyped(prompt, question);
        if (TrimBlanks(typed).empty()) return 0;
        if (auto value = WholeNumber(typed)) {
            const double rounded = std::nearbyint(*value);  // to even, as the integer reads did
            // Checked after rounding: 32767.4 is accepted as 32767, while 32767.5 rounds to 32768
            // and is asked for again.
            if (rounded >= -32768.0 && rounded <= 32767.0) return static_cast<int>(rounded);
        }
        WriteLine("Redo from start");
    }
}

float Console::ReadSingle(std::string_view prompt, bool question) {
    for (;;) {
        const std::string typed = ReadTyped(prompt, question);
        if (TrimBlanks(typed).empty()) return 0.0f;
        if (auto value = WholeNumber(typed)) {
            const auto single = static_cast<float>(*value);
            // A number beyond float's range turns infinite in the conversion and is refused here.
            if (std::isfinite(single)) return single;
        }
        WriteLine("Redo from start");
    }
}

std::string Console::ReadWholeLine(std::string_view prompt) { return ReadTyped(prompt, false); }

}  // namespace vorka
