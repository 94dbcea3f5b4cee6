// The bytes a terminal sends for typed characters, read in the character
// set of the player's locale (nl_langinfo(CODESET)).
//
// A UTF-8 locale reads UTF-8. Any other named character set (ISO-8859-1,
// ISO-8859-15, EUC-JP ...) is read through iconv. The C and POSIX locales
// name plain ASCII, yet the terminal behind them very often sends UTF-8, or
// Latin-1 on an old set-up: there a byte above 127 starts a UTF-8 character
// when the bytes after it say so, and is otherwise the Latin-1 character of
// that byte. So ä typed as C3 A4 and ä typed as E4 are both ä.
//
// A byte that cannot be read is dropped on its own (or, in the C locale,
// read as Latin-1): it never takes the characters after it. Bytes that
// start a character wait for the rest; when nothing more comes (Flush) they
// count as unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorka::tty {

class KeyDecoder {
public:
    enum class Mode { Utf8, AsciiOrLatin1, Iconv };

    // codeset as nl_langinfo(CODESET) names it; a set iconv does not know
    // is read as in the C locale.
    explicit KeyDecoder(std::string_view codeset);
    ~KeyDecoder();
    KeyDecoder(const KeyDecoder&) = delete;
    KeyDecoder& operator=(const KeyDecoder&) = delete;

    Mode Reading() const { return mode_; }

    // Takes one byte and appends to out the characters it completes.
    void Feed(std::uint8_t byte, std::u32string& out);

    // Whether bytes wait for the rest of their character.
    bool Waiting() const { return !pending_.empty(); }

    // The rest of a waiting character is not coming: appends what the
    // waiting bytes are on their own.
    void Flush(std::u32string& out);

private:
    void FeedUtf8(std::uint8_t byte, std::u32string& out);
    void FeedIconv(std::uint8_t byte, std::u32string& out);
    void Unreadable(std::u32string& out);

    Mode mode_ = Mode::Utf8;
    std::string pending_;
    std::size_t expected_ = 0;  // length of the UTF-8 character begun in pending_
    void* iconv_ = nullptr;     // iconv_t, when mode_ is Iconv
};

}  // namespace vorka::tty
