#include "devices/terminal/curses_keys.hpp"

#include <curses.h>

#include <string>
#include <string_view>
#include <utility>

namespace vorka::tty {

std::optional<Input> InputOfCursesKey(int status, wint_t wch) {
    if (status == KEY_CODE_YES) {
        if (wch == KEY_BACKSPACE) return Input{Input::Kind::Key, std::string(kKeyBackspace)};
        if (wch == KEY_ENTER) return Input{Input::Kind::Key, std::string(kKeyEnter)};
        static const std::pair<int, std::string_view> kExtended[] = {
            {KEY_UP, kKeyUp},           {KEY_DOWN, kKeyDown},        {KEY_LEFT, kKeyLeft},
            {KEY_RIGHT, kKeyRight},     {KEY_HOME, kKeyHome},        {KEY_A1, kKeyHome},
            {KEY_END, kKeyEnd},         {KEY_C1, kKeyEnd},           {KEY_PPAGE, kKeyPageUp},
            {KEY_A3, kKeyPageUp},       {KEY_NPAGE, kKeyPageDown},   {KEY_C3, kKeyPageDown},
            {KEY_DC, kKeyDelete},       {KEY_IC, kKeyInsert},        {KEY_B2, {"\0L", 2}},
            {KEY_BTAB, {"\0\x0F", 2}},   {KEY_F(11), {"\0\x85", 2}},  {KEY_F(12), {"\0\x86", 2}}};
        for (const auto& [code, key] : kExtended)
            if (static_cast<int>(wch) == code) return Input{Input::Kind::Key, std::string(key)};
        for (int f = 1; f <= 10; ++f)
            if (static_cast<int>(wch) == KEY_F(f))
                return Input{Input::Kind::Key, std::string{'\0', static_cast<char>(kScanF1 + f - 1)}};
        return std::nullopt;
    }
    if (wch == 3) return Input{Input::Kind::Quit, {}, 130};  // Ctrl-C: the raw terminal hands it over as a byte
    if (auto key = KeyOfCharacter(static_cast<char32_t>(wch))) return Input{Input::Kind::Key, *key};
    return std::nullopt;
}

}  // namespace vorka::tty
