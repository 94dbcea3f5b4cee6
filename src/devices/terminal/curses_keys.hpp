// The keyboard as the terminal library reads it, turned into the keys the
// game knows from the PC: arrows and the other function keys as NUL and
// their scan code, Enter, Backspace and typed characters as their code
// page 437 bytes, Ctrl-C as the end of the game.
#pragma once

#include <cwchar>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/device.hpp"

namespace vorka::tty {

class KeyDecoder;

// What get_wch read (status and character, KEY_CODE_YES for a function key)
// means to the game; nothing for keys the game has no use for. A resize is
// the device's own business and never asked about here.
std::optional<Input> InputOfCursesKey(int status, wint_t wch);

// The keys typed at the terminal, read without blocking as they come: a
// character's bytes in the locale's character set (see key_decoder.hpp),
// the function keys as the library recognised them. Keys are kept in order
// until they are taken, a quit ahead of them.
//
// While the terminal is too small to show the game, keys typed are dropped:
// they were meant for the size message, and an Enter kept for later would
// answer the name prompt with nothing. Keys typed before then wait.
class CursesKeyboard {
public:
    // codeset as nl_langinfo(CODESET) names it.
    explicit CursesKeyboard(std::string_view codeset);
    ~CursesKeyboard();
    CursesKeyboard(const CursesKeyboard&) = delete;
    CursesKeyboard& operator=(const CursesKeyboard&) = delete;

    // Reads all the terminal has sent; `resized` is called at once where the
    // library saw the terminal's size change (the keys after it may meet a
    // terminal that became too small).
    void ReadAvailable(const std::function<void()>& resized);

    void SetTooSmall(bool tooSmall) { tooSmall_ = tooSmall; }

    // A quit when one came, else the oldest key (none while too small).
    std::optional<Input> Take();

    // How long a wait may last while a character's bytes are still coming,
    // in milliseconds; nothing when no bytes wait.
    std::optional<std::int64_t> RestOfCharacterMicros() const;

private:
    void Add(int status, wint_t wch);
    void AddCharacters(const std::u32string& characters);

    std::unique_ptr<KeyDecoder> decoder_;
    std::deque<Input> pending_;
    std::optional<Input> quit_;
    std::int64_t lastByteMicros_ = 0;
    bool tooSmall_ = false;
};

}  // namespace vorka::tty
