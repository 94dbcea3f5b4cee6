#include "school/keypad_lock.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/game_state.hpp"
#include "screen/console.hpp"
#include "core/text_cipher.hpp"

namespace vorka {

namespace {

struct KeyEntry {
    std::string_view label;
    int row;
    int column;
};

// Telephone order, three columns 14 cells apart under the lamps.
constexpr std::array<KeyEntry, kKeypadKeys> kKeyTable{{
    {"1", 13, 24}, {"2", 13, 38}, {"3", 13, 52},
    {"4", 15, 24}, {"5", 15, 38}, {"6", 15, 52},
    {"7", 17, 24}, {"8", 17, 38}, {"9", 17, 52},
    {"#", 19, 24}, {"0", 19, 38}, {"*", 19, 52},
}};

constexpr int kCodeLength = 4;

// The lamps sit in row 11, each under the middle of its word on row 10.
constexpr int kLampY = 175;
constexpr int kLampRadius = 4;
constexpr int kErrorX = 188;
constexpr int kReadyX = 300;
constexpr int kCorrectX = 412;
constexpr int kErrorColour = 4;
constexpr int kReadyColour = 14;
constexpr int kCorrectColour = 2;

constexpr int kLabelColour = 7;
constexpr int kPressedColour = 15;

// Enough polls to empty any keyboard buffer of what was typed on the way in.
constexpr int kDrainPolls = 300;

void LightLamp(Console& console, int x, int colour) {
    console.Circle(x, kLampY, kLampRadius, colour);
    console.FloodFill(x, kLampY, colour, colour);
}

void WriteLabel(Console& console, const KeypadLayout& pad, std::size_t index, int colour) {
    console.SetColour(colour);
    console.Locate(pad.row[index], pad.column[index]);
    console.Write(pad.label[index]);
}

}  // namespace

void LoadKeypadLayout(Game& game) {
    KeypadLayout& layout = game.keypad;
    for (std::size_t i = 1; i <= kKeypadKeys; ++i) {
        const KeyEntry& entry = kKeyTable[i - 1];
        layout.label[i] = std::string(entry.label);
        layout.row[i] = entry.row;
        layout.column[i] = entry.column;
    }
    layout.loaded = true;
}

const KeypadLayout& Keypad(Game& game) {
    // Start-up loads the table; a scene that opens the door straight away
    // still gets a drawn pad.
    if (!game.keypad.loaded) LoadKeypadLayout(game);
    return game.keypad;
}

std::string MakeKeypadCode(Game& game) {
    Console& console = game.console;
    console.Randomize(console.TimeOfDay());
    std::string code;
    for (int i = 0; i < kCodeLength; ++i) {
        // Single precision, like every draw of the game; the largest draw
        // below 1 still gives 11, the clamp only spells that out.
        const int index = std::min(static_cast<int>(12.0f * console.Rnd()), kKeypadKeys - 1);
        code.push_back(kKeyAlphabet[static_cast<std::size_t>(index)]);
    }
    return code;
}

int KeypadLock(Game& game) {
    Console& console = game.console;
    const KeypadLayout& pad = Keypad(game);

    console.Clear();
    const std::string code = KeypadCodeOf(game.state);

    console.GraphicsMode();
    console.SetColour(kLabelColour);
    console.Clear();
    console.Locate(1, 32);
    console.WriteLine("SecPad 110-A4");
    for (int i = 0; i < 8; ++i) console.WriteLine();
    console.WriteLine("                     Error         Ready        Correct");
    console.WriteLine();
    console.WriteLine();
    for (std::size_t i = 1; i <= kKeypadKeys; ++i) WriteLabel(console, pad, i, kLabelColour);
    LightLamp(console, kReadyX, kReadyColour);

    std::string entered;
    for (int i = 0; i < kDrainPolls; ++i) console.PollKey();

    // The pad reads one character at a time. An arrow or function key is two
    // of them: the NUL in front clicks low and counts for nothing, and its
    // scan letter is read next as a key of its own, with its own click.
    std::string unread;
    while (entered.size() < code.size()) {
        if (unread.empty()) unread = console.ReadKeys(1);
        if (unread.empty()) continue;
        const char key = unread.front();
        unread.erase(0, 1);
        const std::size_t at = kKeyAlphabet.find(key);
        if (at == std::string_view::npos) {
            console.Tone(1000, 1);
            continue;
        }
        const std::size_t index = at + 1;
        console.Tone(2000, 1);
        WriteLabel(console, pad, index, kPressedColour);
        console.DelayTicks(4);
        WriteLabel(console, pad, index, kLabelColour);
        entered += key;
    }

    // Filling black up to black takes the whole yellow disc, outline and all.
    console.FloodFill(kReadyX, kLampY, 0, 0);
    console.DelaySeconds(1);

    if (entered == code) {
        LightLamp(console, kCorrectX, kCorrectColour);
        console.Tone(2500, 10);
        console.DelaySeconds(2);
        console.Clear();
        console.TextMode();
        return 1;
    }
    LightLamp(console, kErrorX, kErrorColour);
    console.Tone(50, 18.2);
    console.DelaySeconds(2);
    console.TextMode();
    return 0;
}

}  // namespace vorka
