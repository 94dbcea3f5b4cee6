// vorka-data lint: reads the sources the way the game will read the built
// MAIN.DAT and reports, compiler-style, everything that would go wrong on
// screen: a section the program draws that is missing, a menu that does not
// fit its frame, a description that pushes its screen off the top, a
// character the code page cannot hold, a colour the console does not have.
#pragma once

#include "screen/screen_script.hpp"

#include <span>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "data_source.hpp"

namespace vorka {

enum class Severity { Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;   // empty when there are no sources at all
    int line = 0;       // 0 when the message is about no one line
    std::string label;  // the section the line belongs to; empty outside sections
    std::string message;
};

// "data/main/20-school.txt:14: TEKNINENMENU: line is 31 columns wide; the frame holds 27"
// Warnings carry "warning: " after the place.
std::string FormatDiagnostic(const Diagnostic& d);

struct LintReport {
    std::vector<Diagnostic> diagnostics;
    int errors = 0;
    int warnings = 0;
    bool Passed() const { return errors == 0; }
};

// The screen the sections are drawn on.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// The highest colour a colour code may set (bright white, blinking).
inline constexpr int kHighestColour = kHighestColourCode;

// Checks the sources against the labels the program draws (every one must be
// there; each is checked against the screen it is drawn on).
LintReport LintScreenScript(const std::vector<SourceFile>& sources,
                            std::span<const SectionLabel* const> labels = kAllLabels);

}  // namespace vorka
