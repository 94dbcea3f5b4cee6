// One fixture for every scene: a game on the scripted device, run in a fresh
// folder that holds the built MAIN.DAT, so saves land in a place of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "hub/start_up.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"

namespace vorka::testing {

// Writes a MAIN.DAT into the folder in which each section is its own label in
// brackets and a menu has as many lines as its frame has rows, so a scene can
// see which section was drawn where, whatever the real texts say.
void WriteLabelScript(const std::filesystem::path& folder, std::span<const SectionLabel* const> sections);
inline void WriteLabelScript(const std::filesystem::path& folder, std::initializer_list<const SectionLabel*> sections) {
    WriteLabelScript(folder, std::span<const SectionLabel* const>(sections.begin(), sections.size()));
}

// A prompt and what was typed, as Row() shows them: without trailing blanks.
inline std::string Answered(std::string prompt, std::string_view typed) {
    prompt += typed;
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    return prompt;
}

// Answers are written readably in the tests; the keyboard delivers code page 437.
inline std::string Keys(std::string_view utf8) { return *Utf8ToCp437(utf8); }

// A saved game as the game writes it, with any extra bytes an older, longer
// file had after the record. A state without a name gets the file's.
void WriteSave(const std::filesystem::path& file, const GameState& state, std::string_view tail = {});

// A whole file's bytes.
std::string FileBytes(const std::filesystem::path& file);

class Scene : public ::testing::Test {
protected:
    Scene();
    ~Scene() override;

    // Replaces the scene's MAIN.DAT by a label script (see above).
    void WriteLabelScript(std::span<const SectionLabel* const> sections) {
        testing::WriteLabelScript(folder, sections);
    }
    void WriteLabelScript(std::initializer_list<const SectionLabel*> sections) {
        testing::WriteLabelScript(folder, sections);
    }

    // Row r (1-based) of the screen as UTF-8, trailing blanks removed.
    std::string Row(int r) const;
    // The whole screen, rows joined by line feeds.
    std::string Screen() const;
    bool ScreenHas(std::string_view utf8) const { return Screen().find(utf8) != std::string::npos; }
    // The rows from firstRow on that a text of utf8's length fills, joined:
    // a text written there from column 1 reads whole again, broken at
    // column 80 or not.
    std::string TextFrom(int firstRow, std::string_view utf8) const;
    // The first row (1-based) that contains the text, 0 when none does.
    int RowOf(std::string_view utf8) const;
    // Foreground colour of the first cell of the first occurrence of text.
    int ColourOf(std::string_view utf8) const;
    // Runs the call; returns the exit status when it ends the program, -1
    // when it returns normally. Script exhaustion fails the test.
    template <class F>
    int Run(F&& call) {
        try {
            call();
        } catch (const ProgramEnd& end) {
            return end.status;
        } catch (const ScriptExhausted& e) {
            ADD_FAILURE() << "the script ran out: " << e.what << "\n" << Screen();
            return -2;
        }
        return -1;
    }

    std::filesystem::path folder;
    std::filesystem::path previousFolder;
    ScriptedDevice device;
    Console console{device};
    Game game{console};
};

}  // namespace vorka::testing
