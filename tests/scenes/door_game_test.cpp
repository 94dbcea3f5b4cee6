// ICE: the calibrated pace, the moves and their limits, the speed keys, the
// hits, the best-score file and the replay question.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "hub/start_up.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/file_places.hpp"
#include "screen/number_text.hpp"
#include "recording_device.hpp"
#include "scene.hpp"
#include "terminal/door_game.hpp"
#include "terminal/modem_terminal.hpp"

#include <gtest/gtest.h>

namespace vorka::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDown = std::string_view("\0P", 2);
constexpr std::string_view kUp = std::string_view("\0H", 2);
constexpr std::string_view kLeft = std::string_view("\0K", 2);
constexpr std::string_view kRight = std::string_view("\0M", 2);

struct Position {
    int row = 0;
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// A status line's number: "Aika:  1399 " gives 1399.
std::optional<int> Value(const Picture& p, int r, std::string_view caption) {
    const std::string row = p.Row(r);
    if (row.rfind(caption, 0) != 0) return std::nullopt;
    return static_cast<int>(NumberValue(row.substr(caption.size())));
}

// Every "@" on the playing field and its borders.
std::vector<Position> Players(const Picture& p) {
    std::vector<Position> found;
    for (int r = 2; r <= 21; ++r)
        for (int c = 16; c <= 76; ++c)
            if (p.At(r, c).ch == '@') found.push_back({r, c});
    return found;
}

class DoorScene : public ::testing::Test {
protected:
    DoorScene() {
        previousFolder = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "vorka-door-XXXXXX").string();
        folder = fs::absolute(mkdtemp(templ.data()));
        fs::current_path(folder);
        game.state = FreshState();
        SetName(game.state, "Testaaja");
    }
    ~DoorScene() override {
        fs::current_path(previousFolder);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The keys of the frames, one a frame from the first on: they are all in
    // the buffer before the first frame polls.
    void FrameKeys(const std::vector<std::string_view>& keys) {
        for (std::string_view key : keys) {
            if (key.size() == 2)
                device.Arrow(key[1]);
            else
                device.Type(key);
        }
    }
    // n frames that read a key which does nothing.
    static std::vector<std::string_view> Idle(int n) { return std::vector<std::string_view>(static_cast<std::size_t>(n), "x"); }
    static std::vector<std::string_view> Then(std::vector<std::string_view> a, const std::vector<std::string_view>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // What is typed after it comes once the whole game (1400 frames) is over.
    void UntilTheTimeIsUp() { device.Idle(200'000); }

    // The first target of a game at a place of the test's choosing.
    void FirstTargetAt(int row, int column) {
        game.random.Queue({(static_cast<float>(column) + 0.5f) / 74.0f, (static_cast<float>(row) + 0.5f) / 15.0f});
    }
    // The target that follows a hit.
    void NextTargetAt(int row, int column) {
        game.random.Queue({(static_cast<float>(column) + 0.5f) / 74.0f, (static_cast<float>(row) + 0.5f) / 16.0f});
    }

    void Play() {
        try {
            IceGame(game);
        } catch (const ScriptExhausted& e) {
            ADD_FAILURE() << "the script ran out: " << e.what;
        }
        EXPECT_TRUE(device.ScriptDone());
    }

    // Three targets down the start's column, hit for 30 points, the fourth
    // far off; after the game the player presses a key at the new best, says
    // no to another game and presses the last key.
    void PlayThirtyPointsAndStop() {
        FirstTargetAt(4, 19);
        NextTargetAt(8, 19);
        NextTargetAt(12, 19);
        NextTargetAt(15, 73);
        FrameKeys({kDown});
        UntilTheTimeIsUp();
        device.Type("x");
        device.TypeLine("e");
        device.Type("x");
        Play();
    }

    std::string Row(int r) const {
        std::string text = console.RowText(r);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return Cp437ToUtf8(text);
    }

    // The pictures shown while frames were played: the first of each frame
    // (before its pause), with the frame's "Aika:" count.
    std::map<int, const Picture*> FrameStarts() const {
        std::map<int, const Picture*> frames;
        for (const Picture& p : device.pictures)
            if (auto left = Value(p, 5, "Aika: "); left && p.Has("Nopeus: ")) frames.emplace(*left, &p);
        return frames;
    }
    const Picture* First(std::string_view utf8) const {
        for (const Picture& p : device.pictures)
            if (p.Has(utf8)) return &p;
        return nullptr;
    }

    static std::string FileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBestFile(std::string_view bytes) {
        std::ofstream(folder / kBestScoreFile, std::ios::binary) << bytes;
    }

    fs::path folder;
    fs::path previousFolder;
    RecordingDevice device;
    Console console{device};
    Game game{console};
};

TEST_F(DoorScene, TheFieldInsideTheMailboxWindow) {
    WriteLabelScript(folder, {&label::Files, &label::Doors, &label::Help});
    device.Idle(17'000);  // the dial-up
    device.TypeLine("3");
    device.TypeLine("1");
    FrameKeys({"q"});
    device.Type("x");
    device.TypeLine("6");
    try {
        ModemTerminal(game);
    } catch (const ScriptExhausted& e) {
        ADD_FAILURE() << e.what;
    }
    const auto frames = FrameStarts();
    ASSERT_EQ(frames.count(1399), 1u);
    const Picture& p = *frames.at(1399);

    EXPECT_EQ(p.Row(1).substr(0, 25), "      SuperTerminal v1.20");
    std::string border = std::string(15, ' ');
    for (int i = 0; i < 61; ++i) border += "▒";
    EXPECT_EQ(p.Row(2), border);
    EXPECT_EQ(p.Row(21), border);
    for (int r = 3; r <= 20; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(p.At(r, 16).ch, 0xB1);
        EXPECT_EQ(p.At(r, 76).ch, 0xB1);
        EXPECT_EQ(p.At(r, 16).fg, 15);
    }
    EXPECT_NE(p.At(22, 35).ch, ' ');  // the credits, 35 columns in red
    EXPECT_EQ(p.At(22, 36).ch, ' ');
    EXPECT_EQ(p.At(22, 1).fg, 4);
    EXPECT_EQ(p.Row(23), "");

    struct Status {
        int row;
        const char* caption;
        int colour;
    };
    for (const Status& s : std::vector<Status>{{3, "Pisteet: ", 12}, {5, "Aika: ", 13}, {7, "Nopeus: ", 3}, {9, "PARAS: ", 15}}) {
        SCOPED_TRACE(s.caption);
        EXPECT_TRUE(Value(p, s.row, s.caption).has_value()) << p.Row(s.row);
        EXPECT_EQ(p.At(s.row, 1).fg, s.colour);
    }
    EXPECT_EQ(Value(p, 3, "Pisteet: "), 0);
    EXPECT_EQ(Value(p, 5, "Aika: "), 1399);
    EXPECT_EQ(Value(p, 9, "PARAS: "), 50);
    EXPECT_EQ(p.Row(10).substr(0, 10), "       ICE");
    EXPECT_EQ(p.At(10, 8).fg, 15);
    // A count of calibration passes in the tens of thousands.
    const int speed = *Value(p, 7, "Nopeus: ");
    EXPECT_GE(speed, 10'000);
    EXPECT_LT(speed, 100'000);

    int targets = 0;
    for (int r = 3; r <= 20; ++r)
        for (int c = 17; c <= 75; ++c)
            if (p.At(r, c).ch == '+') {
                ++targets;
                EXPECT_EQ(p.At(r, c).fg, 3);
                EXPECT_GE(r, 4);
                EXPECT_LE(r, 14);
                EXPECT_LE(c, 73);
            }
    EXPECT_EQ(targets, 1);
}

TEST_F(DoorScene, TheKeyHelpFollowsTheCalibration) {
    FirstTargetAt(10, 40);
    FrameKeys({"q"});
    device.Type("x");
    const std::int64_t start = device.Now();
    Play();
    const Picture* loading = First("Loading...");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->at, start);
    const Picture* help = First("Tässä näppäimet peliin");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Row(2), "- = vähemmän nopeutta");
    EXPECT_EQ(help->Row(3), "+ = lisää nopeutta");
    EXPECT_EQ(help->Row(4), "ohjataan nuolinäppäimistä");
    EXPECT_EQ(help->At(1, 1).fg, 3);
    // Up to the start of the next second, then one whole second.
    EXPECT_GT(help->at - start, 1'000'000);
    EXPECT_LE(help->at - start, 2'010'000);
    EXPECT_EQ(Row(1), "Sait  0 pistettä!");
}

// Infected just before the door opens: the burial comes 35 seconds later, in
// the middle of the game, not after it.
TEST_F(DoorScene, TheCountdownStrikesBetweenTwoFrames) {
    RegisterDeathCountdown(game);
    FirstTargetAt(14, 73);
    const std::int64_t start = device.Now();
    CatchInfection(game);
    UntilTheTimeIsUp();
    device.Type("x");
    int status = -1;
    try {
        IceGame(game);
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const ScriptExhausted& e) {
        ADD_FAILURE() << "the script ran out: " << e.what;
    }
    EXPECT_EQ(status, 0);
    const Picture* burial = First("Kuolit koska olit saanut AIDSin");
    ASSERT_NE(burial, nullptr);
    EXPECT_EQ(burial->at - start, 35'000'000);
    const auto frames = FrameStarts();
    ASSERT_FALSE(frames.empty());
    EXPECT_GT(frames.begin()->first, 500);  // the last frame played still had most of its time
    EXPECT_LT(frames.begin()->first, 1399);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(DoorScene, TheCalibrationEndsAcrossMidnight) {
    struct Case {
        double timeOfDay;
    };
    for (const Case& c : std::vector<Case>{{100.0}, {43200.0}, {43200.37}, {86398.6}, {86399.3}, {86399.999}}) {
        SCOPED_TRACE(c.timeOfDay);
        device.SetTimeOfDay(c.timeOfDay - static_cast<double>(device.Now()) / 1e6);
        const std::int64_t start = device.Now();
        const float passes = CalibrateSpeed(console);
        EXPECT_GE(passes, 19'500.0f);
        EXPECT_LE(passes, 20'100.0f);
        EXPECT_LE(device.Now() - start, 2'010'000);
        EXPECT_GE(device.Now() - start, 1'000'000);
    }
}

TEST_F(DoorScene, TheFirstGameRunsAtASteadyPlayablePace) {
    FirstTargetAt(14, 73);
    UntilTheTimeIsUp();
    device.TypeLine("e");
    device.Type("x");
    Play();
    const auto frames = FrameStarts();
    ASSERT_EQ(frames.size(), 1400u);  // 1399 down to 0
    const std::int64_t whole = frames.at(0)->at - frames.at(1399)->at;
    EXPECT_GE(whole, 70'000'000);
    EXPECT_LE(whole, 80'000'000);
    // Every frame as long as the others.
    std::int64_t shortest = whole;
    std::int64_t longest = 0;
    for (int left = 1399; left > 0; --left) {
        const std::int64_t period = frames.at(left - 1)->at - frames.at(left)->at;
        shortest = std::min(shortest, period);
        longest = std::max(longest, period);
    }
    EXPECT_LE(longest - shortest, 1000);
    EXPECT_EQ(Row(1), "Sait  0 pistettä!");
}

TEST_F(DoorScene, EachSpeedKeyChangesThePaceByAFewPerCent) {
    FirstTargetAt(14, 73);
    FrameKeys(Then(Then(Then(Idle(40), {"+"}), Idle(40)), Then({"-", "-"}, Then(Idle(40), {"q"}))));
    device.Type("x");
    Play();
    const auto frames = FrameStarts();
    auto period = [&frames](int from) { return static_cast<double>(frames.at(from - 20)->at - frames.at(from)->at) / 20; };
    const double start = period(1380);    // frames 20 to 40
    const double faster = period(1340);   // after "+"
    const double slower = period(1297);   // after two "-"
    EXPECT_GE(start, 50'000);
    EXPECT_LE(start, 60'000);
    EXPECT_GT(faster / start, 0.90);
    EXPECT_LT(faster / start, 0.98);
    EXPECT_GT(slower / start, 1.02);
    EXPECT_LT(slower / start, 1.10);
    const int speed = *Value(*frames.at(1399), 7, "Nopeus: ");
    EXPECT_EQ(Value(*frames.at(1358), 7, "Nopeus: "), speed - 1000);
    EXPECT_EQ(Value(*frames.at(1300), 7, "Nopeus: "), speed + 1000);
}

TEST_F(DoorScene, PlusStopsAtExactlyOneThousandButRunsPastIt) {
    struct Case {
        double clockRate;  // a true second counts whole thousands, a short one not
        bool wholeThousands;
    };
    for (const Case& c : std::vector<Case>{{1.0, true}, {1.03, false}}) {
        SCOPED_TRACE(c.clockRate);
        device.pictures.clear();
        device.clockRate = c.clockRate;
        FirstTargetAt(14, 73);
        FrameKeys(Then(std::vector<std::string_view>(25, "+"), {"x", "-", "x", "q"}));
        device.Type("x");
        Play();
        const auto frames = FrameStarts();
        const int speed = *Value(*frames.at(1399), 7, "Nopeus: ");
        ASSERT_EQ(speed % 1000 == 0, c.wholeThousands) << speed;
        const int afterPlus = *Value(*frames.at(1374), 7, "Nopeus: ");
        if (c.wholeThousands) {
            EXPECT_EQ(afterPlus, 1000);
        } else {
            EXPECT_EQ(afterPlus, speed - 25'000);
            EXPECT_LT(afterPlus, 0);
        }
        EXPECT_EQ(Value(*frames.at(1372), 7, "Nopeus: "), afterPlus + 1000);
    }
}

TEST_F(DoorScene, TheArrowsSteerOneStepAFrameUpToTheEdges) {
    struct Case {
        std::string_view arrow;
        Position last;
        Position border;  // the cell beyond the edge, never written over
    };
    const std::vector<Case> cases = {
        {kRight, {3, 75}, {3, 76}},
        {kLeft, {3, 17}, {3, 16}},
        {kDown, {19, 19}, {20, 19}},
        {kUp, {3, 19}, {2, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.row * 100 + c.last.column);
        device.pictures.clear();
        FirstTargetAt(14, 73);
        FrameKeys(Then(Then(Idle(2), {c.arrow}), Then(Idle(70), {"q"})));
        device.Type("x");
        Play();
        std::vector<Position> path;
        std::optional<std::uint8_t> beyond;
        for (const Picture& p : device.pictures) {
            if (!p.Has("Nopeus: ")) continue;
            if (!beyond) beyond = p.At(c.border.row, c.border.column).ch;
            EXPECT_EQ(p.At(c.border.row, c.border.column).ch, *beyond);
            const auto players = Players(p);
            // The cell left behind is blanked: one "@" at a time.
            ASSERT_LE(players.size(), 1u);
            if (!players.empty() && (path.empty() || path.back() != players[0])) path.push_back(players[0]);
        }
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), (Position{3, 19}));
        EXPECT_EQ(path.back(), c.last);
        for (std::size_t i = 1; i < path.size(); ++i)
            EXPECT_EQ(std::abs(path[i].row - path[i - 1].row) + std::abs(path[i].column - path[i - 1].column), 1);
    }
}

TEST_F(DoorScene, ThePlayerWaitsForTheFirstArrowAndMovesTheFrameAfterIt) {
    FirstTargetAt(14, 73);
    FrameKeys(Then(Then(Idle(5), {kRight}), Then(Idle(3), {"q"})));
    device.Type("x");
    Play();
    // The "@" of frame n is drawn after its pause: the next frame's first picture shows it.
    const auto frames = FrameStarts();
    for (int frame = 2; frame <= 7; ++frame) EXPECT_EQ(Players(*frames.at(1400 - frame)), (std::vector<Position>{{3, 19}})) << frame;
    EXPECT_EQ(Players(*frames.at(1400 - 8)), (std::vector<Position>{{3, 20}}));
    EXPECT_EQ(Players(*frames.at(1400 - 10)), (std::vector<Position>{{3, 22}}));
}

TEST_F(DoorScene, AtTheTopEdgeTheCellBelowIsStillBlanked) {
    FirstTargetAt(4, 19);  // right under the start
    FrameKeys(Then({kUp}, Then(Idle(3), {"q"})));
    device.Type("x");
    Play();
    // Each frame draws the "+" first; the step up that goes nowhere blanks it.
    int drawn = 0;
    int blanked = 0;
    for (const Picture& p : device.pictures) {
        if (!p.Has("Nopeus: ") || Players(p).empty()) continue;
        (p.At(4, 19).ch == '+' ? drawn : blanked) += 1;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(blanked, 0);
}

TEST_F(DoorScene, AHitInTheLastFrameCounts) {
    struct Case {
        int arrowFrame;
        int score;
    };
    // The arrow read in frame n moves the player in n + 1; the hit shows in n + 2.
    for (const Case& c : std::vector<Case>{{1398, 10}, {1399, 0}}) {
        SCOPED_TRACE(c.arrowFrame);
        device.pictures.clear();
        const std::size_t tones = device.Tones().size();
        FirstTargetAt(4, 19);
        NextTargetAt(10, 40);
        FrameKeys(Then(Idle(c.arrowFrame - 1), {kDown}));
        UntilTheTimeIsUp();
        device.TypeLine("e");
        device.Type("x");
        Play();
        EXPECT_EQ(Row(1), "Sait " + NumberText(c.score, false) + "pistettä!");
        EXPECT_EQ(device.Tones().size() - tones, c.score ? 1u : 0u);
        if (c.score) {
            EXPECT_EQ(device.Tones().back().hertz, 1000);
            EXPECT_EQ(device.Tones().back().milliseconds, 110);
        }
        EXPECT_EQ(FrameStarts().size(), 1400u);
    }
}

TEST_F(DoorScene, ANewTargetAfterAHitAndAKeyOfTheHitFrameIsNotHeeded) {
    FirstTargetAt(4, 19);
    NextTargetAt(15, 73);
    // Down in frame 1, the hit in frame 3, whose "q" goes unheeded; the next "q" quits.
    FrameKeys({kDown, "x", "q", "q"});
    device.Type("x");
    Play();
    EXPECT_EQ(Row(1), "Sait  10 pistettä!");
    const auto frames = FrameStarts();
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames.at(1396)->At(15, 73).ch, '+');
    EXPECT_EQ(Value(*frames.at(1396), 3, "Pisteet: "), 10);
}

TEST_F(DoorScene, TheBestScoreFileIsMadeWhenMissingAndQuittingNeverWritesIt) {
    FirstTargetAt(14, 73);
    FrameKeys({"Q"});
    device.Type("x");
    Play();
    EXPECT_EQ(FileText(folder / kBestScoreFile), "ICE\r\n 50 \r\n");
    EXPECT_EQ(Value(*FrameStarts().at(1399), 9, "PARAS: "), 50);

    WriteBestFile("Matti\r\n 0 \r\n");
    FirstTargetAt(4, 19);
    NextTargetAt(14, 73);
    FrameKeys({kDown, "x", "x", "q"});  // ten points, then quit
    device.Type("x");
    Play();
    EXPECT_EQ(Row(1), "Sait  10 pistettä!");
    EXPECT_EQ(FileText(folder / kBestScoreFile), "Matti\r\n 0 \r\n");
}

TEST_F(DoorScene, ABestFileThatIsDamagedReadsAsNoScore) {
    struct Case {
        std::string bytes;
        std::string name;
        int score;
    };
    const std::vector<Case> cases = {
        {"Pekka\r\n 120 \r\n", "Pekka", 120},
        {"Pekka\n-7\n", "Pekka", -7},
        {"Matti\r\n", "Matti", 0},
        {"Matti", "Matti", 0},
        {"   Liisa,Kalle\r\nroskaa\r\n", "Liisa", 0},
        {"", "", 0},
        {std::string("\x1b[2J\0\xff\r\n99999999\r\n", 14), "←[2J", 32767},
        // Longer than any player's name: shown as it stands, up to the line's end.
        {*Utf8ToCp437("Superpitkänimi\r\n 77 \r\n"), "Superpitkänimi", 77},
        {std::string(100'000, 'A') + "\r\n 66 \r\n", std::string(73, 'A'), 66},  // a line past any read limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        device.pictures.clear();
        WriteBestFile(c.bytes);
        FirstTargetAt(14, 73);
        FrameKeys({"q"});
        device.Type("x");
        Play();
        const Picture& first = *FrameStarts().at(1399);
        EXPECT_EQ(Value(first, 9, "PARAS: "), c.score);
        EXPECT_EQ(first.Row(10).substr(0, 7 + c.name.size()), "       " + c.name);
        EXPECT_EQ(FileText(folder / kBestScoreFile), c.bytes);  // read, never rewritten
    }
}

TEST_F(DoorScene, ANewBestIsShownAgainstTheOldAndWritten) {
    WriteBestFile("Matti\r\n 20 \r\n");
    PlayThirtyPointsAndStop();
    const Picture* best = First("PARAS PISTEMÄÄRÄ!");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Row(1), "PARAS PISTEMÄÄRÄ!");
    EXPECT_EQ(best->Row(2), "Entinen:Matti 20");
    EXPECT_EQ(best->Row(3), "Nykyinen:Testaaja 30");
    EXPECT_EQ(best->Row(4), "");  // the key comes before the question
    EXPECT_EQ(Row(1), "Sait  30 pistettä!");
    EXPECT_EQ(FileText(folder / kBestScoreFile), "Testaaja\r\n 30 \r\n");
    // Nothing left beside it from the writing.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(kBestScoreFile)}));
}

// A name longer than a player's stands as the file has it, cut only at the
// end of its line: the new player's line still follows on the next row.
TEST_F(DoorScene, ALongBestNameFitsItsLineOnTheNewBestScreen) {
    const std::string name = "Kaikkien aikojen paras ICE-pelaaja, " + std::string(60, 'X');
    WriteBestFile(name + "\r\n 20 \r\n");
    PlayThirtyPointsAndStop();
    const Picture& frame = *FrameStarts().at(1399);
    const std::string shown = "       Kaikkien aikojen paras ICE-pelaaja ";  // up to the comma
    EXPECT_EQ(frame.Row(10).substr(0, shown.size()), shown);
    const Picture* best = First("PARAS PISTEMÄÄRÄ!");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Row(2), "Entinen:Kaikkien aikojen paras ICE-pelaaja 20");
    EXPECT_EQ(best->Row(3), "Nykyinen:Testaaja 30");

    // Without a comma the name runs to the end of the line and no further.
    const std::string endless(200, 'N');
    WriteBestFile(endless + "\r\n 20 \r\n");
    device.pictures.clear();
    PlayThirtyPointsAndStop();
    EXPECT_EQ(FrameStarts().at(1399)->Row(10), "       " + std::string(73, 'N'));
    best = First("PARAS PISTEMÄÄRÄ!");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Row(2), "Entinen:" + std::string(80 - 8 - 4, 'N') + " 20");
    EXPECT_EQ(best->Row(3), "Nykyinen:Testaaja 30");
}

// Whatever stands where the best score goes and is no file of the game's (a
// folder, a pipe, a link) reads as no score, is left as it is, and a new
// best that cannot be written there is told.
TEST_F(DoorScene, ABestScoreThatCannotBeWrittenIsTold) {
    const fs::path secret = folder / "secret";
    std::ofstream(secret) << "Salainen\r\n 5 \r\n";
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(secret, p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        device.pictures.clear();
        const fs::path best = folder / kBestScoreFile;
        fs::remove_all(best);
        make(best);
        const fs::file_type before = fs::symlink_status(best).type();
        FirstTargetAt(4, 19);
        NextTargetAt(15, 73);
        FrameKeys({kDown});
        UntilTheTimeIsUp();
        device.Type("x");  // after the new best
        device.TypeLine("e");
        device.Type("x");
        Play();
        EXPECT_EQ(Value(*FrameStarts().at(1399), 9, "PARAS: "), 0);
        const Picture* refused = First("Parasta pistemäärää ei voitu tallentaa tiedostoon TOPONE.DAT.");
        ASSERT_NE(refused, nullptr);
        const int at = refused->RowOf("Parasta pistemäärää");
        EXPECT_EQ(refused->Row(at + 1), "(The high score could not be saved to the file TOPONE.DAT.)");
        EXPECT_EQ(fs::symlink_status(best).type(), before);
        EXPECT_EQ(FileText(secret), "Salainen\r\n 5 \r\n");
    }
}

TEST_F(DoorScene, AScoreEqualToTheBestDoesNotReplaceIt) {
    WriteBestFile("Matti\r\n 10 \r\n");
    FirstTargetAt(4, 19);
    NextTargetAt(15, 73);
    FrameKeys({kDown});
    UntilTheTimeIsUp();
    device.TypeLine("e");
    device.Type("x");
    Play();
    EXPECT_FALSE(First("PARAS PISTEMÄÄRÄ!"));
    EXPECT_EQ(Row(1), "Sait  10 pistettä!");
    EXPECT_EQ(FileText(folder / kBestScoreFile), "Matti\r\n 10 \r\n");
}

TEST_F(DoorScene, AnyOtherAnswerAsksAgainWithoutTheBestScreen) {
    WriteBestFile("Matti\r\n 0 \r\n");
    FirstTargetAt(4, 19);
    NextTargetAt(15, 73);
    FrameKeys({kDown});
    UntilTheTimeIsUp();
    device.Type("x");  // after the new best, once
    device.TypeLine("joo");
    device.Idle(10'000);
    device.TypeLine("E");
    device.Type("x");
    Play();
    EXPECT_EQ(Row(1), "Sait  10 pistettä!");
    const Picture* asked = First("Haluatko pelata vielä<k/e>? joo");
    ASSERT_NE(asked, nullptr);
    const Picture* again = nullptr;
    for (const Picture* p = asked; p != device.pictures.data() + device.pictures.size() && !again; ++p)
        if (p->Row(3) == "Haluatko pelata vielä<k/e>?") again = p;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Row(1), "Aika loppui !");
    EXPECT_EQ(again->Row(2), "Too bad");
    EXPECT_EQ(again->at - asked->at, 5'000'000);  // the pause a key would end, then the screen cleared
}

TEST_F(DoorScene, AnotherGameStartsFromScratchButKeepsTheDirection) {
    FirstTargetAt(14, 73);
    FrameKeys({kDown});
    UntilTheTimeIsUp();
    device.TypeLine("K");
    FirstTargetAt(14, 73);
    device.Type("x");  // frame 2 of the new game (frame 1 finds no key yet)
    device.Type("q");
    device.Type("x");
    Play();
    // The second game: its counter from 1400 again, the player from the start
    // square, and moving down at once.
    std::vector<const Picture*> secondGame;
    bool over = false;
    for (const Picture& p : device.pictures) {
        if (p.Has("Aika loppui !")) over = true;
        if (over && p.Has("Nopeus: ")) secondGame.push_back(&p);
    }
    ASSERT_FALSE(secondGame.empty());
    EXPECT_EQ(Value(*secondGame.front(), 5, "Aika: "), 1399);
    EXPECT_EQ(Value(*secondGame.front(), 3, "Pisteet: "), 0);
    std::vector<Position> path;
    for (const Picture* p : secondGame)
        for (const Position& at : Players(*p))
            if (path.empty() || path.back() != at) path.push_back(at);
    EXPECT_EQ(path, (std::vector<Position>{{4, 19}, {5, 19}}));
    EXPECT_EQ(Row(1), "Sait  0 pistettä!");
    // Neither the calibration nor the key help comes again.
    for (const char* once : {"Loading...", "Tässä näppäimet peliin"}) {
        int times = 0;
        for (std::size_t i = 0; i < device.pictures.size(); ++i)
            times += device.pictures[i].Has(once) && (i == 0 || !device.pictures[i - 1].Has(once));
        EXPECT_EQ(times, 1) << once;
    }
}

}  // namespace
}  // namespace vorka::testing
