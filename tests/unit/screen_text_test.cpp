#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/lines/plain_keys.hpp"
#include "devices/lines/screen_text.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"

namespace vorka {
namespace {

std::vector<Cell> RowOf(std::string_view cp437) {
    std::vector<Cell> row(kColumns);
    for (std::size_t i = 0; i < cp437.size() && i < row.size(); ++i) row[i].ch = static_cast<std::uint8_t>(cp437[i]);
    return row;
}

TEST(ReadRowTest, RowsReadAsTheirWords) {
    using Kind = RowReading::Kind;
    const std::string door = "Aika: 1380" + std::string(5, ' ') + "\xB1" + "   @      +   " + "\xB1";
    struct Case {
        std::string row;
        Kind kind;
        std::string text;
        bool picture = false;
    };
    const std::vector<Case> cases = {
        {"", Kind::Blank, ""},
        {"   Olet aulassa.      ", Kind::Text, "   Olet aulassa."},  // indented as on the screen
        {"\xDB 1 Bussipys\x84kki      \xDB", Kind::Text, "1 Bussipysäkki"},
        {std::string(28, '\xDB'), Kind::Frame, ""},
        {"\xC9" + std::string(20, '\xCD') + "\xBB", Kind::Frame, ""},
        {"\xBA Nimi \xBA   \xBA Raha \xBA", Kind::Text, "Nimi  Raha"},
        {"\xDB 9 \xDB", Kind::Text, "9"},
        {"  \xDB\xDF\xDC\xDB\xB1 \xB2\xB2\xDD", Kind::Picture, "", true},
        {"\xDB\xDF\xDC\xDB VORKA \xDB\xDC\xDF\xDB\xDB\xDB", Kind::Picture, "VORKA", true},  // words in a picture
        // Words beside a picture drawn with lines are read, and the row is part of a picture.
        {" \xD6\xC4\xD2\xC4\xD2\xC4\xB7   Jumppasali", Kind::Text, "Jumppasali", true},
        {door, Kind::Text, "Aika: 1380"},  // the marker and the target in the field are not said
        {std::string(15, ' ') + "\xB1@     \xB1", Kind::Frame, ""},
        {"\x01 hymy \x7F", Kind::Text, "hymy"},  // smileys and such are left out, never sent as controls
        {"(\xFE_\xFE) aurinkolasit p\x84\x84ss\x84 ~ (\x95_\xA2)", Kind::Text, "aurinkolasit päässä"},
        {"\xFE\xFE\xFE       ]", Kind::Text, "■■■       ]"},  // a download's bar stays
        {" o                                 0", Kind::Blank, ""},  // stick figures are drawings
        {"/ \\                               / \\", Kind::Blank, ""},
        {"<O>                               <o> <=-viljo", Kind::Text, "<O>                               <o> <=-viljo"},
        {"                                   0", Kind::Text, "                                   0"},  // a value
        // A heading spaced out letter by letter reads as its words, framed or not.
        {"  O P E R A A T I O   K A H V I N K E I T I N", Kind::Text, "  OPERAATIO KAHVINKEITIN"},
        {"\xB0\xB1\xB2\xDB  O P E R A A T I O   K A H V I  \xDB\xB2\xB1\xB0", Kind::Text, "OPERAATIO KAHVI", true},
        {"1 = A B C", Kind::Text, "1 = A B C"},  // three letters are no heading
        // A loudspeaker's waves beside a picture are no words.
        {"  \xDC\xDC\xDC\xDB\xDB\xDB   )  )      KRRZZT! Koulun", Kind::Text, "KRRZZT! Koulun", true},
    };
    for (const Case& c : cases) {
        const RowReading reading = ReadRow(RowOf(c.row));
        EXPECT_EQ(reading.kind, c.kind) << c.row;
        EXPECT_EQ(reading.text, c.text) << c.row;
        EXPECT_EQ(reading.picture, c.picture) << c.row;
    }
}

// The console's own screen, read the way the plain frontend reads it.
class ReadingDevice : public ScriptedDevice {
public:
    void Present(const Frame& frame) override {
        ScriptedDevice::Present(frame);
        text.Show(frame);
    }
    ScreenText text;
};

class ScreenTextTest : public ::testing::Test {
protected:
    std::string Take(bool prompt) {
        console.Present();
        return device.text.TakeChanges(prompt);
    }
    ReadingDevice device;
    Console console{device};
};

TEST_F(ScreenTextTest, APromptIsLeftOpenAndItsAnswerIsNotSaidTwice) {
    console.WriteLine("Olet aulassa.");
    console.Write("Minne haluat mennä? "_cp);
    EXPECT_EQ(Take(true), "Olet aulassa.\nMinne haluat mennä? ");
    EXPECT_EQ(Take(true), "");  // the same wait again: the prompt is still the open line

    EXPECT_EQ(device.text.Answered("x", "x"), "x\n");
    console.WriteLine("x");  // the game's echo of the answer
    console.WriteLine("Redo from start");
    console.Write("Minne haluat mennä? "_cp);
    EXPECT_EQ(Take(true), "Redo from start\nMinne haluat mennä? ");

    // Asked again with nothing new: the prompt is said again after the answer.
    device.text.Answered("", "");
    EXPECT_EQ(Take(true), "Minne haluat mennä? ");
}

TEST_F(ScreenTextTest, RowsThatScrolledUpAreNotSaidAgain) {
    std::string all;
    for (int i = 1; i <= 24; ++i) {
        console.WriteLine("rivi " + std::to_string(i));
        all += "rivi " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(Take(false), all);
    console.WriteLine("rivi 25");
    console.WriteLine("rivi 26");
    EXPECT_EQ(Take(false), "rivi 25\nrivi 26\n");
}

TEST_F(ScreenTextTest, ALineWrittenAgainAfterTheScreenScrolledIsSaidEachTime) {
    // The shell refusing the same command over and over: every row of the
    // screen repeats every two rows, and each refusal is still heard.
    for (int i = 0; i < 30; ++i) {
        console.Write("C:\\>");
        const std::string said = Take(true);
        if (i == 0)
            EXPECT_EQ(said, "C:\\>");
        else
            EXPECT_EQ(said, "Komento tai tiedostonimi ei kelpaa\nC:\\>") << "command " << i;
        EXPECT_EQ(device.text.Answered("x", "x"), "x\n");
        console.WriteLine("x");
        console.WriteLine("Komento tai tiedostonimi ei kelpaa");
    }
    // An empty line and the prompt after a full screen of them.
    console.WriteLine();
    console.Write("C:\\>");
    EXPECT_EQ(Take(true), "Komento tai tiedostonimi ei kelpaa\nC:\\>");
}

TEST_F(ScreenTextTest, BoxesSideBySideAreReadEachWholeAndThePromptIsLastAndSaidOnce) {
    // Two boxes beside each other over a title that ends in the prompt's question.
    console.WriteLine("\xDA\xC4 ILMOITUKSIA \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF  \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    console.WriteLine("\xB3 Disko klo 19!      \xB3  \xB3 08:15 \xB3   VORKA");
    console.WriteLine("\xB3 Tupakointi        \xB3  \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9   RULEZ!!");
    console.WriteLine("\xB3   kielletty!      \xB3");
    console.WriteLine("\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    console.WriteLine("Olet aulassa. Minne haluat mennä?"_cp);
    console.WriteLine();
    console.Write("Minne haluat mennä? "_cp);
    EXPECT_EQ(Take(true),
              "ILMOITUKSIA\nDisko klo 19!\nTupakointi\nkielletty!\n08:15\nVORKA\nRULEZ!!\nOlet aulassa.\n"
              "Minne haluat mennä? ");

    // A key wait whose prompt stands above the cursor, over another line.
    console.Clear();
    console.WriteLine("   Paina mitä tahansa näppäintä..."_cp);
    console.WriteLine("Updated version 1.2");
    console.Present();
    EXPECT_EQ(device.text.KeyWait(), "\nUpdated version 1.2\n   Paina mitä tahansa näppäintä...\n[näppäin] ");
    EXPECT_EQ(device.text.KeyWait(), "");  // the same wait goes on: the cue is not said again
    EXPECT_EQ(device.text.Answered("", {}), "\n");
}

TEST_F(ScreenTextTest, APictureIsOneMarkAndItsChangesAreNotHeard) {
    console.WriteLine("Ylhäällä"_cp);
    console.WriteLine();
    for (int i = 0; i < 3; ++i) console.WriteLine("\xDB\xDF\xDC\xDB\xB1 \xB2\xB2\xDD");
    console.WriteLine();
    console.WriteLine("Alhaalla");
    EXPECT_EQ(Take(false), "Ylhäällä\n\n[kuva]\n\nAlhaalla\n");
    console.Locate(4, 1);
    console.Write("\xDC\xDC\xDB\xB0");  // the picture moves
    console.Locate(7, 1);
    EXPECT_EQ(Take(false), "");
}

TEST_F(ScreenTextTest, TextThatGoesOnAlongTheLineIsSaidAsItComes) {
    console.Write("ATDT");
    EXPECT_EQ(Take(false), "ATDT");
    console.Write(" 555");
    EXPECT_EQ(Take(false), " 555");
    console.WriteLine();
    console.WriteLine("CONNECT 2400");
    EXPECT_EQ(Take(false), "\nCONNECT 2400\n");
    EXPECT_EQ(device.text.Finish(), "");
}

TEST_F(ScreenTextTest, ANewScreenIsSaidWholeAndTheLastWordsAreClosed) {
    console.WriteLine("Eka ruutu");
    console.Write("Paina...");
    EXPECT_EQ(Take(true), "Eka ruutu\nPaina...");
    device.text.Answered("", "");
    console.Clear();
    console.WriteLine("Toinen ruutu");
    console.Write("Loppu");
    console.Present();
    EXPECT_EQ(device.text.Finish(), "Toinen ruutu\nLoppu\n");
}

TEST(PlainKeysTest, NamesAndTypedLines) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"<ylös>", std::string("\0H", 2)}, {"<YLÖS>", std::string("\0H", 2)}, {" <up> ", std::string("\0H", 2)},
        {"<alas>", std::string("\0P", 2)}, {"<down>", std::string("\0P", 2)}, {"<vasen>", std::string("\0K", 2)},
        {"<Left>", std::string("\0K", 2)}, {"<oikea>", std::string("\0M", 2)}, {"<right>", std::string("\0M", 2)},
        {"<esc>", "\x1b"},                  {"<f3>", std::string("\0=", 2)},
        {"<välilyönti>", " "},             {"<VÄLILYÖNTI>", " "},
        {"<Välilyönti>", " "},             {"<ESC>", "\x1b"}, {"<F3>", std::string("\0=", 2)},
    };
    for (const auto& [name, key] : names) {
        EXPECT_EQ(KeyOfName(name), key) << name;
        EXPECT_EQ(KeyOfName(NameOfKey(key)), key) << name;  // a key's written name reads back as the key
    }
    for (std::string_view notAName : {"ylös", "<>", "<ylös", "<f11>", "<esc> x", "<x>", "<VÄLILYÖNTI×>"})
        EXPECT_EQ(KeyOfName(notAName), std::nullopt) << notAName;
    EXPECT_EQ(NameOfKey("\r"), "");
    EXPECT_EQ(NameOfKey("\x84"), "ä");
    EXPECT_EQ(NameOfKey("\x03"), "<ctrl-c>");
    EXPECT_EQ(TypedToCp437("Äiti\tö€\x07"), "\x8Eiti \x94?");
}

}  // namespace
}  // namespace vorka
