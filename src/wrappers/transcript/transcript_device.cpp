/*
 * Passes display, input and beep calls to the inner device, while the text reading_ makes of them
 * is appended to the caller's file.
 */
#include "wrappers/transcript/transcript_device.hpp"

namespace vorka {

TranscriptDevice::TranscriptDevice(Device& inner, OutputFile& file, const std::string& heading, bool mute,
                                   Language language)
    : ForwardingDevice(inner), file_(file), reading_(mute, language) {
    Write(heading + "\n");
}

TranscriptDevice::~TranscriptDevice() { Finish(); }

void TranscriptDevice::Write(const std::string& text) {
    if (text.empty()) return;
    file_.Write(text);
    file_.Flush();
}

// The destructor calls this too; finished_ keeps an earlier explicit call from writing the ending
// twice.
void TranscriptDevice::Finish() {
    if (finished_) return;
    finished_ = true;
    Write(reading_.Finish());
}

void TranscriptDevice::Present(const Frame& frame) {
    Write(reading_.Present(frame, Inner().MonotonicMicros()));
    Inner().Present(frame);
}

std::optional<Input> TranscriptDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    // Written before the wait blocks, so the prompt is already flushed and precedes its answer.
    Write(reading_.Waiting(kind, Inner().MonotonicMicros()));
    auto input = Inner().WaitInput(timeoutMicros, kind);
    // A wait without input, or input other than a key, is returned unrecorded.
    if (input && input->kind == Input::Kind::Key) Write(reading_.Typed(input->key));
    return input;
}

void TranscriptDevice::Beep() {
    Inner().Beep();
    Write(reading_.Beep());
}

}  // namespace vorka
