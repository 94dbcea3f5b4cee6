// The comic "Lahjoja Viljolle": Börje walks up to Viljo Vilperi, they argue
// about money, and it ends at a grave. Sold at the Vantaa kiosk and in the
// shop; the buyer takes the price after it has run.
#pragma once

namespace vorka {

struct Game;

// About half a minute of pictures in the colour the caller set; reads no
// input (a key only shortens the pause it falls in) and changes no state.
void ComicStrip(Game& game);

}  // namespace vorka
