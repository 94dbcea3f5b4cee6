// The codes the puzzle passes from room to room: what one room asks for and
// another lets slip. They live here with the state they belong to, so that
// no room includes another for a constant.
#pragma once

#include <string>
#include <string_view>

#include "core/game_state.hpp"

namespace vorka {

// The school computer's login password; the informant in the shop tells it too.
inline constexpr std::string_view kLoginPassword = "KT4815";

// The keypad code of the computer-class door, deciphered from the state; the
// informant tells it too.
std::string KeypadCodeOf(const GameState& state);

}  // namespace vorka
