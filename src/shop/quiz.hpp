// The informant at the back of the shop. He asks one question from the quiz
// file first; whoever answers it right hears one of his two secrets: the code
// of the computer-class keypad or the login password of the school computer.
#pragma once

namespace vorka {

struct Game;

// Shop choice 9: a question drawn at random, the answer read as typed and
// compared with the right one through Capitalise (letter case, ä ö å too,
// does not matter; blanks and punctuation do), then the informant's menu or
// the sorry line. A missing quiz file gets a message and a key back, and so
// does a damaged one: a question that is not all there (no header, no end,
// no lines, no answer) is never asked, so no answer, the empty one
// included, opens the informant from a broken file.
void Quiz(Game& game);

}  // namespace vorka
