// The computer class: a lock card and a keypad on the door, and inside the
// school's one computer, its wires, the teacher's desk and a box of disks.
#pragma once

namespace vorka {

struct Game;

void ComputerClass(Game& game);

}  // namespace vorka
