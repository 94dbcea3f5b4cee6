// The animations and the door game as a reader hears them: a spin of the
// slot machine and a whole game of ICE through the transcript's reading
// (the same as the plain lines' and the web page's), on the scripted clock.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/betting.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "base/messages.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "scene.hpp"
#include "screen/console.hpp"
#include "terminal/door_game.hpp"
#include "devices/lines/keyboard_reading.hpp"

namespace vorka::testing {
namespace {

namespace fs = std::filesystem;

// The reading a transcript writes, around the scripted device: what the
// player of a terminal would hear, kept in a string.
class HeardDevice : public ForwardingDevice {
public:
    HeardDevice(Device& inner, Language language) : ForwardingDevice(inner), reading_(false, language) {}
    void Present(const Frame& frame) override {
        said += reading_.Present(frame, Inner().MonotonicMicros());
        Inner().Present(frame);
    }
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override {
        said += reading_.Waiting(kind, Inner().MonotonicMicros());
        auto input = Inner().WaitInput(timeoutMicros, kind);
        if (input && input->kind == Input::Kind::Key) said += reading_.Typed(input->key);
        return input;
    }
    void Beep() override {
        Inner().Beep();
        said += reading_.Beep();
    }
    void Speak(Language language) { reading_ = KeyboardReading(false, language); }
    std::string said;
    KeyboardReading reading_;
};

class ByEarScene : public Scene {
protected:
    ByEarScene() {
        heard.state = game.state;
    }
    std::string Said() { return ear_.said + ear_.reading_.Finish(); }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static int Count(const std::string& text, const std::string& pattern) {
        const std::regex re(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
    }

    HeardDevice ear_{device, kOriginalLanguage};
    Console earConsole_{ear_};
    Game heard{earConsole_};
};

// The slot machine: one spin is the table, the final reels and the result,
// a few lines; none of the hundreds of steps the reels turn through.
TEST_F(ByEarScene, ASpinOfTheSlotMachineIsHeardAsItsOutcome) {
    WriteLabelScript({&label::Pelikaani, &label::Pelimenu});
    heard.state.money = 100;
    // The "last win" number, then stops that turn the reels 150, 300 and
    // 450 notches: they end at 6, 3 and 9, a third of a pot. The changed
    // table is read again whole, with the win in it.
    heard.random.Queue({0.5f, 150.5f / 200.0f, 149.5f / 200.0f, 149.5f / 200.0f});
    device.TypeLine("2");
    device.TypeLine("30");
    device.Idle(60'000);
    device.Type("x");
    device.TypeLine("3");
    BettingHall(heard);
    const std::string said = Said();
    const std::size_t from = said.find("Anna panos(1-100):30\n");
    const std::size_t to = said.find("[näppäin] x\n", from);
    ASSERT_NE(from, std::string::npos) << said;
    ASSERT_NE(to, std::string::npos) << said;
    const std::string spin = said.substr(from, to - from);
    EXPECT_EQ(spin,
              "Anna panos(1-100):30\n"
              "Nimi      Panos     Voitot     Viimeinen voitto\n"
              "Testaaja     30         0                    29\n"
              "Viimeisin tapahtuma:\n"
              "6 3 9\n"
              "Nimi      Panos     Voitot     Viimeinen voitto\n"
              "Testaaja     30        10                    10\n"
              "Viimeisin tapahtuma: 1/3 Potti\n")
        << said;
    EXPECT_EQ(Lines(spin).size(), 8u);
}

// The first plus straight below the start, the next two down the same
// column, the last far to the right; the player turns down at once and does
// nothing more; no to another game, and the last key.
void PlayDownTheColumn(ScriptedDevice& device, Game& game) {
    game.random.Queue({19.5f / 74.0f, 4.5f / 15.0f});
    game.random.Queue({19.5f / 74.0f, 8.5f / 16.0f});
    game.random.Queue({19.5f / 74.0f, 12.5f / 16.0f});
    game.random.Queue({73.5f / 74.0f, 15.5f / 16.0f});
    device.Arrow('P');
    device.Idle(200'000);
    device.TypeLine(std::string(game.console.Text("E"_t)));
    device.Type("x");
    try {
        IceGame(game);
    } catch (const ScriptExhausted& e) {
        ADD_FAILURE() << "the script ran out: " << e.what;
    }
}

// The same game in English: the reader's words and the score's caption.
TEST_F(ByEarScene, TheDoorGameByEarInEnglish) {
    ear_.Speak(LanguageOf("en"));
    earConsole_.SetLanguage(LanguageOf("en"));
    PlayDownTheColumn(device, heard);
    const std::string said = Said();
    EXPECT_NE(said.find("[ICE: plus 1 down; to the walls: left 2, right 56, up 0, down 16]\n"), std::string::npos)
        << said;
    EXPECT_EQ(Count(said, "\\[ICE: caught! heading down; plus [^\\]]*\\]\n"), 3) << said;
    EXPECT_NE(said.find("[ICE: turn now right: plus 54]\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("plussa"), std::string::npos) << said;
}

// A whole game of ICE, some seventy seconds: the clock every ten seconds and
// at its end, and the field by ear at the start, at the turn, at each catch
// and where a turn would lead to the plus.
TEST_F(ByEarScene, AGameOfTheDoorGameIsHeardByEar) {
    PlayDownTheColumn(device, heard);
    std::string said = Said();
    said = said.substr(said.find("ICE v1.0"));
    said = said.substr(0, said.find("Sait"));
    const std::vector<std::string> lines = Lines(said);
    // Some seventy seconds of play in a few dozen lines.
    EXPECT_LE(lines.size(), 30u) << said;
    // The clock at most every ten seconds, and where it ends.
    const int clocks = Count(said, "Aika: +[0-9]+\n");
    EXPECT_GE(clocks, 7) << said;
    EXPECT_LE(clocks, 8) << said;
    EXPECT_NE(said.find("\nAika:  0\nAika loppui !"), std::string::npos) << said;
    // The field by ear: at the start, at each catch, and the turn that
    // would lead to the last plus.
    EXPECT_NE(said.find("ICE v1.0 (C) 1995 Jäätävät Koodarit\n"
                        "[ICE: plussa 1 alas; seinään: vasemmalle 2, oikealle 56, ylös 0, alas 16]\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(Count(said, "\\[ICE: osuma! menossa alas; plussa [^\\]]*\\]\n"), 3) << said;
    EXPECT_NE(said.find("[ICE: osuma! menossa alas; plussa 54 oikealle ja 2 alas;"), std::string::npos) << said;
    EXPECT_NE(said.find("[ICE: käänny nyt oikealle: plussa 54]\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('@'), std::string::npos);  // the field itself is never spelt out
}

}  // namespace
}  // namespace vorka::testing
