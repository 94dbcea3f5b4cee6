// The typed-bytes reader fed arbitrary bytes in several character sets: it
// makes only real characters, never more than it was given bytes, and an
// unreadable byte never takes a plain ASCII key with it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/terminal/key_decoder.hpp"

namespace {

constexpr const char* kCodesets[] = {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15", "EUC-JP"};
constexpr std::size_t kCodesetCount = sizeof kCodesets / sizeof kCodesets[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t which = data[0] % kCodesetCount;
    const std::size_t flushEvery = data[0] / kCodesetCount;  // 0: only at the end, as after a pause
    vorka::tty::KeyDecoder decoder(kCodesets[which]);
    std::u32string out;
    std::string asciiIn;
    for (std::size_t i = 1; i < size; ++i) {
        decoder.Feed(data[i], out);
        if (data[i] < 0x80) asciiIn.push_back(static_cast<char>(data[i]));
        if (flushEvery != 0 && i % flushEvery == 0) decoder.Flush(out);
    }
    decoder.Flush(out);
    if (decoder.Waiting()) std::abort();
    if (out.size() > size - 1) std::abort();
    std::string asciiOut;
    for (char32_t ch : out) {
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) std::abort();
        if (ch < 0x80) asciiOut.push_back(static_cast<char>(ch));
    }
    if (asciiOut != asciiIn) std::abort();
    // Latin-1 reads every byte as the character of its value.
    if (which == 2) {
        if (out.size() != size - 1) std::abort();
        for (std::size_t i = 1; i < size; ++i)
            if (out[i - 1] != data[i]) std::abort();
    }
    return 0;
}
