#include "devices/terminal/key_decoder.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace vorka::tty {

namespace {

// The longest character of any set iconv reads here (GB18030 and UTF-8 have
// four bytes, EUC-TW four); longer waits are a broken start byte.
constexpr std::size_t kLongestCharacter = 8;

std::string Canonical(std::string_view name) {
    std::string out;
    // ASCII by hand: under tr_TR toupper leaves i as it is.
    for (char c : name) {
        if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

bool IsAscii(const std::string& canonical) {
    return canonical.empty() || canonical == "ANSIX341968" || canonical == "ASCII" || canonical == "USASCII" ||
           canonical == "646" || canonical == "POSIX" || canonical == "C";
}

// The range the second byte of a UTF-8 character may take after lead
// (the rest are always 80-BF): no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool FitsSecond(std::uint8_t lead, std::uint8_t b) {
    if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
    if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
    if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
    if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
    return b >= 0x80 && b <= 0xBF;
}

std::size_t Utf8Length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char32_t Utf8Value(const std::string& bytes) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    char32_t cp = lead & (bytes.size() == 2 ? 0x1F : bytes.size() == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < bytes.size(); ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3F);
    return cp;
}

}  // namespace

KeyDecoder::KeyDecoder(std::string_view codeset) {
    const std::string canonical = Canonical(codeset);
    if (canonical == "UTF8") {
        mode_ = Mode::Utf8;
    } else if (IsAscii(canonical)) {
        mode_ = Mode::AsciiOrLatin1;
    } else {
        const std::string name(codeset);
        const iconv_t cd = iconv_open("UTF-32LE", name.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            mode_ = Mode::AsciiOrLatin1;
        } else {
            mode_ = Mode::Iconv;
            iconv_ = cd;
        }
    }
}

KeyDecoder::~KeyDecoder() {
    if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

void KeyDecoder::Feed(std::uint8_t byte, std::u32string& out) {
    if (mode_ == Mode::Iconv)
        FeedIconv(byte, out);
    else
        FeedUtf8(byte, out);
}

void KeyDecoder::Flush(std::u32string& out) {
    if (mode_ == Mode::Iconv) {
        // What a character set of several bytes could not finish is lost;
        // the shift state starts over.
        pending_.clear();
        iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
        return;
    }
    Unreadable(out);
}

// The bytes waiting in pending_ make no character: dropped, or in the C
// locale each one the Latin-1 character of its value.
void KeyDecoder::Unreadable(std::u32string& out) {
    if (mode_ == Mode::AsciiOrLatin1)
        for (char c : pending_) out.push_back(static_cast<std::uint8_t>(c));
    pending_.clear();
    expected_ = 0;
}

void KeyDecoder::FeedUtf8(std::uint8_t byte, std::u32string& out) {
    if (!pending_.empty()) {
        const bool fits = pending_.size() == 1 ? FitsSecond(static_cast<std::uint8_t>(pending_[0]), byte)
                                               : (byte & 0xC0) == 0x80;
        if (fits) {
            pending_.push_back(static_cast<char>(byte));
            if (pending_.size() == expected_) {
                out.push_back(Utf8Value(pending_));
                pending_.clear();
                expected_ = 0;
            }
            return;
        }
        // The character was broken off: what was begun is unreadable, and
        // this byte starts afresh.
        Unreadable(out);
    }
    if (byte < 0x80) {
        out.push_back(byte);
        return;
    }
    expected_ = Utf8Length(byte);
    if (expected_ == 0) {
        pending_.assign(1, static_cast<char>(byte));
        Unreadable(out);
        return;
    }
    pending_.assign(1, static_cast<char>(byte));
}

void KeyDecoder::FeedIconv(std::uint8_t byte, std::u32string& out) {
    pending_.push_back(static_cast<char>(byte));
    const auto cd = static_cast<iconv_t>(iconv_);
    while (!pending_.empty()) {
        char* in = pending_.data();
        std::size_t inLeft = pending_.size();
        char32_t converted[kLongestCharacter]{};
        char* to = reinterpret_cast<char*>(converted);
        std::size_t toLeft = sizeof converted;
        const std::size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        const std::size_t made = (sizeof converted - toLeft) / sizeof(char32_t);
        for (std::size_t k = 0; k < made; ++k) {
            // UTF-32LE as four bytes, whatever the machine's own order.
            const auto* b = reinterpret_cast<const unsigned char*>(&converted[k]);
            out.push_back(static_cast<char32_t>(b[0]) | static_cast<char32_t>(b[1]) << 8 |
                          static_cast<char32_t>(b[2]) << 16 | static_cast<char32_t>(b[3]) << 24);
        }
        pending_.erase(0, pending_.size() - inLeft);
        if (error == 0 || error == E2BIG) continue;
        if (error == EINVAL && pending_.size() < kLongestCharacter) return;  // the rest of it may come
        // An unreadable byte (or a start that went on too long): that byte
        // alone goes, and the ones after it are read again.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        pending_.erase(0, 1);
    }
}

}  // namespace vorka::tty
