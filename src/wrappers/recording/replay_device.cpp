#include "wrappers/recording/replay_device.hpp"

#include <algorithm>
#include <cmath>

#include "base/cp437.hpp"
#include "base/stop_signals.hpp"

namespace vorka {

using recording::Wait;

namespace {

// The clock may run past midnight, so whole days are dropped first. For example, 3'723'004'000
// microseconds give 01:02:03.004.
std::string ClockText(std::int64_t clock) {
    const std::int64_t micros = clock % recording::kMicrosPerDay;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(micros / 3'600'000'000),
                  static_cast<long long>(micros / 60'000'000 % 60), static_cast<long long>(micros / 1'000'000 % 60),
                  static_cast<long long>(micros / 1000 % 1000));
    return text;
}

// The screen as text in a frame of its own, every row its full width.
std::string Boxed(std::span<const Cell> cells, int rows) {
    const std::string rule = "+" + std::string(kColumns, '-') + "+\n";
    std::string text = rule;
    for (int r = 0; r < rows; ++r) {
        std::string row(kColumns, ' ');
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t at = static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c);
            // Cells that are not there stay blank, as before the first Present. The row is turned
            // into UTF-8 only when full, because until then one byte is one column.
            if (at < cells.size()) row[static_cast<std::size_t>(c)] = static_cast<char>(cells[at].ch);
        }
        text += "|" + Cp437ToUtf8(row) + "|\n";
    }
    return text + rule;
}

}  // namespace

// The recording is held by reference and must outlive the device; the position in it lives inside
// the lambda.
ReplayDevice::ReplayDevice(const recording::Recording& recording, Device* display, double speed, std::FILE* digests)
    : start_{recording.header.startClock, recording.exitStatus, recording.hasScreens},
      pull_([&recording, next = std::size_t{0}](Wait& wait) mutable {
          if (next >= recording.waits.size()) return false;
          wait = recording.waits[next++];
          return true;
      }),
      display_(display),
      speed_(speed),
      digests_(digests),
      clock_(start_.startClock) {
    if (display_) realStart_ = display_->MonotonicMicros();
}

// The reader must have its header read already and must outlive the device. It knows the exit
// status only after its last wait, so the caller has to bring that in start.
ReplayDevice::ReplayDevice(ReplayStart start, recording::Reader& reader, Device* display, double speed,
                           std::FILE* digests)
    : start_(start),
      pull_([&reader](Wait& wait) { return reader.NextWait(wait); }),
      reader_(&reader),
      display_(display),
      speed_(speed),
      digests_(digests),
      clock_(start_.startClock) {
    if (display_) realStart_ = display_->MonotonicMicros();
}

// The line of waits to play now, read when the last one is used up.
bool ReplayDevice::Pull() {
    if (haveCurrent_) return true;
    if (endOfWaits_) return false;
    haveCurrent_ = pull_(current_);
    usedOfRun_ = 0;
    if (haveCurrent_) return true;
    endOfWaits_ = true;
    if (reader_ && reader_->Failure())
        refusal_ = Fill("{1} (tallenne muuttui toiston aikana)"_cl,
                        {Fill("rivi {1}: {2}"_cl, {std::to_string(reader_->Failure()->line), reader_->Failure()->what})});
    return false;
}

void ReplayDevice::Present(const Frame& frame) {
    screen_.Update(frame);
    cells_.assign(frame.cells.begin(), frame.cells.end());
    rows_ = frame.rows;
    if (display_) display_->Present(frame);
}

void ReplayDevice::Differ(Phrase what) {
    differs_ = true;
    report_ = std::move(what);
}

std::optional<Input> ReplayDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind /*kind*/) {
    if (!stopSignal_ && StopSignals::Caught()) stopSignal_ = StopSignals::Caught();
    if (stopSignal_) return Input{Input::Kind::Quit, {}, 128 + stopSignal_};
    if (stoppedByViewer_) return Input{Input::Kind::Quit, {}, viewerStatus_};
    if (differs_ || refusal_) return Input{Input::Kind::Quit, {}, 1};
    if (!Pull()) {
        if (!refusal_)
            Differ(Fill("peli odottaa vielä kerran (odotus {1}), vaikka tallenne on loppunut; sen ruutu:\n{2}"_cl,
                        {std::to_string(waits_ + 1), Boxed(cells_, rows_)}));
        return Input{Input::Kind::Quit, {}, 1};
    }
    const Wait& wait = current_;
    ++waits_;
    if (wait.screen) expected_ = *wait.screen;
    const std::uint64_t shown = screen_.Current();
    if (start_.hasScreens) {
        if (shown != expected_) {
            Phrase what = Fill("ruudut eroavat odotuksessa {1} (tallenteen rivi {2}, pelin kello {3}): tallenteessa "
                               "oli {4}, tässä toistossa on {5}.\n"_cl,
                               {std::to_string(waits_), std::to_string(wait.line), ClockText(clock_),
                                recording::Hex16(expected_), recording::Hex16(shown)});
            if (!recentKeys_.empty()) what = what + Fill("Näppäimet juuri ennen (vanhin ensin): {1}\n"_cl, {recentKeys_});
            if (agreedWait_ > 0)
                what = what + Fill("Viimeinen ruutu, joka oli kummassakin (odotus {1}):\n{2}"_cl,
                                   {std::to_string(agreedWait_), Boxed(agreed_, agreedRows_)});
            if (agreedWait_ > 0 && shown == agreedDigest_)
                what = what + Fill("Tässä toistossa sama ruutu on yhä odotuksessa {1}, jossa tallenteen ruutu oli jo "
                                   "vaihtunut.\n"_cl,
                                   {std::to_string(waits_)});
            else
                what = what + Fill("Tämän toiston ruutu odotuksessa {1}:\n{2}"_cl,
                                   {std::to_string(waits_), Boxed(cells_, rows_)});
            Differ(std::move(what));
            return Input{Input::Kind::Quit, {}, 1};
        }
        if (wait.screen) {
            ++screens_;
            agreed_ = cells_;
            agreedRows_ = rows_;
            agreedWait_ = waits_;
            agreedDigest_ = shown;
        }
    } else if (!anyReported_ || shown != reported_) {
        anyReported_ = true;
        reported_ = shown;
        ++screens_;
        if (digests_)
            std::fprintf(digests_, "wait %ld line %d clock %s screen %s\n", waits_, wait.line, ClockText(clock_).c_str(),
                         recording::Hex16(shown).c_str());
    }

    const bool gotInput = wait.kind != Wait::Kind::Nothing;
    const std::int64_t next = wait.step ? clock_ + *wait.step : recording::PredictedClock(clock_, timeoutMicros, gotInput);
    still_ = !gotInput && next == clock_ ? still_ + 1 : 0;
    if (still_ > recording::kMaxStillWaits) {
        refusal_ = Fill("rivi {1}: yli {2} peräkkäistä odotusta ei tuo mitään eikä siirrä kelloa; yksikään peli ei odota niin"_cl,
                        {std::to_string(wait.line), std::to_string(recording::kMaxStillWaits)});
        return Input{Input::Kind::Quit, {}, 1};
    }
    const std::int64_t from = clock_;
    clock_ = next;
    const Wait::Kind kind = wait.kind;
    const std::string key = kind == Wait::Kind::Key ? wait.key : std::string();
    const int status = wait.status;
    if (++usedOfRun_ >= wait.count) haveCurrent_ = false;
    if (steering_ && display_)
        PaceSteered(from);
    else
        Pace();
    if (stopSignal_) return Input{Input::Kind::Quit, {}, 128 + stopSignal_};
    if (stoppedByViewer_) return Input{Input::Kind::Quit, {}, viewerStatus_};

    switch (kind) {
        case Wait::Kind::Nothing:
            return std::nullopt;
        case Wait::Kind::Key:
            NoteKey(key);
            return Input{Input::Kind::Key, key, 0};
        case Wait::Kind::Quit:
            return Input{Input::Kind::Quit, {}, status};
    }
    return std::nullopt;
}

// Keeps a shown replay in step with the recording's clock (or only looks for
// a quit at full speed). The viewer's keys are not the game's: dropped. The
// viewer is asked for nothing, so to the display every wait is a pause (a
// device that reads lines would otherwise read the viewer's input, and end
// the replay at its end).
void ReplayDevice::Pace() {
    if (!display_) return;
    auto heed = [this](const std::optional<Input>& input) {
        if (input && input->kind == Input::Kind::Quit) {
            stoppedByViewer_ = true;
            viewerStatus_ = input->status;
        }
    };
    if (speed_ <= 0) {
        heed(display_->WaitInput(0, WaitKind::Time));
        return;
    }
    // Measured from the start and not from the last wait, so that delays do not add up. At speed
    // 2, ten seconds of game clock are due five seconds after realStart_.
    const auto target = realStart_ + static_cast<std::int64_t>(
                                         std::llround(static_cast<double>(clock_ - start_.startClock) / speed_));
    // In short steps, so that a stop signal is heeded soon even by a
    // display that sleeps through one.
    constexpr std::int64_t kLongestStepMicros = 250'000;
    while (!stoppedByViewer_) {
        if ((stopSignal_ = StopSignals::Caught()) != 0) break;
        const std::int64_t now = display_->MonotonicMicros();
        if (now >= target) break;
        // The display may return early, for instance with a key, so the loop works out the
        // remaining time again.
        heed(display_->WaitInput(std::min(target - now, kLongestStepMicros), WaitKind::Time));
    }
}

// Keeps a steered replay in step with the recording's clock at the pace the
// viewer asks for now. The game shows the wait's screen at `from` and takes
// its input at clock_; in between the replay may stand still, and go on one
// wait at a time. At full speed it still lets the display's page breathe
// now and then, so that the viewer's controls are heard.
void ReplayDevice::PaceSteered(std::int64_t from) {
    auto heed = [this](const std::optional<Input>& input) {
        if (input && input->kind == Input::Kind::Quit) {
            stoppedByViewer_ = true;
            viewerStatus_ = input->status;
        }
    };
    // Where the replay's time has got to within this wait.
    auto reached = [&](std::int64_t now) {
        if (anchorSpeed_ <= 0) return from;
        const auto played = static_cast<std::int64_t>(std::llround(static_cast<double>(now - anchorReal_) * anchorSpeed_));
        return std::clamp(anchorClock_ + played, from, clock_);
    };
    constexpr std::int64_t kLongestStepMicros = 250'000;
    constexpr std::int64_t kFullSpeedBreathMicros = 40'000;
    steering_->At(waits_, from);
    while (!stoppedByViewer_) {
        if ((stopSignal_ = StopSignals::Caught()) != 0) break;
        const std::optional<double> speed = steering_->Speed();
        const std::int64_t now = display_->MonotonicMicros();
        if (!speed) {
            anchorSpeed_ = -1;  // the clock stands still with the replay
            if (steering_->TakeStep()) break;
            heed(display_->WaitInput(-1, WaitKind::Time));
            continue;
        }
        if (*speed <= 0) {
            anchorSpeed_ = -1;
            if (now - lastYield_ >= kFullSpeedBreathMicros) {
                heed(display_->WaitInput(1000, WaitKind::Time));
                lastYield_ = display_->MonotonicMicros();
            }
            break;
        }
        if (anchorSpeed_ != *speed) {
            // The time played so far is kept; the rest goes at the new pace.
            anchorClock_ = reached(now);
            anchorReal_ = now;
            anchorSpeed_ = *speed;
        }
        const std::int64_t target =
            anchorReal_ + static_cast<std::int64_t>(std::llround(static_cast<double>(clock_ - anchorClock_) / *speed));
        if (now >= target) break;
        heed(display_->WaitInput(std::min(target - now, kLongestStepMicros), WaitKind::Time));
        // A long wait (a pause of the game's own) shows its clock going.
        steering_->At(waits_, reached(display_->MonotonicMicros()));
    }
}

// The last few keys, written as the recording writes them, for a report.
void ReplayDevice::NoteKey(const std::string& key) {
    constexpr std::size_t kKept = 24;
    // From the 25th key on, each new one pushes out the oldest, up to and including the first
    // space. This needs keys to be escaped without bare spaces.
    if (++keysNoted_ > kKept) recentKeys_.erase(0, recentKeys_.find(' ') + 1);
    if (!recentKeys_.empty()) recentKeys_ += ' ';
    recentKeys_ += recording::EscapeBytes(key);
}

void ReplayDevice::StartTone(double hertz, int milliseconds) {
    // At full speed the replay does not keep time, so it stays silent.
    if (display_ && speed_ > 0) display_->StartTone(hertz, milliseconds);
}

void ReplayDevice::Beep() {
    if (display_ && speed_ > 0) display_->Beep();
}

bool ReplayDevice::Agrees(int status) {
    if (differs_) return false;
    if (stoppedByViewer_ || stopSignal_) {
        report_ = Fill("toisto pysäytettiin odotuksessa {1}"_cl, {std::to_string(waits_)});
        return false;
    }
    if (!refusal_ && Pull()) {
        report_ = Fill("peli päättyi (paluuarvo {1}) odotuksen {2} jälkeen, vaikka tallenne jatkuu (rivi {3}); sen "
                       "viimeinen ruutu:\n{4}"_cl,
                       {std::to_string(status), std::to_string(waits_), std::to_string(current_.line),
                        Boxed(cells_, rows_)});
        return false;
    }
    if (refusal_) return false;  // Refusal() tells why
    if (status != start_.exitStatus) {
        report_ = Fill("peli päättyi paluuarvoon {1}, tallenne paluuarvoon {2}"_cl,
                       {std::to_string(status), std::to_string(start_.exitStatus)});
        return false;
    }
    return true;
}

}  // namespace vorka
