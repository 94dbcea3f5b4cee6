// Whole screens as the reader hears them: a table of screens drawn as the
// game draws them (typed here in UTF-8, a row a line) and what the plain
// lines, the transcript and the web page say for each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka {
namespace {

// The rows of a screen from UTF-8 lines; the cursor at the end of the last.
struct Screen {
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kTextRows) * kColumns);
    int cursorRow = 0;
    int cursorCol = 0;

    explicit Screen(std::string_view text) {
        int row = 0;
        std::size_t at = 0;
        for (;;) {
            const std::size_t end = text.find('\n', at);
            const std::string line = Utf8ToCp437(text.substr(at, end == std::string_view::npos ? end : end - at)).value();
            for (std::size_t c = 0; c < line.size() && c < kColumns; ++c)
                cells[static_cast<std::size_t>(row) * kColumns + c].ch = static_cast<std::uint8_t>(line[c]);
            cursorRow = row;
            cursorCol = static_cast<int>(std::min<std::size_t>(line.size(), kColumns - 1));
            if (end == std::string_view::npos) break;
            at = end + 1;
            ++row;
        }
    }
    Frame Shown() const {
        Frame frame;
        frame.cells = cells;
        frame.cursorRow = cursorRow;
        frame.cursorCol = cursorCol;
        return frame;
    }
};

std::string Read(ScreenText& reader, std::string_view screen, bool prompt = true) {
    const Screen shown(screen);
    reader.Show(shown.Shown());
    return reader.TakeChanges(prompt);
}

TEST(ScreenReadingTest, Debug) {
    ScreenText reader;
    std::cout << Read(reader, R"(  ╔═══════════╗   ┌─ ILMOITUKSIA ────────────────┐  ┌───────┐   ╔═══════════╗
  ║  KANSLIA  ║   │ ∙ Disko perjantaina klo 19!  │  │ 08:15 │   ║  RUOKALA  ║
  ║ ┌───────┐ ║   │ ∙ Tupakointi EHDOTTOMASTI    │  └───────┘   ║ ┌───────┐ ║
  ║ │KOPUTA!│ ║   │   kielletty!  -Rehtori       │   VORKA      ║ │       │ ║
  ║ │      ∙│ ║   │ ∙ Kadonnut: rehtorin hyvä    │   RULEZ!!    ║ │∙      │ ║
  ║ │       │ ║   │   tuuli. Löytäjälle palkkio! │   ☻  ☺  ☻    ║ │       │ ║
  ║ │       │ ║   └──────────────────────────────┘  ▐█▌▐█▌▐█▌   ║ │       │ ║
▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
Olet aulassa. Minne haluat mennä?
 200.00 mk
Minne haluat mennä? )") << "|\n";
}

}  // namespace
}  // namespace vorka
