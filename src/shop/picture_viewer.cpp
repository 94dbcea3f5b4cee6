#include "shop/picture_viewer.hpp"

#include <cmath>

#include "core/game.hpp"
#include "screen/console.hpp"
#include "screen/notice.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "base/file_places.hpp"
#include "base/game_files.hpp"
#include "core/text_cipher.hpp"

namespace vorka {

namespace {

constexpr int kPictures = 6;
constexpr std::string_view kEndMark = "@S";

// floor(floor(r * 60) / 6 + 1) gives 1 to 10 alike; the draws above 6 are
// thrown back, which keeps the six pictures equally likely.
int ChoosePicture(Console& console) {
    float seed = console.TimeOfDay();
    console.Randomize(seed);
    for (;;) {
        const float tenth = std::floor(std::floor(console.Rnd() * 60.0f) / 6.0f + 1.0f);
        const int n = static_cast<int>(tenth);
        if (n >= 1 && n <= kPictures) return n;
        // Seeding again from a clock that has not moved since would only draw
        // the same number again and again; then the sequence simply goes on.
        const float now = console.TimeOfDay();
        if (now != seed) {
            seed = now;
            console.Randomize(seed);
        }
    }
}

void Bar(Console& console) {
    console.SetColour(2);
    console.WriteLine(std::string(80, '\xDB'));  // █
}

[[noreturn]] void FileEndedEarly(Console& console, int picture) {
    // In the game's language and plain ASCII: the same words are printed
    // again on the restored terminal.
    console.StopProgram("STOP: " + std::string(kPictureFile) + " " + std::string(console.Text("loppui kesken kuvan"_t)) +
                        " " + std::to_string(picture));
}

}  // namespace

bool ReadDecipheredLine(InputFile& file, std::string& line) {
    constexpr std::size_t kLongestLine = 1024;  // no picture or question line comes near
    if (!file.ReadLine(line, kLongestLine)) return false;
    TextCipher(line, 0);
    return true;
}

void PictureFileViewer(Game& game) {
    Console& console = game.console;
    const int picture = ChoosePicture(console);
    console.Clear();

    InputFile file(console.Places().DataFile(kPictureFile));
    if (!file.IsOpen()) {
        WriteNotice(console, "Kuvatiedostoa VSTRA-1.DAT ei löydy, joten kuvia ei nyt näytetä."_t);
        console.WaitKey();
        return;
    }

    Bar(console);
    const std::string header{'@', static_cast<char>('0' + picture)};
    std::string line;
    bool found = false;
    while (!found && ReadDecipheredLine(file, line)) found = line.starts_with(header);
    if (!found) {
        file.Close();
        FileEndedEarly(console, picture);
    }

    while (ReadDecipheredLine(file, line)) {
        if (line.starts_with(kEndMark)) {
            Bar(console);
            file.Close();
            console.WaitKey();
            return;
        }
        console.SetColour(15);
        console.Write(line);
        console.SetColour(2);
        console.WriteLine();
    }
    file.Close();
    FileEndedEarly(console, picture);
}

}  // namespace vorka
