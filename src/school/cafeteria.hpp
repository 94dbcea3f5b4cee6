// The cafeteria: the chat, and the toy rat that wins the key and the knife.
#pragma once

namespace vorka {

struct Game;

void Cafeteria(Game& game);

}  // namespace vorka
