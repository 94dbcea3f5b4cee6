// The player's locale changes nothing the game shows or reads: numbers keep
// their point, letters their ASCII case partners (tr_TR's i too), file names
// fold the same. Each locale is taken whole, as setlocale(LC_ALL, "") would
// for a player who set it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/cp437.hpp"
#include "base/file_places.hpp"
#include "core/saved_games.hpp"
#include "screen/number_text.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

// The locales Finnish, Swedish-speaking and English players have, one whose
// decimal mark is a comma and whose case rules differ (tr_TR), and one no
// machine has.
constexpr const char* kLocales[] = {"C",           "C.UTF-8",     "fi_FI.UTF-8", "de_DE.UTF-8",
                                    "sv_FI.UTF-8", "tr_TR.UTF-8", "en_GB.UTF-8"};
constexpr const char* kNotInstalled = "xx_XX.UTF-8";

class EveryLocale : public ::testing::Test {
protected:
    ~EveryLocale() override { std::setlocale(LC_ALL, "C"); }

    // Runs check once under each locale.
    template <typename Check>
    void UnderEach(Check check) {
        for (const char* name : kLocales) {
            SCOPED_TRACE(name);
            ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
                << name << " is not on this machine: tools/install-deps.sh test generates it";
            check();
        }
        std::setlocale(LC_ALL, "C");
        SCOPED_TRACE(kNotInstalled);
        EXPECT_EQ(std::setlocale(LC_ALL, kNotInstalled), nullptr);
        check();
    }
};

TEST_F(EveryLocale, NumbersAreWrittenWithAPoint) {
    UnderEach([] {
        EXPECT_EQ(FormatPicture("####.## mk", {200}), " 200.00 mk");
        EXPECT_EQ(FormatPicture("####.## mk", {-12.345}), " -12.35 mk");
        EXPECT_EQ(FormatPicture("Pisteet: #####", {1234567}), "Pisteet: %1234567");
        EXPECT_EQ(NumberText(2.5), " 2.5 ");
        EXPECT_EQ(NumberText(0.5), " .5 ");
        EXPECT_EQ(NumberText(-1.0 / 3), "-.3333333 ");
        EXPECT_EQ(NumberText(1.5e-10), " 1.5E-10 ");
        EXPECT_EQ(NumberText(1457664), " 1457664 ");
        EXPECT_EQ(NumberText(0.1, false), " .1 ");
    });
}

TEST_F(EveryLocale, NumbersAreReadWithAPoint) {
    UnderEach([] {
        EXPECT_DOUBLE_EQ(NumberValue("2.5"), 2.5);
        EXPECT_DOUBLE_EQ(NumberValue("-.75E2"), -75);
        EXPECT_DOUBLE_EQ(NumberValue("3,5"), 3);  // a comma ends the number
        EXPECT_EQ(WholeNumber(" 12.25 "), 12.25);
        EXPECT_EQ(WholeNumber("1.5D1"), 15.0);
        EXPECT_EQ(WholeNumber("2,5"), std::nullopt);  // "Redo from start"
        EXPECT_EQ(WholeNumber("1 000"), std::nullopt);
    });
}

TEST_F(EveryLocale, LettersChangeCaseAsInASCII) {
    UnderEach([] {
        EXPECT_EQ(UpperAscii("exit dir mem cls"), "EXIT DIR MEM CLS");
        EXPECT_EQ(UpperAscii("killer.exe"), "KILLER.EXE");
        EXPECT_EQ(Capitalise("iivari"), "Iivari");
        EXPECT_EQ(Capitalise("IIRIS"), "Iiris");
        EXPECT_EQ(Capitalise("\x84iti"), "\x8E" "iti");  // äiti, in the code page
        EXPECT_TRUE(IsPlayerFile("matti.vsf"));
        EXPECT_TRUE(IsPlayerFile("Iivari.VsF"));
        EXPECT_FALSE(IsPlayerFile("Iivari.vsi"));
    });
}

TEST_F(EveryLocale, SavesAreFoundWhateverTheirCase) {
    std::string templ = (fs::temp_directory_path() / "vorka-locale-XXXXXX").string();
    const fs::path folder = mkdtemp(templ.data());
    std::ofstream(folder / "iivari.vsf") << "x";
    std::ofstream(folder / "\xC3\xA4IMI.VSF") << "x";  // "äIMI.VSF"
    UnderEach([&] {
        const auto found = FindSaveFile(folder, "IIVARI.VSF");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->filename(), "iivari.vsf");
        const auto other = FindSaveFile(folder, "\xC3\x84imi.VSF");  // "Äimi.VSF"
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(other->filename(), "\xC3\xA4IMI.VSF");
    });
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace vorka
