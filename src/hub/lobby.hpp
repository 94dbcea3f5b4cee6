// The title, the summons, and the school lobby that every location returns to.
#pragma once

namespace vorka {

struct Game;

void TitleAndIntro(Game& game);
[[noreturn]] void LobbyLoop(Game& game);

}  // namespace vorka
