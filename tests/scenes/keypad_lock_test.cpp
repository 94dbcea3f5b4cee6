#include "school/keypad_lock.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "core/saved_games.hpp"
#include "scene.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

constexpr int kLampY = 175;
constexpr std::array<int, 3> kLampX = {188, 300, 412};  // Error, Ready, Correct
constexpr int kBlack = 0;
constexpr int kRed = 4;
constexpr int kYellow = 14;
constexpr int kGreen = 2;

// 1 tick, 10 ticks and one second in whole milliseconds.
constexpr int kClickMs = 55;
constexpr int kCorrectMs = 549;
constexpr int kErrorMs = 1000;

using Lamps = std::array<int, 3>;  // the colour at each lamp's centre

// What the player saw each time the graphics screen was shown.
struct Picture {
    std::int64_t at;
    Lamps lamps;
    int litPixels;  // pixels of any colour but black, anywhere on the screen
    std::vector<Cell> cells;
    friend bool operator==(const Picture& a, const Picture& b) {
        return a.lamps == b.lamps && a.litPixels == b.litPixels && a.cells == b.cells;
    }
};

// The scripted device, keeping every changed picture of the graphics screen.
class WatchingDevice : public ScriptedDevice {
public:
    void Present(const Frame& frame) override {
        ScriptedDevice::Present(frame);
        if (!frame.graphics) return;
        Picture picture{Now(), {}, 0, {frame.cells.begin(), frame.cells.end()}};
        for (std::size_t i = 0; i < kLampX.size(); ++i)
            picture.lamps[i] = frame.pixels[static_cast<std::size_t>(kLampY) * kPixelWidth + kLampX[i]];
        if (frame.pixelsChanged || pictures.empty()) {
            picture.litPixels = static_cast<int>(
                std::count_if(frame.pixels.begin(), frame.pixels.end(), [](std::uint8_t p) { return p != 0; }));
        } else {
            picture.litPixels = pictures.back().litPixels;
        }
        if (pictures.empty() || !(pictures.back() == picture)) pictures.push_back(std::move(picture));
    }
    std::vector<Picture> pictures;
};

void StoreCode(GameState& state, std::string code) {
    TextCipher(code, 1);
    SetKeypadCode(state, code);
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// Types the keys one by one; a NUL and the byte after it are one extended
// key, as a keyboard delivers them.
void TypeKeys(ScriptedDevice& device, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            device.Arrow(keys[++i]);
        } else {
            device.Type(keys.substr(i, 1));
        }
    }
}

class KeypadLockTest : public ::testing::Test {
protected:
    KeypadLockTest() {
        LoadKeypadLayout(game);
        StoreCode(game.state, "1234");
    }

    int Lock() {
        try {
            return KeypadLock(game);
        } catch (const ScriptExhausted& e) {
            ADD_FAILURE() << "the script ran out: " << e.what;
            return -1;
        }
    }

    // Draws the pad and stops where the lock waits for the first key.
    void DrawPadOnly() {
        EXPECT_THROW(KeypadLock(game), ScriptExhausted);
    }

    std::string GridText(int row, int column, std::size_t length) const {
        return Utf8(console.RowText(row).substr(static_cast<std::size_t>(column - 1), length));
    }

    // The colours a key's label had over the run, without repeats.
    std::vector<int> LabelColours(int index) const {
        const KeypadLayout& pad = game.keypad;
        const std::size_t at = static_cast<std::size_t>(pad.row[index] - 1) * kColumns + (pad.column[index] - 1);
        std::vector<int> colours;
        for (const Picture& p : device.pictures)
            if (colours.empty() || colours.back() != p.cells[at].fg) colours.push_back(p.cells[at].fg);
        return colours;
    }

    std::vector<Lamps> LampStates() const {
        std::vector<Lamps> states;
        for (const Picture& p : device.pictures)
            if (states.empty() || states.back() != p.lamps) states.push_back(p.lamps);
        return states;
    }

    std::int64_t FirstTimeLampsAre(const Lamps& lamps) const {
        for (const Picture& p : device.pictures)
            if (p.lamps == lamps) return p.at;
        return -1;
    }

    std::vector<double> Frequencies() const {
        std::vector<double> hertz;
        for (const auto& t : device.Tones()) hertz.push_back(t.hertz);
        return hertz;
    }

    WatchingDevice device;
    Console console{device};
    Game game{console};
};

TEST_F(KeypadLockTest, ThePadIsDrawnOnTheGraphicsScreenWithReadyLit) {
    DrawPadOnly();
    ASSERT_TRUE(console.InGraphics());
    EXPECT_EQ(console.Rows(), 30);
    EXPECT_EQ(GridText(1, 32, 13), "SecPad 110-A4");
    EXPECT_EQ(console.RowText(1).find_first_not_of(' '), 31u);
    EXPECT_EQ(Utf8(console.RowText(10)),
              "                     Error         Ready        Correct" + std::string(25, ' '));
    for (int row = 2; row <= 9; ++row) EXPECT_EQ(console.RowText(row), std::string(80, ' ')) << row;

    struct Key {
        const char* label;
        int row;
        int column;
    };
    const Key keys[] = {{"1", 13, 24}, {"2", 13, 38}, {"3", 13, 52}, {"4", 15, 24},
                        {"5", 15, 38}, {"6", 15, 52}, {"7", 17, 24}, {"8", 17, 38},
                        {"9", 17, 52}, {"#", 19, 24}, {"0", 19, 38}, {"*", 19, 52}};
    int labelCells = 0;
    for (const Key& k : keys) {
        EXPECT_EQ(GridText(k.row, k.column, 1), k.label) << k.label;
        EXPECT_EQ(console.CellAt(k.row, k.column).fg, 7) << k.label;
    }
    for (int row = 11; row <= 30; ++row)
        for (int column = 1; column <= 80; ++column) labelCells += console.CellAt(row, column).ch != ' ';
    EXPECT_EQ(labelCells, 12);

    // The Ready lamp is a yellow disc of radius 4; the other two are dark.
    const PixelScreen& pixels = console.Pixels();
    int yellow = 0;
    for (int y = 0; y < kPixelHeight; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
            const int dx = x - kLampX[1];
            const int dy = y - kLampY;
            const int d2 = dx * dx + dy * dy;
            const int colour = pixels.At(x, y);
            if (d2 <= 12) {
                EXPECT_EQ(colour, kYellow) << dx << "," << dy;
            } else if (d2 >= 25) {
                EXPECT_EQ(colour, kBlack) << x << "," << y;
            }
            yellow += colour == kYellow;
        }
    }
    EXPECT_GE(yellow, 37);  // at least the disc inside the outline
    EXPECT_LE(yellow, 81);
}

struct Entry {
    const char* name;
    std::string code;
    std::string typed;  // keys; NUL and the byte after it are one key ("\0K" the left arrow)
    int result;
    int lowClicks;
};

TEST_F(KeypadLockTest, TheResultIsOneOnlyForTheExactCode) {
    const Entry entries[] = {
        {"right", "1234", "1234", 1, 0},
        {"a letter between", "1234", "1x234", 1, 1},
        {"enter, escape and blank", "1234", "1\r2\x1b 34", 1, 3},
        // The NUL clicks low, then the arrow's scan letter is read as a key.
        {"an arrow clicks twice", "1234", std::string("12\0K34", 6), 1, 2},
        // A scan letter that were a symbol would count as that symbol.
        {"the scan letter is a key of its own", "1234", std::string{'\0', '1'} + "234", 1, 1},
        {"repeated symbols", "##00", "##00", 1, 0},
        {"star and hash", "*#*#", "*#*#", 1, 0},
        {"the last one wrong", "1234", "1235", 0, 0},
        {"backwards", "1234", "4321", 0, 0},
        {"capital letters do not count", "1234", "X1234", 1, 1},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        WatchingDevice fresh;
        Console freshConsole{fresh};
        Game freshGame{freshConsole};
        StoreCode(freshGame.state, e.code);
        TypeKeys(fresh, e.typed);
        int result = -1;
        try {
            result = KeypadLock(freshGame);
        } catch (const ScriptExhausted& x) {
            ADD_FAILURE() << x.what;
        }
        EXPECT_EQ(result, e.result);
        EXPECT_TRUE(fresh.ScriptDone());
        EXPECT_FALSE(freshConsole.InGraphics());
        EXPECT_EQ(freshConsole.Rows(), 25);

        std::map<double, int> clicks;
        for (const auto& t : fresh.Tones()) ++clicks[t.hertz];
        EXPECT_EQ(clicks[2000], 4);
        EXPECT_EQ(clicks[1000], e.lowClicks);
        EXPECT_EQ(clicks[2500], e.result);
        EXPECT_EQ(clicks[50], 1 - e.result);

        // After the fourth key exactly one of Error and Correct is lit.
        ASSERT_FALSE(fresh.pictures.empty());
        const Lamps last = fresh.pictures.back().lamps;
        const Lamps expected = e.result == 1 ? Lamps{kBlack, kBlack, kGreen} : Lamps{kRed, kBlack, kBlack};
        EXPECT_EQ(last, expected);
    }
}

TEST_F(KeypadLockTest, KeysTypedBeforeThePadIsDrawnNeverCount) {
    device.TypeAhead("1234");
    device.TypeAhead(std::string("\0H", 2));
    device.TypeAhead("99");
    device.Type("5678");
    EXPECT_EQ(Lock(), 0);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Frequencies(), (std::vector<double>{2000, 2000, 2000, 2000, 50}));

    // The other way round: what was typed ahead would have been wrong.
    WatchingDevice fresh;
    Console freshConsole{fresh};
    Game freshGame{freshConsole};
    StoreCode(freshGame.state, "1234");
    fresh.TypeAhead("0000");
    fresh.Type("1234");
    EXPECT_EQ(KeypadLock(freshGame), 1);
}

TEST_F(KeypadLockTest, TheTonesInOrder) {
    device.Type("1x234");
    EXPECT_EQ(Lock(), 1);
    const auto& tones = device.Tones();
    ASSERT_EQ(tones.size(), 6u);
    const std::vector<std::pair<double, int>> expected = {{2000, kClickMs}, {1000, kClickMs}, {2000, kClickMs},
                                                          {2000, kClickMs}, {2000, kClickMs}, {2500, kCorrectMs}};
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].hertz, expected[i].first) << i;
        EXPECT_EQ(tones[i].milliseconds, expected[i].second) << i;
    }
    // About a second of darkness after the last key, then the tone; two
    // seconds after it the text screen is back.
    const std::int64_t dark = FirstTimeLampsAre({kBlack, kBlack, kBlack});
    const std::int64_t lit = FirstTimeLampsAre({kBlack, kBlack, kGreen});
    ASSERT_GT(dark, 0);
    EXPECT_GE(lit - dark, 900'000);
    EXPECT_LE(lit - dark, 1'050'000);
    EXPECT_GE(tones[5].atMicros, lit);
    const std::int64_t afterTone = device.Now() - (tones[5].atMicros + kCorrectMs * 1000);
    EXPECT_GE(afterTone, 1'900'000);
    EXPECT_LE(afterTone, 2'050'000);

    device.Type("9999");
    EXPECT_EQ(Lock(), 0);
    EXPECT_EQ(device.Tones().back().hertz, 50);
    EXPECT_EQ(device.Tones().back().milliseconds, kErrorMs);
}

TEST_F(KeypadLockTest, TheLampsGoReadyDarkThenOneOfTheOthers) {
    struct Case {
        const char* typed;
        int result;
        Lamps last;
    };
    for (const Case& c : {Case{"1234", 1, {kBlack, kBlack, kGreen}}, Case{"4321", 0, {kRed, kBlack, kBlack}}}) {
        SCOPED_TRACE(c.typed);
        device.pictures.clear();
        device.Type(c.typed);
        EXPECT_EQ(Lock(), c.result);
        EXPECT_EQ(LampStates(), (std::vector<Lamps>{{kBlack, kYellow, kBlack}, {kBlack, kBlack, kBlack}, c.last}));
        for (const Picture& p : device.pictures) {
            if (p.lamps == Lamps{kBlack, kBlack, kBlack}) {
                // The fill of black bounded by black takes the outline too.
                EXPECT_EQ(p.litPixels, 0);
            } else {
                EXPECT_GE(p.litPixels, 37);  // one disc of radius 4, and nothing else
                EXPECT_LE(p.litPixels, 81);
            }
        }
    }
}

TEST_F(KeypadLockTest, EachAcceptedKeyFlashesItsLabelWhite) {
    StoreCode(game.state, "##00");
    device.Type("#a#00");
    EXPECT_EQ(Lock(), 1);
    EXPECT_EQ(LabelColours(10), (std::vector<int>{7, 15, 7, 15, 7}));  // #
    EXPECT_EQ(LabelColours(11), (std::vector<int>{7, 15, 7, 15, 7}));  // 0
    EXPECT_EQ(LabelColours(1), (std::vector<int>{7}));

    // Each flash lasts the four ticks of the wait after its click.
    const KeypadLayout& pad = Keypad(game);
    const std::size_t at = static_cast<std::size_t>(pad.row[10] - 1) * kColumns + (pad.column[10] - 1);
    int flashes = 0;
    for (std::size_t i = 0; i + 1 < device.pictures.size(); ++i) {
        if (device.pictures[i].cells[at].fg != 15) continue;
        std::size_t j = i + 1;
        while (j < device.pictures.size() && device.pictures[j].cells[at].fg == 15) ++j;
        ASSERT_LT(j, device.pictures.size());
        const std::int64_t lasted = device.pictures[j].at - device.pictures[i].at;
        EXPECT_GE(lasted, 3 * 1'000'000 / 18.2) << i;
        EXPECT_LE(lasted, 4 * 1'000'000 / 18.2 + 1000) << i;
        ++flashes;
        i = j;
    }
    EXPECT_EQ(flashes, 2);
}

// The layout belongs to its game: a pad moved in one game is drawn where it
// was moved, and a second game in the same process still gets the pad
// start-up fills, drawn from its own table.
TEST_F(KeypadLockTest, EachGameDrawsItsOwnLayout) {
    game.keypad.label[1] = "X";
    game.keypad.row[1] = 21;
    game.keypad.column[1] = 30;
    DrawPadOnly();
    EXPECT_EQ(GridText(21, 30, 1), "X");
    EXPECT_EQ(GridText(13, 24, 1), " ");

    WatchingDevice otherDevice;
    Console otherConsole{otherDevice};
    Game other{otherConsole};
    EXPECT_FALSE(other.keypad.loaded);
    EXPECT_THROW(KeypadLock(other), ScriptExhausted);
    EXPECT_EQ(otherConsole.RowText(13).substr(23, 1), "1");
    EXPECT_EQ(otherConsole.RowText(21), std::string(80, ' '));
    EXPECT_EQ(Keypad(other).label[1], "1");
    EXPECT_EQ(Keypad(game).label[1], "X");
}

TEST_F(KeypadLockTest, TheStoredCodeIsEncipheredAndReadBack) {
    StoreCode(game.state, "#0*9");
    EXPECT_EQ(KeypadCode(game.state), "'12<");
    EXPECT_EQ(KeypadCodeOf(game.state), "#0*9");
}

TEST_F(KeypadLockTest, TheCodeMakerMapsEachDrawToItsSymbol) {
    game.random.Queue({0.0f, 0.0833f, 0.0834f, 0.75f});
    EXPECT_EQ(MakeKeypadCode(game), "112#");
    game.random.Queue({0.7499999f, 0.8334f, 0.99999994f, 0.5f});
    EXPECT_EQ(MakeKeypadCode(game), "90*7");
}

TEST_F(KeypadLockTest, TheCodeMakerIsSeededByTheTimeOfDay) {
    device.SetTimeOfDay(8 * 3600.0);
    const std::string first = MakeKeypadCode(game);
    device.SetTimeOfDay(8 * 3600.0);
    EXPECT_EQ(MakeKeypadCode(game), first);

    // Over many start times every symbol comes up about equally often.
    std::map<char, int> seen;
    constexpr int kStarts = 1200;
    for (int i = 0; i < kStarts; ++i) {
        device.SetTimeOfDay(100.0 + 37.3 * i);
        const std::string code = MakeKeypadCode(game);
        ASSERT_EQ(code.size(), 4u);
        for (const char c : code) ++seen[c];
    }
    ASSERT_EQ(seen.size(), 12u);
    for (const auto& [symbol, count] : seen) {
        EXPECT_NE(kKeyAlphabet.find(symbol), std::string_view::npos) << symbol;
        EXPECT_GT(count, kStarts * 4 / 12 * 3 / 4) << symbol;
        EXPECT_LT(count, kStarts * 4 / 12 * 5 / 4) << symbol;
    }
}

// Start-up stores a fresh code enciphered; a save keeps it and a load brings
// it back, and that code opens the lock.
TEST_F(Scene, ASavedGameKeepsItsKeypadCode) {
    device.TypeLine("");
    EXPECT_EQ(Run([&] { StartUp(game); }), 0);
    const std::string code = KeypadCodeOf(game.state);
    ASSERT_EQ(code.size(), 4u);
    for (const char c : code) EXPECT_NE(kKeyAlphabet.find(c), std::string_view::npos) << code;
    std::string enciphered = code;
    TextCipher(enciphered, 1);
    EXPECT_EQ(KeypadCode(game.state), enciphered);

    SetName(game.state, "Testaaja");
    device.Type("x");
    Run([&] { SaveGame(game); });

    game.state = FreshState();
    StoreCode(game.state, code == "1111" ? "2222" : "1111");
    device.Type("x");
    Run([&] { LoadGame(game, "Testaaja"); });
    EXPECT_EQ(KeypadCodeOf(game.state), code);

    device.Type(code);
    int result = -1;
    Run([&] { result = KeypadLock(game); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(device.ScriptDone());
}

}  // namespace
}  // namespace vorka::testing
