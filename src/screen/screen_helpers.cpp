/*
 * Draws the frames, menus and headers that location screens share, all through the console passed
 * in. FramedMenu depends on where DrawFrame leaves the cursor: it steps back up into the frame
 * before ShowSection writes the menu text.
 */
#include "screen/screen_helpers.hpp"

#include <string>

#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

constexpr char kBlock = '\xDB';  // █

void DrawFrame(Console& console, std::int16_t innerRows, int width) {
    console.SetColour(2);
    const std::string bar(static_cast<std::size_t>(width), kBlock);
    const std::string inner = std::string(static_cast<std::size_t>(width - 1), ' ') + kBlock;
    console.WriteLine(bar);
    for (int i = 0; i < innerRows; ++i) console.WriteLine(inner);
    console.WriteLine(bar);
    console.SetColour(7);
}

}  // namespace

void MenuFrame(Console& console, std::int16_t innerRows) { DrawFrame(console, innerRows, 28); }

void WideMenuFrame(Console& console, std::int16_t innerRows) { DrawFrame(console, innerRows, 41); }

void WriteMoney(Console& console, long money) {
    console.WriteFormatted("####.## mk", {static_cast<double>(money)}, true);
}

void FramedMenu(Console& console, std::int16_t innerRows, std::string_view menuLabel, bool wide) {
    if (wide)
        WideMenuFrame(console, innerRows);
    else
        MenuFrame(console, innerRows);
    // The cursor stands just below the bottom bar. With 5 inner rows and the top bar on row 1 it
    // is on row 8, and 6 up is row 2, the first inner row. A negative count draws no inner rows,
    // so it counts as 0.
    const int rowsUp = (innerRows > 0 ? innerRows : 0) + 1;
    console.Locate(console.Row() - rowsUp, 1);
    ShowSection(console, menuLabel);
}

float ReadChoice(Console& console, std::string_view prompt, bool question) {
    // An empty line or text with no number in front gives 0, and "2abc" gives 2.
    return static_cast<float>(NumberValue(console.ReadText(prompt, question)));
}

void RoomHeader(Console& console, std::string_view descriptionLabel, std::string_view title, long money) {
    console.Clear();
    ShowSection(console, descriptionLabel);
    console.SetColour(3);
    console.WriteLine(title);
    WriteMoney(console, money);
}

}  // namespace vorka
