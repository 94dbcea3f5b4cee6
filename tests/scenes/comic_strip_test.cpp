// The comic strip: its pictures at their places and times, the pauses a key
// cuts short, the caller's colour.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene.hpp"
#include "shop/comic_strip.hpp"

namespace vorka::testing {
namespace {

// A row as Row() shows it: the texts at their columns, trailing blanks gone.
std::string Place(const std::vector<std::pair<int, std::string>>& texts) {
    std::vector<std::string> cells(80, " ");
    for (const auto& [column, utf8] : texts) {
        int at = column - 1;
        for (std::size_t i = 0; i < utf8.size(); ++at) {
            std::size_t n = 1;
            while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
            cells[static_cast<std::size_t>(at)] = utf8.substr(i, n);
            i += n;
        }
    }
    std::string row;
    for (const std::string& cell : cells) row += cell;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// Börje at his column and Viljo at his, rows 12 to 14.
std::map<int, std::string> FaceToFace(int borje) {
    return {{12, Place({{borje, " o"}, {35, " 0"}})},
            {13, Place({{borje, "<O>"}, {35, "<o> <=-viljo"}})},
            {14, Place({{borje, "/ \\"}, {35, "/ \\"}})}};
}

std::map<int, std::string> With(std::map<int, std::string> rows, const std::map<int, std::string>& more) {
    for (const auto& [row, text] : more) rows[row] = text;
    return rows;
}

const std::map<int, std::string> kGrave = {{12, Place({{35, " 0"}})},
                                           {13, Place({{29, "Rip  ═╗o> <=-viljo"}})},
                                           {14, Place({{25, "████████"}, {35, "/ \\"}})}};

class ComicScene : public Scene {
protected:
    int Strip() { return Run([&] { ComicStrip(game); }); }

    // The rows that ever hold something; every one not named must be empty.
    void ExpectScreen(const std::map<int, std::string>& rows) {
        for (int r : {1, 2, 10, 11, 12, 13, 14, 20}) {
            const auto it = rows.find(r);
            EXPECT_EQ(Row(r), it == rows.end() ? "" : it->second) << "row " << r;
        }
    }
};

TEST_F(ComicScene, EveryPictureAtItsPlaceAndTime) {
    struct Case {
        int atMillis;  // since the strip began
        std::map<int, std::string> rows;
    };
    const std::map<int, std::string> title = {{1, "veijari Viljo Vilperin uusi seikkailu on"},
                                              {2, "Lahjoja Viljolle"}};
    for (const Case& c : std::vector<Case>{
             {3'000, title},
             {5'950, title},
             // Börje walks a step a tenth of a second from the title's end.
             {6'150, FaceToFace(1)},
             {7'450, FaceToFace(14)},
             {8'850, FaceToFace(28)},
             {9'400, With(FaceToFace(29), {{11, Place({{22, "Hei Veijo"}})}})},
             {10'900, With(FaceToFace(29), {{11, Place({{22, "Hei Veijo"}, {35, "Heipä hei BÖRJE"}})}})},
             {13'400, With(FaceToFace(29), {{10, Place({{30, "Tässä tulikin mieleeni, että et ole lähettänyt"}})},
                                            {11, Place({{30, "minulle mitään viimeaikoina!!"}})}})},
             {16'400, With(FaceToFace(29), {{10, Place({{10, "MITÄ! Minähän lähetin sinulle"}})},
                                            {11, Place({{10, "kaksisataa markkaa juuri eilen!"}})}})},
             {18'900, With(FaceToFace(29), {{10, Place({{35, "Etkä lähettänyt, joten YOU MUST ..."}})}})},
             // The shot: three dots between the two of them.
             {19'950, {{12, Place({{29, " o"}, {35, "  0"}})},
                       {13, Place({{29, "<O>...═╗o> <=-viljo"}})},
                       {14, Place({{29, "/ \\"}, {35, " / \\"}})}}},
             {23'000, kGrave},
             {30'000, With(kGrave, {{20, Place({{35, "The end of Viljo Vilperi"}})}})},
         }) {
        SCOPED_TRACE(c.atMillis);
        device.Idle(c.atMillis);
        device.Quit();
        EXPECT_EQ(Strip(), 130);
        ExpectScreen(c.rows);
    }
}

TEST_F(ComicScene, ItRunsHalfAMinuteAndChangesNothing) {
    game.random.Queue({0.5f});
    const GameState before = game.state;
    const auto start = device.Now();
    device.Idle(60'000);
    EXPECT_EQ(Strip(), -1);
    // The pauses of 6+1+2+3+3+2+6+9 seconds, and thirty steps of a tenth.
    EXPECT_EQ(device.Now() - start, 35'000'000);
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(game.random.Queued(), 1u);
    ExpectScreen(With(kGrave, {{20, Place({{35, "The end of Viljo Vilperi"}})}}));
}

TEST_F(ComicScene, InTheCallersColour) {
    for (int colour : {15, 11}) {
        SCOPED_TRACE(colour);
        console.SetColour(colour);
        device.Idle(3'000);
        device.Quit();
        EXPECT_EQ(Strip(), 130);
        EXPECT_EQ(ColourOf("Lahjoja Viljolle"), colour);
        device.Idle(30'000);
        device.Quit();
        EXPECT_EQ(Strip(), 130);
        EXPECT_EQ(ColourOf("Rip"), colour);
        EXPECT_EQ(ColourOf("████████"), colour);
        EXPECT_EQ(ColourOf("The end"), colour);
    }
}

TEST_F(ComicScene, AKeyEndsThePauseButNoPictureIsSkipped) {
    // A key a second into the title: the walk starts at once.
    device.Idle(1'000);
    device.Type("x");
    device.Idle(250);
    device.Quit();
    EXPECT_EQ(Strip(), 130);
    ExpectScreen(FaceToFace(2));

    // The walk keeps its pace whatever the keyboard holds.
    console.PollKey();
    device.Idle(1'000);
    device.Type("x");
    device.Idle(2'050);
    device.Quit();
    EXPECT_EQ(Strip(), 130);
    ExpectScreen(FaceToFace(20));

    // And the strip goes on to its end; the key is left for whoever asks next.
    console.PollKey();
    device.Idle(1'000);
    device.Type("x");
    device.Idle(60'000);
    EXPECT_EQ(Strip(), -1);
    ExpectScreen(With(kGrave, {{20, Place({{35, "The end of Viljo Vilperi"}})}}));
    EXPECT_EQ(console.PollKey(), "x");
}

// A key half a second into the pause after "Heipä hei BÖRJE" ends that pause
// only. It is still waiting when the next pause begins, and the pictures after
// it stand their whole time, 1.4 seconds earlier than without it.
TEST_F(ComicScene, AWaitingKeyEndsNoLaterPause) {
    constexpr int kKeyAt = 10'500;
    const std::map<int, std::string> end = With(kGrave, {{20, Place({{35, "The end of Viljo Vilperi"}})}});
    struct Case {
        int atMillis;
        std::map<int, std::string> rows;
    };
    for (const Case& c : std::vector<Case>{
             {10'550, With(FaceToFace(29), {{10, Place({{30, "Tässä tulikin mieleeni, että et ole lähettänyt"}})},
                                            {11, Place({{30, "minulle mitään viimeaikoina!!"}})}})},
             {13'450, With(FaceToFace(29), {{10, Place({{30, "Tässä tulikin mieleeni, että et ole lähettänyt"}})},
                                            {11, Place({{30, "minulle mitään viimeaikoina!!"}})}})},
             {16'450, With(FaceToFace(29), {{10, Place({{10, "MITÄ! Minähän lähetin sinulle"}})},
                                            {11, Place({{10, "kaksisataa markkaa juuri eilen!"}})}})},
             {18'450, With(FaceToFace(29), {{10, Place({{35, "Etkä lähettänyt, joten YOU MUST ..."}})}})},
             {24'550, kGrave},
             {33'550, end},
         }) {
        SCOPED_TRACE(c.atMillis);
        device.Idle(kKeyAt);
        device.Type("x");
        device.Idle(c.atMillis - kKeyAt);
        device.Quit();
        EXPECT_EQ(Strip(), 130);
        ExpectScreen(c.rows);
        EXPECT_EQ(console.PollKey(), "x");
    }

    const auto start = device.Now();
    device.Idle(kKeyAt);
    device.Type("x");
    device.Idle(60'000);
    EXPECT_EQ(Strip(), -1);
    EXPECT_EQ(device.Now() - start, 35'000'000 - 1'400'000);
    ExpectScreen(end);
    EXPECT_EQ(console.PollKey(), "x");
}

}  // namespace
}  // namespace vorka::testing
