#include "wrappers/transcript/transcript_device.hpp"

#include "devices/lines/plain_keys.hpp"
#include "base/cp437.hpp"

namespace vorka {

namespace {

constexpr std::int64_t kRunningInterval = 1'000'000;
constexpr std::size_t kMaxLineLength = 255;  // what the game's line reader keeps

}  // namespace

TranscriptDevice::TranscriptDevice(Device& inner, OutputFile& file, const std::string& heading, bool mute)
    : ForwardingDevice(inner), file_(file), mute_(mute) {
    Write(heading + "\n");
}

TranscriptDevice::~TranscriptDevice() { Finish(); }

void TranscriptDevice::Write(const std::string& text) {
    if (text.empty()) return;
    file_.Write(text);
    file_.Flush();
}

void TranscriptDevice::Finish() {
    if (finished_) return;
    finished_ = true;
    Write(screen_.Finish());
}

void TranscriptDevice::Present(const Frame& frame, std::span<const CellRun> changed) {
    if (screen_.WouldLose(frame)) {
        Write(screen_.TakeChanges(false));
        lastWritten_ = Inner().MonotonicMicros();
    }
    screen_.Show(frame);
    Inner().Present(frame, changed);
}

// At a prompt the screen so far is written; while the game runs by itself,
// at most once a second.
void TranscriptDevice::Waiting(WaitKind kind) {
    kind_ = kind;
    const bool prompt = kind == WaitKind::Key || kind == WaitKind::Line;
    if (prompt && !inLine_) {
        Write(screen_.TakeChanges(true));
        lastWritten_ = Inner().MonotonicMicros();
    } else if (!prompt && screen_.Changed()) {
        const std::int64_t now = Inner().MonotonicMicros();
        if (now - lastWritten_ >= kRunningInterval) {
            Write(screen_.TakeChanges(false));
            lastWritten_ = now;
        }
    }
}

// A line is kept key by key as the game's line reader keeps it, and said
// once at its Enter; any other key is said on its own.
void TranscriptDevice::Typed(const std::string& key) {
    if (kind_ == WaitKind::Time || kind_ == WaitKind::Poll) {
        Write(screen_.Note(NameOfKey(key)));  // typed while the game runs: no prompt asked for it
        return;
    }
    if (kind_ == WaitKind::Key) {
        // A character answers on its prompt's line; a named key stands on its own.
        inLine_ = false;
        const std::string name = NameOfKey(key);
        Write(name.starts_with('<') ? screen_.Note(name) : screen_.Answered(name, {}));
        return;
    }
    if (key == "\r" || key == "\n") {
        inLine_ = false;
        Write(screen_.AnsweredOnScreen(Cp437ToUtf8(line_)));
        line_.clear();
        return;
    }
    inLine_ = true;
    if (key == "\b") {
        if (!line_.empty()) line_.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && line_.size() < kMaxLineLength) {
        line_ += key;
    }
}

std::optional<Input> TranscriptDevice::WaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    Waiting(kind);
    auto input = Inner().WaitInput(timeoutMicros, kind);
    if (input && input->kind == Input::Kind::Key) Typed(input->key);
    return input;
}

void TranscriptDevice::Beep() {
    Inner().Beep();
    if (!mute_) Write(screen_.TakeChanges(false) + screen_.Note(kBeepMark));
}

}  // namespace vorka
