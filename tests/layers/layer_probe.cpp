// Never built with the game: the layers test builds it and expects the
// compiler to refuse it. A room reaching for a device's header must not
// compile, whatever the room links.
#include "devices/vga/window_picture.hpp"
#include "screen/console.hpp"

namespace vorka {
int ProbeColour() { return static_cast<int>(window::EgaRgb(0)); }
}  // namespace vorka
