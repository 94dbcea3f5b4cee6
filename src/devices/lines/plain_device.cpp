#include "devices/lines/plain_device.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "devices/lines/plain_keys.hpp"
#include "base/stop_signals.hpp"
#include "devices/lines/reader_words.hpp"
#include "base/system_clock.hpp"
#include "base/cp437.hpp"

namespace vorka {

namespace {

constexpr std::int64_t kRunningInterval = 1'000'000;  // micros between two writes while the game runs
constexpr std::int64_t kMovingInterval = 10'000'000;  // ... and of the rows that move in their place
constexpr std::size_t kLongestLine = 4096;           // a longer line is cut there

}  // namespace

PlainDevice::PlainDevice(PlainOptions options)
    : options_(options), echo_(isatty(options.input) == 0), screen_(options.language), door_(options.language),
      lastWritten_(SteadyMicros()), lastWhole_(lastWritten_) {}

PlainDevice::~PlainDevice() {
    try {
        Finish();
    } catch (...) {  // nothing to do about a failing output on the way out
    }
}

void PlainDevice::Present(const Frame& frame) {
    // Text about to go (a screen cleared within its second) is said first.
    if (screen_.WouldLose(frame)) {
        Write(screen_.TakeChanges(false));
        lastWritten_ = SteadyMicros();
    }
    screen_.Show(frame);
}

std::int64_t PlainDevice::MonotonicMicros() { return SteadyMicros(); }

double PlainDevice::SecondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

void PlainDevice::Write(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(options_.output, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR && StopSignals::Caught() == 0) continue;
        if (n <= 0) return;  // the reader has gone (or the game is asked to stop); the game goes on to its end
        at += static_cast<std::size_t>(n);
    }
}

void PlainDevice::Finish() {
    if (finished_) return;
    finished_ = true;
    Write(screen_.Finish() + std::string(screen_.Words().gameOver) + "\n");
}

// The reader's key: the screen again, or in the door game where things stand.
std::string PlainDevice::Again() {
    if (door_.Showing()) {
        const std::string where = door_.Where(screen_.Cells(), kTextRows);
        if (!where.empty()) return screen_.Note(where.substr(0, where.size() - 1));
    }
    return screen_.ReadAgain();
}

// The input has ended: what is left of the screen, then the end of the game,
// as a closed window gives it.
Input PlainDevice::EndOfInput() {
    Finish();
    return Input{Input::Kind::Quit, {}, 0};
}

void PlainDevice::Beep() {
    if (options_.mute) return;
    Write(screen_.TakeChanges(false) + screen_.Note(screen_.Words().beep));
    lastWritten_ = SteadyMicros();
}

PlainDevice::Read PlainDevice::ReadLine(std::int64_t timeoutMicros, std::string& line) {
    const std::int64_t deadline = timeoutMicros < 0 ? -1 : SteadyMicros() + timeoutMicros;
    for (;;) {
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos || buffer_.size() >= kLongestLine || (ended_ && !buffer_.empty())) {
            const std::size_t cut = end != std::string::npos ? end : std::min(buffer_.size(), kLongestLine);
            line = buffer_.substr(0, cut);
            buffer_.erase(0, end != std::string::npos ? cut + 1 : cut);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Read::Line;
        }
        if (ended_) return Read::End;
        int wait = -1;
        if (deadline >= 0) wait = static_cast<int>(std::max<std::int64_t>(0, (deadline - SteadyMicros() + 999) / 1000));
        // A signal noted ends the wait too, also one that came just before it.
        pollfd in[2] = {{options_.input, POLLIN, 0}, {StopSignals::WakeFd(), POLLIN, 0}};
        const int ready = ::poll(in, in[1].fd >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno == EINTR) return Read::Timeout;  // a signal: the console asks again
        if (ready == 0 || StopSignals::Caught() != 0) return Read::Timeout;
        if ((in[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return Read::Timeout;
        char chunk[4096];
        const ssize_t n = ::read(options_.input, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ended_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<Input> PlainDevice::NextPending() {
    if (pending_.empty()) return std::nullopt;
    Input input{Input::Kind::Key, pending_.front(), 0};
    pending_.pop_front();
    return input;
}

// A key wait or a line prompt: the screen is written, and one line read.
std::optional<Input> PlainDevice::Prompted(std::int64_t timeoutMicros, WaitKind kind) {
    const bool forLine = kind == WaitKind::Line;
    running_ = false;
    if (!pending_.empty()) {
        // The rest of a typed line goes on to its Enter; the keys of a line
        // typed at a key wait go to the key waits after it, not to a line.
        if (pendingLine_ || !forLine) return NextPending();
        pending_.clear();
    }
    Write(forLine ? screen_.TakeChanges(true) : screen_.KeyWait());
    lastWritten_ = lastWhole_ = SteadyMicros();
    std::string line;
    for (;;) {
        switch (ReadLine(timeoutMicros, line)) {
            case Read::Timeout: return std::nullopt;
            case Read::End: return EndOfInput();
            case Read::Line: break;
        }
        if (!IsReadAgain(line)) break;
        if (echo_) Write(screen_.Note(line));
        Write(Again() + (forLine ? "" : screen_.KeyWait()));
    }
    const std::string bytes = TypedToCp437(line);
    const std::string shown = Cp437ToUtf8(bytes);  // no control character of the input is echoed
    const auto named = KeyOfName(line);
    // A named key typed at a line prompt stands on its own line; at a key
    // wait it answers the cue.
    const std::string answer = named && forLine ? screen_.Note(shown) : screen_.Answered(shown, forLine ? bytes : std::string());
    if (echo_) Write(answer);
    pendingLine_ = forLine && !named;
    if (named) {
        pending_.push_back(*named);
    } else if (forLine) {
        for (char c : bytes) pending_.emplace_back(1, c);
        pending_.emplace_back("\r");
    } else if (bytes.empty()) {
        pending_.emplace_back("\r");
    } else {
        for (char c : bytes) pending_.emplace_back(1, c);
    }
    return NextPending();
}

// A look at the keyboard while the game runs by itself. Right after a prompt
// (a drain of keys typed ahead) it finds nothing, so that no line meant for
// the next prompt is lost; after the game has waited for time, one line or
// one key left of a line.
std::optional<Input> PlainDevice::Polled() {
    WriteRunning();
    // The door game looks at the keys once a frame, before it steps: the
    // field is followed there, and only there.
    if (const std::string said = door_.Follow(screen_.Cells(), kTextRows); !said.empty())
        Write(screen_.Note(said.substr(0, said.size() - 1)));
    if (!running_) return std::nullopt;
    if (!pending_.empty() && !pendingLine_) {
        running_ = false;
        return NextPending();
    }
    std::string line;
    switch (ReadLine(0, line)) {
        case Read::Timeout: return std::nullopt;
        case Read::End: return EndOfInput();
        case Read::Line: break;
    }
    running_ = false;
    pending_.clear();
    pendingLine_ = false;
    const std::string bytes = TypedToCp437(line);
    const std::string answer = screen_.Note(Cp437ToUtf8(bytes));  // on a line of its own: no prompt asked for it
    if (echo_) Write(answer);
    if (IsReadAgain(line)) {
        Write(Again());
        return std::nullopt;
    }
    if (const auto named = KeyOfName(line)) {
        pending_.push_back(*named);
        // A turn in the door game: where things stand as it turns.
        if (door_.Showing() && named->size() == 2 && (*named)[0] == '\0') {
            const std::string where = door_.Where(screen_.Cells(), kTextRows);
            if (!where.empty()) Write(screen_.Note(where.substr(0, where.size() - 1)));
        }
    }
    else if (bytes.empty())
        pending_.emplace_back("\r");
    else
        for (char c : bytes) pending_.emplace_back(1, c);
    return NextPending();
}

void PlainDevice::WriteRunning() {
    if (!screen_.Changed()) return;
    const std::int64_t now = SteadyMicros();
    if (now >= lastWhole_ + kMovingInterval) {
        Write(screen_.TakeChanges(false));
        lastWritten_ = lastWhole_ = now;
    } else if (now >= lastWritten_ + kRunningInterval && screen_.HasNews()) {
        Write(screen_.TakeChanges(false, true));
        lastWritten_ = now;
    }
}

// When WriteRunning has something to write next, -1 for nothing.
std::int64_t PlainDevice::NextRunningWrite() const {
    if (!screen_.Changed()) return -1;
    const std::int64_t whole = lastWhole_ + kMovingInterval;
    return screen_.HasNews() ? std::min(whole, lastWritten_ + kRunningInterval) : whole;
}

// A pause: nothing is read; what the screen shows is written once its second
// has come, during the pause if need be.
void PlainDevice::Idle(std::int64_t timeoutMicros) {
    running_ = true;
    const std::int64_t deadline = SteadyMicros() + std::max<std::int64_t>(timeoutMicros, 0);
    for (;;) {
        WriteRunning();
        const std::int64_t now = SteadyMicros();
        if (now >= deadline || StopSignals::Caught() != 0) return;
        std::int64_t until = deadline;
        if (const std::int64_t next = NextRunningWrite(); next >= 0) until = std::min(until, std::max(now + 1000, next));
        pollfd wake{StopSignals::WakeFd(), POLLIN, 0};
        ::poll(&wake, wake.fd >= 0 ? 1 : 0, static_cast<int>(std::max<std::int64_t>(1, (until - now + 999) / 1000)));
    }
}

std::optional<Input> PlainDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    // Ctrl-C, a closed terminal, kill, a reader gone: the game quits as it
    // would in the terminal (a recording gets its end line), and the
    // program then ends by the signal.
    if (const int sig = StopSignals::Caught(); sig != 0) return Input{Input::Kind::Quit, {}, 128 + sig};
    if (finished_) return Input{Input::Kind::Quit, {}, 0};
    switch (kind) {
        case WaitKind::Key:
        case WaitKind::Line: return Prompted(timeoutMicros, kind);
        case WaitKind::Poll: return Polled();
        case WaitKind::Time:
            if (timeoutMicros < 0) return Prompted(timeoutMicros, kind);
            Idle(timeoutMicros);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vorka
