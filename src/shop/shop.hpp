// Masan ostosparatiisi, the school shop: goods that are mostly traps (the
// powder, the tobacco and the cards are the wrong kinds and replace the right
// ones; the candy and the liquor cost a life), the comic, and the two free
// corners at the back: the picture file and the informant's quiz.
#pragma once

namespace vorka {

struct Game;

// Lobby choice 6. Returns when the player leaves (choice 10); never returns
// when the candy or the liquor takes the last life.
void Shop(Game& game);

}  // namespace vorka
