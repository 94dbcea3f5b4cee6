// The two enciphered data files of the game, made from UTF-8 sources:
//
//   vorka-data lint-pictures <source>
//   vorka-data lint-quiz <source>
//   vorka-data encipher --pictures|--quiz --out <file> [--no-warnings] <source>
//   vorka-data decipher [--out <file>] <file>
//
// VSTRA-1.DAT holds the six pictures of the shop's picture file, VSTRA-1.TAB
// the informant's four questions. Every line is turned into code page 437,
// shifted with the game's own cipher (the key starts afresh on each line) and
// ended with CR LF. decipher gives back the UTF-8 source with LF line ends,
// for editing; on standard output unless --out names a file.
//
// The source is read the way the game reads the file, and the lint checks
// what would go wrong there:
//   "@1" ... "@6" (or "@1" ... "@4") opens a picture or a question, whatever
//   follows the digit on its line; "@S" ends it; in the quiz, "@V:" and the
//   rest of its line is the right answer, never shown. Every header must be
//   there once with its "@S", and every question must have its answer.
//   Lines outside the blocks are skipped by the game: keep them empty or
//   start them with "#" (comments).
//   Picture lines fit the 80 columns, question lines the 39 left of the
//   quiz's green edge, and each block fits the screen under its bars.
//   Characters the cipher cannot carry are refused: those below the blank
//   (one could come out as a blank or a line end) and the top nine of the
//   code page (≈ ° ∙ · √ ⁿ ² ■ and the no-break space), which the shift
//   would push past its end.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "data_source.hpp"
#include "lint.hpp"

namespace vorka {

// What a file holds and what its screen leaves room for.
struct CipherFileShape {
    std::string_view file;    // "VSTRA-1.DAT"
    std::string_view block;   // "picture": how messages name a block
    int blocks = 0;           // headers @1 to @blocks
    int columns = 0;          // widest shown line
    int rows = 0;             // most shown lines of a block
    bool answers = false;     // "@V:" lines, one needed in every block
};

// A bar, at most 22 lines and the bar again, with the key wait on row 25.
inline constexpr CipherFileShape kPictureShape{"VSTRA-1.DAT", "picture", 6, 80, 22, false};
// A bar, the question, the bar, the answer prompt, the sorry line and the
// key wait under it: at most 20 lines of question.
inline constexpr CipherFileShape kQuizShape{"VSTRA-1.TAB", "question", 4, 39, 20, true};

// Checks one source against its file's shape.
LintReport LintCipherSource(const SourceFile& source, const CipherFileShape& shape);

// The bytes of the enciphered file; nullopt when a line has a character with
// no code page 437 form (the lint names it).
std::optional<std::string> EncipherSource(const SourceFile& source);

// An enciphered file's lines deciphered, in UTF-8, each ended with LF.
std::string DecipherFile(std::string_view bytes);

// The commands, as RunDataTool calls them.
int LintPicturesCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);
int LintQuizCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);
int EncipherCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);
int DecipherCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages);

}  // namespace vorka
