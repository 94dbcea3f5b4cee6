/*
 * Turns what getch delivers into game input and queues it. Each read drains the terminal: plain
 * bytes pass through the decoder, library key codes go straight to the translation, and both end
 * in one queue in typing order. A quit has a slot of its own, so taking input yields it before
 * older keys. The caller alternates reading and taking, and limits its wait while a character is
 * half received.
 */
#include "devices/terminal/curses_keys.hpp"

#include <curses.h>

#include <algorithm>
#include <utility>

#include "base/system_clock.hpp"
#include "devices/terminal/key_decoder.hpp"

namespace vorka::tty {

namespace {

// How long the bytes of one typed character may straggle: a terminal sends
// them in one write, a slow link may split them.
constexpr std::int64_t kRestOfCharacterMicros = 100'000;

}  // namespace

std::optional<Input> InputOfCursesKey(int status, wint_t wch) {
    if (status == KEY_CODE_YES) {
        if (wch == KEY_BACKSPACE) return Input{Input::Kind::Key, std::string(kKeyBackspace)};
        if (wch == KEY_ENTER) return Input{Input::Kind::Key, std::string(kKeyEnter)};
        // The entries written out here give their length, since a leading NUL would otherwise end
        // the string at once.
        static const std::pair<int, std::string_view> kExtended[] = {
            {KEY_UP, kKeyUp},           {KEY_DOWN, kKeyDown},        {KEY_LEFT, kKeyLeft},
            {KEY_RIGHT, kKeyRight},     {KEY_HOME, kKeyHome},        {KEY_A1, kKeyHome},
            {KEY_END, kKeyEnd},         {KEY_C1, kKeyEnd},           {KEY_PPAGE, kKeyPageUp},
            {KEY_A3, kKeyPageUp},       {KEY_NPAGE, kKeyPageDown},   {KEY_C3, kKeyPageDown},
            {KEY_DC, kKeyDelete},       {KEY_IC, kKeyInsert},        {KEY_B2, {"\0L", 2}},
            {KEY_BTAB, {"\0\x0F", 2}},   {KEY_F(11), {"\0\x85", 2}},  {KEY_F(12), {"\0\x86", 2}}};
        for (const auto& [code, key] : kExtended)
            if (static_cast<int>(wch) == code) return Input{Input::Kind::Key, std::string(key)};
        // The scan codes of F1 to F10 are consecutive: F3 gives NUL and kScanF1 + 2.
        for (int f = 1; f <= 10; ++f)
            if (static_cast<int>(wch) == KEY_F(f))
                return Input{Input::Kind::Key, std::string{'\0', static_cast<char>(kScanF1 + f - 1)}};
        return std::nullopt;
    }
    // 130 is 128 + SIGINT (2), the form WaitInput uses for quits by signal.
    if (wch == 3) return Input{Input::Kind::Quit, {}, 130};  // Ctrl-C: the raw terminal hands it over as a byte
    if (auto key = KeyOfCharacter(static_cast<char32_t>(wch))) return Input{Input::Kind::Key, *key};
    return std::nullopt;
}

CursesKeyboard::CursesKeyboard(std::string_view codeset) : decoder_(std::make_unique<KeyDecoder>(codeset)) {}

CursesKeyboard::~CursesKeyboard() = default;

void CursesKeyboard::Add(int status, wint_t wch) {
    auto input = InputOfCursesKey(status, wch);
    if (!input) return;
    // A quit is kept even while the terminal is too small; a second one replaces the first.
    if (input->kind == Input::Kind::Quit)
        quit_ = std::move(*input);
    else if (!tooSmall_)
        pending_.push_back(std::move(*input));
}

void CursesKeyboard::AddCharacters(const std::u32string& characters) {
    for (char32_t ch : characters) Add(OK, static_cast<wint_t>(ch));
}

// The terminal's bytes come one at a time (function keys already
// recognised by the library) and are read as characters here, in the
// locale's own character set.
void CursesKeyboard::ReadAvailable(const std::function<void()>& resized) {
    std::u32string characters;
    for (;;) {
        const int key = getch();
        if (key == ERR) break;
        if (key >= KEY_MIN) {
            // A key code ends any half-received character. What was typed before it is queued
            // first, so order holds and a resize that makes the terminal too small cannot drop
            // those keys.
            decoder_->Flush(characters);
            AddCharacters(characters);
            characters.clear();
            if (key == KEY_RESIZE)
                resized();
            else
                Add(KEY_CODE_YES, static_cast<wint_t>(key));
            continue;
        }
        decoder_->Feed(static_cast<std::uint8_t>(key), characters);
        lastByteMicros_ = SteadyMicros();
    }
    // Bytes still incomplete stay in the decoder for the next call until 100 ms have passed since
    // the last one.
    if (decoder_->Waiting() && SteadyMicros() - lastByteMicros_ >= kRestOfCharacterMicros)
        decoder_->Flush(characters);
    AddCharacters(characters);
}

std::optional<Input> CursesKeyboard::Take() {
    if (quit_) return std::exchange(quit_, std::nullopt);
    if (tooSmall_ || pending_.empty()) return std::nullopt;
    Input input = std::move(pending_.front());
    pending_.pop_front();
    return input;
}

std::optional<std::int64_t> CursesKeyboard::RestOfCharacterMicros() const {
    if (!decoder_->Waiting()) return std::nullopt;
    // 30,000 microseconds after the last byte, 70,000 remain. The floor of 1 keeps an overdue wait
    // from going negative, which WaitInput uses for no time limit.
    return std::max<std::int64_t>(1, kRestOfCharacterMicros - (SteadyMicros() - lastByteMicros_));
}

}  // namespace vorka::tty
