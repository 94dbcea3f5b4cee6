#include "devices/terminal/curses_keys.hpp"

#include <curses.h>

#include <string>
#include <utility>

#include "devices/terminal/terminal_picture.hpp"

namespace vorka::tty {

std::optional<Input> InputOfCursesKey(int status, wint_t wch) {
    if (status == KEY_CODE_YES) {
        if (wch == KEY_BACKSPACE) return Input{Input::Kind::Key, "\b"};
        if (wch == KEY_ENTER) return Input{Input::Kind::Key, "\r"};
        static const std::pair<int, char> kExtended[] = {
            {KEY_UP, 'H'},    {KEY_DOWN, 'P'},  {KEY_LEFT, 'K'}, {KEY_RIGHT, 'M'},
            {KEY_HOME, 'G'},  {KEY_A1, 'G'},    {KEY_END, 'O'},  {KEY_C1, 'O'},
            {KEY_PPAGE, 'I'}, {KEY_A3, 'I'},    {KEY_NPAGE, 'Q'}, {KEY_C3, 'Q'},
            {KEY_DC, 'S'},    {KEY_IC, 'R'},    {KEY_B2, 'L'},   {KEY_BTAB, '\x0F'},
            {KEY_F(11), '\x85'}, {KEY_F(12), '\x86'}};
        char scan = 0;
        for (const auto& [code, letter] : kExtended)
            if (static_cast<int>(wch) == code) scan = letter;
        for (int f = 1; f <= 10; ++f)
            if (static_cast<int>(wch) == KEY_F(f)) scan = static_cast<char>(';' + f - 1);
        if (scan == 0) return std::nullopt;
        return Input{Input::Kind::Key, std::string{'\0', scan}};
    }
    if (wch == 3) return Input{Input::Kind::Quit, {}, 130};  // Ctrl-C: the raw terminal hands it over as a byte
    if (auto key = KeyOfCharacter(static_cast<char32_t>(wch))) return Input{Input::Kind::Key, *key};
    return std::nullopt;
}

}  // namespace vorka::tty
