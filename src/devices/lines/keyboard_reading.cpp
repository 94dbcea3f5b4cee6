#include "devices/lines/keyboard_reading.hpp"

#include "devices/lines/plain_keys.hpp"
#include "base/cp437.hpp"

namespace vorka {

namespace {

constexpr std::int64_t kRunningInterval = 1'000'000;  // micros between two readings while the game runs
constexpr std::int64_t kMovingInterval = 10'000'000;  // ... and of the rows that move in their place
constexpr std::size_t kMaxLineLength = 255;          // what the game's line reader keeps

}  // namespace

std::string KeyboardReading::Present(const Frame& frame, std::int64_t now) {
    std::string out;
    if (screen_.WouldLose(frame)) {
        out = screen_.TakeChanges(false);
        lastSaid_ = now;
    }
    screen_.Show(frame);
    return out;
}

// At a prompt the screen so far is said; while the game runs by itself, at
// most once a second.
std::string KeyboardReading::Waiting(WaitKind kind, std::int64_t now) {
    kind_ = kind;
    if (finished_) return {};
    if (kind == WaitKind::Key) {
        lastSaid_ = lastWhole_ = now;
        return screen_.KeyWait();
    }
    if (kind == WaitKind::Line) {
        if (inLine_) return {};
        lastSaid_ = lastWhole_ = now;
        return screen_.TakeChanges(true);
    }
    std::string out;
    if (screen_.Changed()) {
        if (now - lastWhole_ >= kMovingInterval) {
            lastSaid_ = lastWhole_ = now;
            out = screen_.TakeChanges(false);
        } else if (now - lastSaid_ >= kRunningInterval && screen_.HasNews()) {
            lastSaid_ = now;
            out = screen_.TakeChanges(false, true);
        }
    }
    if (kind == WaitKind::Poll)
        if (const std::string said = door_.Follow(screen_.Cells(), kTextRows); !said.empty())
            out += screen_.Note(said.substr(0, said.size() - 1));
    return out;
}

// A line is kept key by key as the game's line reader keeps it, and said
// once at its Enter; any other key is said on its own.
std::string KeyboardReading::Typed(const std::string& key) {
    if (kind_ == WaitKind::Time || kind_ == WaitKind::Poll) {
        // Typed while the game runs: no prompt asked for it. A turn in the
        // door game says where things stand.
        std::string out = screen_.Note(NameOfKey(key, screen_.Speaks()));
        if (kind_ == WaitKind::Poll && key.size() == 2 && key[0] == '\0' && door_.Showing())
            if (const std::string where = door_.Where(screen_.Cells(), kTextRows); !where.empty())
                out += screen_.Note(where.substr(0, where.size() - 1));
        return out;
    }
    if (kind_ == WaitKind::Key) return screen_.Answered(NameOfKey(key, screen_.Speaks()), {});  // the cue's answer
    if (key == "\r" || key == "\n") {
        inLine_ = false;
        const std::string line = Cp437ToUtf8(line_);
        line_.clear();
        return screen_.AnsweredOnScreen(line);
    }
    inLine_ = true;
    if (key == "\b") {
        if (!line_.empty()) line_.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && line_.size() < kMaxLineLength) {
        line_ += key;
    }
    return {};
}

std::string KeyboardReading::Beep() {
    if (mute_ || finished_) return {};
    return screen_.TakeChanges(false) + screen_.Note(screen_.Words().beep);
}

std::string KeyboardReading::Finish() {
    if (finished_) return {};
    finished_ = true;
    return screen_.Finish() + std::string(screen_.Words().gameOver) + "\n";
}

}  // namespace vorka
