// The comic "Lahjoja Viljolle": Börje walks up to Viljo Vilperi, they argue
// about money, and it ends at a grave. Sold at the Vantaa kiosk and in the
// shop; the buyer takes the price after it has run.
#pragma once

namespace vorka {

struct Game;

// About half a minute of pictures in the colour the caller set; changes no
// state and reads no input. A key pressed during one of its pauses ends that
// pause only: the pictures after it keep their time, and the key stays
// waiting for whoever reads the keyboard next.
void ComicStrip(Game& game);

}  // namespace vorka
