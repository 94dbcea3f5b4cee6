// The game menu (open, save, quit, information) and the inventory screen.
#pragma once

namespace vorka {

struct Game;

void GameMenu(Game& game);
void ShowInventory(Game& game);

}  // namespace vorka
