// vorka-data lint-translation: holds a translation of the screen texts or of
// the picture file against the sources it was translated from.
//
//   vorka-data lint-translation [--pictures] --of <original> [--of ...] <translated sources...>
//
// The pictures and screens were drawn for 80 columns, and many texts stand
// inside boxes or beside a picture. A translation keeps that drawing:
//   - every section (or picture) of the original is there, under the same
//     label (or number);
//   - it has no more lines than the original's;
//   - every frame character (box drawing and blocks, U+2500 to U+259F) of an
//     original line with words in it stands in the same column of the
//     translated line, so a box keeps its right edge however long its words
//     are; a line of pure drawing may be drawn anew (a banner that spells a
//     word, in the translation's own letters);
//   - no line is wider than the original section's widest line, so the text
//     keeps the right edge the screen was laid out for.
// A menu may fill its frame however narrow the original's lines are.
// Columns are counted as the screen shows them: a colour code of the screen
// script takes none. The labels the program draws, the menus' frames and the
// code page are the ordinary lint's business (vorka-data lint).
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "data_source.hpp"
#include "lint.hpp"

namespace vorka {

enum class TranslatedFile { ScreenScript, Pictures };

LintReport LintTranslation(const std::vector<SourceFile>& original, const std::vector<SourceFile>& translation,
                           TranslatedFile kind);

int LintTranslationCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);

}  // namespace vorka
