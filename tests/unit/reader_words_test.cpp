// The words the plain lines and the transcript say of their own, in the
// game's language: the marks and the names of the keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/game_files.hpp"
#include "devices/lines/plain_keys.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "wrappers/transcript/transcript_device.hpp"

namespace vorka {
namespace {

TEST(ReaderWordsTest, KeysAreNamedInTheGamesLanguageAndEitherNameIsRead) {
    struct Case {
        std::string key;
        std::string finnish;
        std::string english;
    };
    const std::vector<Case> cases = {
        {std::string(kKeyUp), "<ylös>", "<up>"},
        {std::string(kKeyDown), "<alas>", "<down>"},
        {std::string(kKeyLeft), "<vasen>", "<left>"},
        {std::string(kKeyRight), "<oikea>", "<right>"},
        {std::string(kKeyBackspace), "<askelpalautin>", "<backspace>"},
        {" ", "<välilyönti>", "<space>"},
        {std::string(kKeyEscape), "<esc>", "<esc>"},
        {std::string(kKeyHome), "<home>", "<home>"},
        {std::string{'\0', static_cast<char>(kScanF1 + 2)}, "<f3>", "<f3>"},
        {std::string("\0\x10", 2), "<näppäin 16>", "<key 16>"},  // a key without a name of its own
        {"\x03", "<ctrl-c>", "<ctrl-c>"},
        {"\x84", "ä", "ä"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOfKey(c.key, LanguageOf("fi")), c.finnish) << c.english;
        EXPECT_EQ(NameOfKey(c.key, LanguageOf("en")), c.english) << c.english;
        if (c.finnish.starts_with("<") && KeyOfName(c.finnish)) {
            // What a player of either language types is the same key.
            EXPECT_EQ(KeyOfName(c.finnish), c.key) << c.finnish;
            EXPECT_EQ(KeyOfName(c.english), c.key) << c.english;
        }
    }
}

// A transcript of a short game: a picture, a key wait answered with an arrow,
// the beep, and while it sounds a key that has no name (said on its line).
std::string Transcript(Language language) {
    const auto path = std::filesystem::absolute(std::filesystem::temp_directory_path()) /
                      ("vorka-reader-words-" + std::to_string(::getpid()) + std::string(LanguageCode(language)) + ".txt");
    std::filesystem::remove(path);
    {
        ScriptedDevice inner;
        inner.Arrow('H');
        inner.Arrow('\x10');
        OutputFile file(path, OutputFile::Mode::Append);
        TranscriptDevice transcript(inner, file, "===", false, language);
        Console console(transcript);
        console.WriteLine("Hello");
        console.WriteLine();
        for (int i = 0; i < 3; ++i) console.WriteLine("\xDB\xDF\xDC\xDB\xB1 \xB2\xB2\xDD");
        console.WaitKey();
        console.Beep();
        console.WaitKey();
        transcript.Finish();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

TEST(ReaderWordsTest, TheTranscriptsMarksAreInTheGamesLanguage) {
    EXPECT_EQ(Transcript(LanguageOf("fi")),
              "===\nHello\n\n[kuva]\n[näppäin] <ylös>\n[piippaus]\n<näppäin 16>\n[Peli päättyi.]\n");
    EXPECT_EQ(Transcript(LanguageOf("en")), "===\nHello\n\n[picture]\n[key] <up>\n[beep]\n<key 16>\n[The game is over.]\n");
}

}  // namespace
}  // namespace vorka
